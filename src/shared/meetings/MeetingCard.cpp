/*
 * Builds and paints one meeting's card. The constructor lays out the rows and buttons once, from a
 * Reunion that the card copies; a changed meeting needs a new card, since no method refreshes the
 * widgets. The attachment address decides whether the file row and its button exist, and the
 * address is worked out again when that button is clicked. Deletion and change are only asked for:
 * the clicks hand the kept meeting, or its id, to the callbacks given by the owner.
 */
#include "shared/meetings/MeetingCard.h"

#include "core/AppContext.h"
#include "core/backend/Diagnostics.h"
#include "core/format/DateText.h"
#include "core/format/PlainText.h"
#include "core/ui/Controls.h"
#include "core/ui/ElevatedCard.h"
#include "core/ui/ElidedLabel.h"
#include "core/ui/Navigator.h"
#include "core/ui/Theme.h"
#include "viewer/PdfWebViewPage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace shared {

namespace theme = core::theme;
using core::theme::kPoppins;

namespace {

// Free border around the painted card, used by both the layout margins and paintEvent; the two
// must stay equal or the content drifts from the painted frame. It matches the shadow below: a
// blur of 6 plus an offset of 2 makes 8.
constexpr int kReunionCardMargin = 8;

core::ui::CardLook reunionCardLook()
{
    core::ui::CardLook look;
    look.radius = 20;
    look.blur = 6;
    look.shadowOffset = QPoint(0, 2);
    look.shadowColor = theme::blackAt(60);
    return look;
}

// A value cut to its room; the whole of it shows as the pointer rests on it.
core::ui::ElidedLabel* reunionValueLabel(const QString& text, int lines, QWidget* parent)
{
    // The small minimum width lets a layout squeeze the label far below its text's width, so a
    // long agenda is elided instead of widening the card.
    auto* label = new core::ui::ElidedLabel(text, lines, parent);
    label->setMinimumWidth(10);
    // Qt shows a tooltip that looks like markup as rich text, so the stored text goes through
    // plainToolTip first.
    label->setToolTip(core::format::plainToolTip(text));
    return label;
}

} // namespace

