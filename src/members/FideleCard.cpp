/*
 * Draws one member as a card and lays out its parts by hand, without a Qt layout. The constructor
 * creates the child widgets once; setFidele then binds a member to them, and can do so again for
 * another. Binding and resizing both end in updateTexts, which sets texts and positions together
 * because the width decides where a text is cut. heightFor predicts the height without a widget,
 * so its arithmetic, fonts and detail lines must stay in step with updateTexts.
 */
#include "members/FideleCard.h"

#include "core/ui/Controls.h"

#include "core/ui/ElevatedCard.h"
#include "core/ui/NetworkImage.h"
#include "core/ui/Theme.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace members {

namespace theme = core::theme;

namespace {

constexpr int kPadding = 16;
constexpr int kPhoto = 60;
constexpr int kRadius = 12;
constexpr int kButton = 40;

// Shared by the label, the eliding and heightFor: measuring with another font would cut texts or
// size cards wrongly.
QFont nameFont()
{
    return theme::font(theme::kPoppins, 18, QFont::Bold);
}

QFont lineFont()
{
    return theme::font(theme::kPoppins, 14);
}

// The detail lines a member shows: only those whose field holds a text.
QStringList detailLines(const FideleData& fidele)
{
    // At most three lines come out, which is the number of labels the constructor creates. A
    // fourth kind of line would need a fourth label, or heightFor would reserve room for a line
    // that is not shown.
    QStringList lines;
    if (fidele.profession && !fidele.profession->isEmpty())
        lines << QStringLiteral("Profession: ") + *fidele.profession;
    if (fidele.responsabilite && !fidele.responsabilite->isEmpty())
        lines << QStringLiteral("Rôle: ") + *fidele.responsabilite;
    if (fidele.telephone && !fidele.telephone->isEmpty())
        lines << QStringLiteral("Téléphone: ") + *fidele.telephone;
    return lines;
}

} // namespace

void paintDefaultAvatar(QPainter& painter, const QRectF& rect)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(core::theme::kGrey500);
    // The shorter side sets the disc, centred in the rectangle: in 100 by 60 it is 60 wide and
    // starts 20 from the left. The icon is then 36, and never less than 8.
    const qreal side = qMin(rect.width(), rect.height());
    const QRectF disc(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
    painter.drawEllipse(disc);
    const int iconSide = qMax(8, int(side * 0.6));
    // Rendered at the device's pixel ratio so that the icon stays sharp on high-density screens;
    // without a device the ratio is 1.
    const QPixmap person = theme::iconPixmap(QStringLiteral("person"), iconSide, Qt::white,
                                             painter.device() ? painter.device()->devicePixelRatioF() : 1.0);
    painter.drawPixmap(QPointF(disc.center().x() - iconSide / 2.0, disc.center().y() - iconSide / 2.0),
                       person);
    painter.restore();
}

FideleCard::FideleCard(const FideleData& fidele, Action onEdit, Action onDelete, PhotoUrl getPhotoUrl,
                       ImageTest isValidImageUrl, QWidget* parent)
    : QWidget(parent), m_onEdit(std::move(onEdit)), m_onDelete(std::move(onDelete)),
      m_getPhotoUrl(std::move(getPhotoUrl)), m_isValidImageUrl(std::move(isValidImageUrl))
{
    setObjectName(QStringLiteral("fideleCard"));
    setAttribute(Qt::WA_TranslucentBackground);
    m_photo = new core::ui::NetworkImage(this);
    m_photo->setObjectName(QStringLiteral("fidelePhoto"));
    m_photo->setCircular(true);
    m_photo->setFallback(paintDefaultAvatar);
    m_photo->setFixedSize(kPhoto, kPhoto);

    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("fideleName"));
    m_name->setTextFormat(Qt::PlainText);
    m_name->setFont(nameFont());
    m_name->setStyleSheet(core::ui::textColourStyle(theme::kBlue));
    for (int i = 0; i < 3; ++i) {
        auto* line = new QLabel(this);
        line->setObjectName(QStringLiteral("fideleLine"));
        line->setTextFormat(Qt::PlainText);
        line->setFont(lineFont());
        line->setStyleSheet(core::ui::textColourStyle(theme::kGrey900));
        m_lines.append(line);
    }
    m_edit = core::ui::roundIconButton(QStringLiteral("edit"), core::theme::kBlue, QStringLiteral("Modifier"),
                                       this);
    m_edit->setObjectName(QStringLiteral("editButton"));
    m_edit->setAccessibleName(kEditName);
    m_delete = core::ui::roundIconButton(QStringLiteral("delete"), core::theme::kRedBright,
                                         QStringLiteral("Supprimer"), this);
    m_delete->setObjectName(QStringLiteral("deleteButton"));
    m_delete->setAccessibleName(kDeleteName);
    // Reads m_fidele at the moment of the click, not the constructor's argument, so a card bound
    // to another member acts on that one.
    connect(m_edit, &QToolButton::clicked, this, [this] {
        if (m_onEdit)
            m_onEdit(m_fidele);
    });
    connect(m_delete, &QToolButton::clicked, this, [this] {
        if (m_onDelete)
            m_onDelete(m_fidele);
    });
    // Must come last, since it fills and places all the widgets created above.
    setFidele(fidele);
}