// The click handlers read m_reunion, not the `reunion` parameter, because they run long after the
// constructor, when the caller's object may be gone. The members are set in the initialiser list,
// which attachmentUrl() and _buildInfoRow() rely on when they are called from the body.
MeetingCard::MeetingCard(const Reunion& reunion, const MeetingCardSetup& setup, DeleteCallback onDelete,
                         EditCallback onEdit, QWidget* parent)
    : QWidget(parent), m_reunion(reunion), m_setup(setup), m_onDelete(std::move(onDelete)),
      m_onEdit(std::move(onEdit))
{
    setObjectName(QStringLiteral("reunionCard"));
    // The strip outside the rounded card stays see-through, so the shadow falls on whatever lies
    // behind the widget.
    setAttribute(Qt::WA_TranslucentBackground);
    auto* column = new QVBoxLayout(this);
    // 8 of free border plus 20 of inner padding: the content starts 28 from the widget's edge.
    column->setContentsMargins(kReunionCardMargin + 20, kReunionCardMargin + 20, kReunionCardMargin + 20,
                               kReunionCardMargin + 20);
    column->setSpacing(12);

    const QColor primary = theme::kPrimary;
    // Replaces a missing value only; a text that is present but empty is shown empty.
    const auto orNone = [](const std::optional<QString>& value, const QString& none) {
        return value ? *value : none;
    };
    column->addWidget(_buildInfoRow(QStringLiteral("calendar_today"), primary, QStringLiteral("Date:"),
                                    dateText(reunion.dateReunion), theme::font(kPoppins, 16, QFont::Bold)));
    // Each end falls back by itself: a start of "18:00" with no end reads "18:00 - Non spécifiée".
    column->addWidget(_buildInfoRow(QStringLiteral("access_time"), primary, QStringLiteral("Heure:"),
                                    orNone(reunion.heureDebut, QStringLiteral("Non spécifiée")) +
                                        QStringLiteral(" - ") +
                                        orNone(reunion.heureFin, QStringLiteral("Non spécifiée")),
                                    theme::font(kPoppins, 16)));
    // The only row with a stretch: when the card is given more height than it needs, the agenda
    // takes it and the other rows keep theirs.
    column->addWidget(_buildInfoRow(QStringLiteral("notes"), primary, QStringLiteral("Ordre du jour:"),
                                    orNone(reunion.ordreDuJour, QStringLiteral("Non spécifié")),
                                    theme::font(kPoppins, 15), true),
                      1);
    // The test is for presence, not for the value, so a stored 0 is shown as "0".
    column->addWidget(_buildInfoRow(QStringLiteral("people"), primary, QStringLiteral("Participants:"),
                                    reunion.nombreParticipant ? QString::number(*reunion.nombreParticipant)
                                                              : QStringLiteral("Non spécifié"),
                                    theme::font(kPoppins, 16)));

    // Asked once for both the file row and the open button, so they appear together or not at all.
    // A value here also proves that fichierJoint is set, which the dereference in the file row
    // depends on.
    const std::optional<QUrl> attachment = attachmentUrl();
    if (attachment) {
        auto* fileRow = new QHBoxLayout;
        fileRow->setContentsMargins(0, 5, 0, 5);
        fileRow->setSpacing(8);
        auto* icon = new QLabel(this);
        icon->setPixmap(
            theme::iconPixmap(QStringLiteral("description"), 24, theme::kCyan, devicePixelRatioF()));
        fileRow->addWidget(icon);
        auto* name = reunionValueLabel(
            QStringLiteral("Fichier joint: ") + attachmentName(*reunion.fichierJoint), 1, this);
        name->setObjectName(QStringLiteral("fichierJointText"));
        name->setFont(theme::font(kPoppins, 16));
        name->setStyleSheet(core::ui::textColourStyle(QColor(Qt::black)));
        fileRow->addWidget(name, 1);
        column->addLayout(fileRow);
    }

    column->addSpacing(3); // 15 with the column's spacing
    // The buttons of a card are told apart from the other cards' by the meeting: its day, its hours
    // and its agenda, so that two meetings of one day read apart.
    QStringList said{dateText(reunion.dateReunion)};
    // Blank or missing hours are dropped here, unlike in the visible row, so a meeting with only a
    // start gives "18:00" and no dangling dash.
    QStringList hours;
    for (const std::optional<QString>& hour : {reunion.heureDebut, reunion.heureFin})
        if (hour && !hour->trimmed().isEmpty())
            hours.append(hour->trimmed());
    if (!hours.isEmpty())
        said.append(hours.join(QStringLiteral(" – ")));
    // simplified() turns line breaks and runs of spaces into single spaces, since the agenda may
    // span several lines and this text is one spoken sentence.
    if (reunion.ordreDuJour && !reunion.ordreDuJour->trimmed().isEmpty())
        said.append(reunion.ordreDuJour->simplified());
    // For example "05/03/2024, 18:00 – 20:00, Budget annuel"; the same text describes each button
    // of the card.
    const QString told = said.join(QStringLiteral(", "));
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch(1);
    if (attachment) {
        core::ui::IconTextLook look;
        look.background = theme::kCyan;
        look.radius = 10;
        look.padding = QStringLiteral("8px 14px");
        auto* voir = core::ui::iconTextButton(m_setup.openText, m_setup.openIcon, look, this);
        voir->setObjectName(QStringLiteral("voirPdfButton"));
        voir->setAccessibleDescription(told);
        voir->setIconSize(QSize(24, 24));
        connect(voir, &QPushButton::clicked, this, &MeetingCard::openAttachment);
        buttons->addWidget(voir);
    }
    // A meeting without an id cannot be named to the backend: it offers no change and no deletion.
    if (reunion.id && m_onEdit) {
        auto* modifier = core::ui::roundIconButton(QStringLiteral("edit"), theme::kPrimary,
                                                   QStringLiteral("Modifier cette réunion"), this);
        modifier->setObjectName(QStringLiteral("modifierReunionButton"));
        modifier->setAccessibleDescription(told);
        // The callback receives a reference to the card's own copy, valid only as long as the card
        // is.
        connect(modifier, &QToolButton::clicked, this, [this] { m_onEdit(m_reunion); });
        buttons->addWidget(modifier);
    }
    // Unlike the change button, this one shows even when no callback was given; the handler then
    // does nothing, because calling an empty std::function would throw.
    if (reunion.id) {
        auto* supprimer =
            new QPushButton(theme::icon(QStringLiteral("delete"), 24, Qt::white), QString(), this);
        supprimer->setObjectName(QStringLiteral("supprimerReunionButton"));
        // The button has an icon and no text, so a screen reader needs this name to announce it.
        supprimer->setAccessibleName(QStringLiteral("Supprimer"));
        supprimer->setAccessibleDescription(told);
        if (!m_setup.deleteToolTip.isEmpty())
            supprimer->setToolTip(m_setup.deleteToolTip);
        supprimer->setIconSize(QSize(24, 24));
        supprimer->setCursor(Qt::PointingHandCursor);
        supprimer->setStyleSheet(
            theme::sheet(QStringLiteral("QPushButton { background: %1; border: none; border-radius: 10px;"
                                        " padding: 8px 14px; } QPushButton:hover { background: $red600; }"))
                .arg(theme::kRedBright.name()));
        connect(supprimer, &QPushButton::clicked, this, [this] {
            if (m_onDelete)
                m_onDelete(m_reunion.id);
        });
        buttons->addWidget(supprimer);
    }
    column->addLayout(buttons);
}

// A missing date and an unreadable one look the same on the card; only the unreadable one leaves a
// diagnostic line with the stored text.
QString MeetingCard::dateText(const std::optional<QString>& dateReunion)
{
    const std::optional<QDate> day = reunionDay(dateReunion);
    if (!day) {
        if (dateReunion)
            core::diag(QStringLiteral("Erreur de parsing de la date: ") + *dateReunion);
        return QStringLiteral("Date non spécifiée");
    }
    return core::format::frenchDate(*day);
}

// Also gives none while the application has no backend, so a card built at that moment has no file
// row and no open button, and does not gain them later.
std::optional<QUrl> MeetingCard::attachmentUrl() const
{
    if (!m_reunion.fichierJoint || m_reunion.fichierJoint->isEmpty() || !core::app().backend)
        return std::nullopt;
    const QString& value = *m_reunion.fichierJoint;
    // A full address goes to mediaUrl as it is; a bare name gets the folder first, so "pv.pdf"
    // with the default endpoints becomes "reunion/pv.pdf".
    if (value.startsWith(QStringLiteral("http")))
        return core::app().backend->mediaUrl(value);
    return core::app().backend->mediaUrl(m_setup.endpoints.attachmentFolder + value);
}

// The row is a child of the card, but the caller must still add it to the column.
QWidget* MeetingCard::_buildInfoRow(const QString& icon, const QColor& color, const QString& label,
                                    const QString& value, const QFont& valueFont, bool isMultiline)
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    // Top alignment keeps the icon and the label beside the first line of an agenda that wraps;
    // single-line rows are centred instead.
    const Qt::Alignment align = isMultiline ? Qt::AlignTop : Qt::AlignVCenter;
    auto* iconLabel = new QLabel(row);
    iconLabel->setPixmap(theme::iconPixmap(icon, 24, color, devicePixelRatioF()));
    layout->addWidget(iconLabel, 0, align);
    auto* labelText =
        core::ui::plainLabel(label, theme::font(kPoppins, 16, QFont::DemiBold), QColor(Qt::black), row);
    layout->addWidget(labelText, 0, align);
    auto* valueText = reunionValueLabel(value, isMultiline ? m_setup.agendaLines : 1, row);
    valueText->setObjectName(QStringLiteral("reunionValue"));
    valueText->setFont(valueFont);
    valueText->setStyleSheet(core::ui::textColourStyle(QColor(Qt::black)));
    valueText->setAlignment(Qt::AlignLeft | (isMultiline ? Qt::AlignTop : Qt::AlignVCenter));
    layout->addWidget(valueText, 1, align);
    return row;
}

// Does nothing when there is no address or when the card sits in no navigator. The address is
// passed fully encoded, so a space in a file name travels as %20.
void MeetingCard::openAttachment()
{
    const std::optional<QUrl> url = attachmentUrl();
    if (!url)
        return;
    const QString title =
        m_reunion.ordreDuJour ? *m_reunion.ordreDuJour : QStringLiteral("Document de Réunion");
    // The document viewer page, pushed on the card's navigator; the card neither waits nor expects
    // a result.
    if (core::ui::Navigator* navigator = core::ui::Navigator::of(this))
        navigator->push(new viewer::PdfWebViewPage(url->toString(QUrl::FullyEncoded), title));
}

// Draws only the frame, inside the free border; the rows and buttons are child widgets and paint
// themselves on top.
void MeetingCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    core::ui::paintCard(painter,
                        rect().marginsRemoved(QMargins(kReunionCardMargin, kReunionCardMargin,
                                                       kReunionCardMargin, kReunionCardMargin)),
                        reunionCardLook());
}

} // namespace shared