int FideleCard::heightFor(const FideleData& fidele)
{
    const QFontMetrics name(nameFont());
    const QFontMetrics line(lineFont());
    const int lines = int(detailLines(fidele).size());
    const int text = name.height() + (lines > 0 ? 4 + lines * line.height() : 0);
    // The tallest of photo, text and the two stacked buttons decides. The buttons need 80, so a
    // card is at least 80 + 32 + 16 = 128 high.
    const int content = qMax(qMax(kPhoto, text), 2 * kButton);
    return content + 2 * kPadding + 2 * kMargin;
}

void FideleCard::setFidele(const FideleData& fidele)
{
    m_fidele = fidele;
    // Without a URL function the address is empty; without an image test, or when the test
    // refuses, the photo gets an empty URL. This also clears the previous member's photo when a
    // card is bound again.
    const QString url = m_getPhotoUrl ? m_getPhotoUrl(fidele.photo) : QString();
    if (m_isValidImageUrl && m_isValidImageUrl(url))
        m_photo->setUrl(QUrl::fromEncoded(url.toUtf8()));
    else
        m_photo->setUrl(QUrl());
    // A record without an id cannot be changed or deleted: its buttons are not offered.
    const bool hasId = fidele.recordId().has_value();
    m_edit->setVisible(hasId);
    m_delete->setVisible(hasId);
    updateTexts();
}

void FideleCard::updateTexts()
{
    // The joining space remains when either name is missing, which is why the button descriptions
    // below are trimmed.
    const QString fullName =
        m_fidele.prenom.value_or(QString()) + QLatin1Char(' ') + m_fidele.nom.value_or(QString());
    const int textLeft = kMargin + kPadding + kPhoto + 16;
    // At a width of 400, the text starts at 8 + 16 + 60 + 16 = 100 and is 228 wide, ending at 328;
    // the buttons start at 344. The minimum of 20 keeps the width positive on a very narrow card.
    const int textWidth = qMax(20, width() - textLeft - kMargin - kPadding - kButton - 8);
    m_name->setText(QFontMetrics(nameFont()).elidedText(fullName, Qt::ElideRight, textWidth));
    // Keeps the whole name for screen readers, since the label itself may hold a shortened one.
    m_name->setAccessibleName(fullName);
    // Its buttons are told apart from the other cards' by the member they act on.
    m_edit->setAccessibleDescription(fullName.trimmed());
    m_delete->setAccessibleDescription(fullName.trimmed());
    const QStringList lines = detailLines(m_fidele);
    const QFontMetrics lineMetrics(lineFont());
    int y = kMargin + kPadding;
    const int nameHeight = QFontMetrics(nameFont()).height();
    m_name->setGeometry(textLeft, y, textWidth, nameHeight);
    y += nameHeight + 4;
    // Lines are packed from the top without gaps: a member with only a phone number has it in the
    // first label.
    for (int i = 0; i < m_lines.size(); ++i) {
        QLabel* label = m_lines.at(i);
        if (i < lines.size()) {
            label->setText(lineMetrics.elidedText(lines.at(i), Qt::ElideRight, textWidth));
            label->setAccessibleName(lines.at(i));
            label->setGeometry(textLeft, y, textWidth, lineMetrics.height());
            label->show();
            y += lineMetrics.height();
        } else {
            // A label left over from a previous member with more lines must be emptied and hidden,
            // or its old text would remain.
            label->clear();
            label->hide();
        }
    }
    const int inner = height() - 2 * kMargin;
    // Photo and button pair are each centred in the height. In a card 128 high the photo starts at
    // 34 and the buttons at 24 and 64.
    m_photo->move(kMargin + kPadding, kMargin + (inner - kPhoto) / 2);
    const int buttonsTop = kMargin + (inner - 2 * kButton) / 2;
    const int buttonsLeft = width() - kMargin - kPadding - kButton + 8;
    m_edit->move(buttonsLeft, buttonsTop);
    m_delete->move(buttonsLeft, buttonsTop + kButton);
}

void FideleCard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Texts are shortened again from the full strings, so a card that grows wider shows more of
    // them.
    updateTexts();
}

void FideleCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The card fills the widget except for kMargin on each side, the same margin that heightFor
    // and updateTexts count.
    const QRect card = rect().adjusted(kMargin, kMargin, -kMargin, -kMargin);
    // Elevation 4: a soft shadow a little below the card.
    core::ui::CardLook look;
    look.radius = kRadius;
    core::ui::paintCard(painter, card, look);
}

} // namespace members
