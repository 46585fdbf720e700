/*
 * Supplies shared pieces for the national pages: sentences for failed loads, small widget
 * factories, a page header, a fade helper and the choice of the selected church. The failure
 * functions turn a core::Problem into text through a core::FailureTexts table, where each kind of
 * problem has its own entry, and exceptionText adds the common prefix. The widget functions build
 * on one another: churchCountsCard stacks one statRow per ChurchCount, and the retry button of
 * listFailureLook comes from actionButton. Apart from PageBar and Fade, nothing here keeps state
 * between calls.
 */
#include "national/NationalKit.h"

#include "core/backend/Errors.h"
#include "core/backend/FailureEntries.h"
#include "core/ui/Controls.h"
#include "core/ui/ElevatedCard.h"
#include "core/ui/FadeIn.h"
#include "core/ui/FieldIcon.h"
#include "core/ui/NetworkImage.h"
#include "core/ui/StaggeredColumn.h"
#include "core/ui/Theme.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace national {

namespace theme = core::theme;

QString exceptionText(const QString& message)
{
    return QStringLiteral("Exception: ") + message;
}

// Removes one prefix only, so "Exception: Exception: x" becomes "Exception: x". The search covers
// the whole text, so a prefix in the middle of a sentence goes too; text without one comes back
// unchanged.
QString withoutFirstException(QString text)
{
    // The 11 removed below is the length of "Exception: " with its trailing space; the two must
    // change together.
    const qsizetype at = text.indexOf(QStringLiteral("Exception: "));
    if (at >= 0)
        text.remove(at, 11);
    return text;
}

// Builds a table for this one problem and resolves it at once. NotJson and Shape share one
// sentence, `unreadable`, so the reader's own description does not show. With a status text of
// 500, the status entry ends in "Statut: 500".
QString memberLoadError(const core::Problem& problem, const QString& unreadable)
{
    // The answer's own faults read as the page's decoding failure; the line's, and a refusal's words,
    // are the client's and the reply reader's.
    const auto decoding = [unreadable](const core::Problem&) { return exceptionText(unreadable); };
    const core::FailureTexts texts{
        .status =
            [](const core::Problem& p) {
                return exceptionText(
                    QStringLiteral("Impossible de récupérer les membres du comité depuis l'API. Statut: ") +
                    p.statusText());
            },
        .notJson = decoding,
        .shape = decoding,
        .refused = [](const core::Problem& p) { return exceptionText(core::failureWords(p)); },
    };
    return texts.text(problem);
}

// Returns the table itself rather than a sentence, so the lambdas hold copies of the strings and
// do not depend on `texts` living on. With `unexpected` "U: ", `statusError` "S " and status text
// 404, the status entry gives "U: Exception: S 404".
core::FailureTexts listReadFailureTexts(const ListReadTexts& texts)
{
    const QString unexpected = texts.unexpected;
    // Designated initialisers have to follow the order in which core::FailureTexts declares its
    // fields. The shape entry adds no "Exception: " because the description already carries that
    // prefix when the reader raised the error itself.
    return {
        .general = texts.noneFound,
        .refusalLeadIn = unexpected + exceptionText(QString()),
        .messageForm = core::MessageForm::AnyValue,
        .connection = core::fixedWords(texts.connection),
        .protocol = core::fixedWords(texts.protocol),
        .transport = [unexpected](const core::Problem& p) { return unexpected + core::failureWords(p); },
        .status =
            [unexpected, statusError = texts.statusError](const core::Problem& p) {
                return unexpected + exceptionText(statusError + p.statusText());
            },
        .notJson = core::fixedWords(texts.malformed),
        .shape = [unexpected](const core::Problem& p) { return unexpected + p.description; },
    };
}

PageBar::PageBar(const QString& title, const QColor& background, bool centred, QWidget* parent)
    : QWidget(parent)
{
    // The style rule below selects by this name, which keeps the background off the child widgets;
    // renaming one without the other loses the colour.
    setObjectName(QStringLiteral("pageBar"));
    // A QWidget subclass does not paint a style sheet background by itself without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#pageBar { background: %1; }").arg(background.name()));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(16, 8, 16, 8);
    m_column->setSpacing(8);
    m_row = new QHBoxLayout;
    m_row->setSpacing(8);
    m_title = core::ui::plainLabel(title, theme::font(theme::kPoppins, 20, QFont::DemiBold), Qt::white, this);
    m_title->setObjectName(QStringLiteral("pageTitle"));
    m_title->setMinimumHeight(40);
    if (centred) {
        // Centres the text within the label, which takes the width left over by the actions; with
        // actions on the right, the title is therefore not centred on the whole bar.
        m_title->setAlignment(Qt::AlignCenter);
        m_row->addWidget(m_title, 1);
    } else {
        m_row->addWidget(m_title, 1);
    }
    m_column->addLayout(m_row);
}

// Actions line up at the right end in the order of the calls, since the title before them takes
// the stretch. The bar becomes the parent and so owns the action.
void PageBar::addAction(QWidget* action)
{
    action->setParent(this);
    m_row->addWidget(action);
}

core::ui::NetworkImage* avatarImage(int diameter, QWidget* parent, const QColor& background)
{
    auto* image = new core::ui::NetworkImage(parent);
    image->setObjectName(QStringLiteral("avatar"));
    image->setFixedSize(diameter, diameter);
    image->setCircular(true);
    // The state is read at each painting, so one callback serves both the waiting look, with the
    // icon, and the failed look, without it. It holds `image` as a bare pointer and must not be
    // used after that widget is gone.
    image->setFallback([image, background](QPainter& painter, const QRectF& rect) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(background);
        painter.drawEllipse(rect);
        // A photo that cannot be had leaves the plain background.
        if (image->state() == core::ui::NetworkImage::State::Failed)
            return;
        // The icon takes 60% of the width, rounded down: a 48 pixel disc gives 28. It is rendered
        // at the painter's pixel ratio and then drawn into a logical square of that side, which
        // keeps it sharp on dense screens.
        const int side = int(rect.width() * 0.6);
        const QPixmap icon = theme::iconPixmap(QStringLiteral("person"), side, theme::kGrey600,
                                               painter.device()->devicePixelRatioF());
        painter.drawPixmap(QRectF(rect.center().x() - side / 2.0, rect.center().y() - side / 2.0, side, side),
                           icon, QRectF(icon.rect()));
    });
    return image;
}

// Drops the picture's address and replaces the fallback of avatarImage, which would draw the
// person icon in any state other than Failed. The new one paints the bare disc whatever the state.
void showPhotoUnavailable(core::ui::NetworkImage* avatar, const QColor& background)
{
    avatar->setUrl(QUrl());
    avatar->setFallback([background](QPainter& painter, const QRectF& rect) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(background);
        painter.drawEllipse(rect);
    });
}

QPushButton* actionButton(const QString& label, const QString& icon, const QColor& colour, QWidget* parent)
{
    core::ui::IconTextLook look;
    look.background = colour;
    look.minimumHeight = 40;
    return core::ui::iconTextButton(label, icon, look, parent);
}

QWidget* statRow(const QString& icon, const QString& label, const QString& value, const QColor& colour,
                 QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 2, 0, 2);
    layout->setSpacing(10);
    auto* mark = new QLabel(row);
    mark->setPixmap(theme::iconPixmap(icon, 20, colour, row->devicePixelRatioF()));
    layout->addWidget(mark);
    // The stretch of 1 on the label pushes the value to the right edge, so values line up from row
    // to row.
    layout->addWidget(core::ui::plainLabel(label + QStringLiteral(":"), theme::font(theme::kPoppins, 14),
                                           theme::kGrey800, row),
                      1);
    QLabel* shown = core::ui::plainLabel(value, theme::font(theme::kPoppins, 15, QFont::Bold), colour, row);
    shown->setObjectName(QStringLiteral("statValue"));
    layout->addWidget(shown);
    return row;
}

// The list order is the display order in churchCountsCard. `total` is shown as given and is not
// computed from the other three, so it may differ from their sum.
QList<ChurchCount> peopleCounts(const QString& totalIcon, qint64 total, qint64 men, qint64 women,
                                qint64 children)
{
    return {{totalIcon, QStringLiteral("Effectif Total"), total, theme::kDeepPurple},
            {QStringLiteral("male"), QStringLiteral("Hommes"), men, theme::kBlue},
            {QStringLiteral("female"), QStringLiteral("Femmes"), women, theme::kPink},
            {QStringLiteral("child_care"), QStringLiteral("Enfants"), children, theme::kGreen}};
}

// `head` runs once, before the rows are added, so whatever it puts in the column stands above the
// counts. It must not be empty, as calling an empty std::function throws. The card gets no parent
// here; the caller has to place it.
QWidget* churchCountsCard(const std::function<void(QVBoxLayout* column, QWidget* card)>& head,
                          const QList<ChurchCount>& counts)
{
    auto* card = new core::ui::ElevatedCard(core::ui::CardLook(), 8);
    card->setObjectName(QStringLiteral("churchCard"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(card->contentsMargins() + QMargins(16, 12, 16, 12));
    head(column, card);
    for (const ChurchCount& count : counts)
        column->addWidget(statRow(count.icon, count.label, QString::number(count.value), count.colour, card));
    return card;
}

QLineEdit* filterField(const QString& hint, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(QStringLiteral("filterField"));
    field->setPlaceholderText(hint);
    // The placeholder disappears once text is typed; the accessible name keeps the field
    // identifiable to screen readers.
    field->setAccessibleName(hint);
    core::ui::fieldIcon(field, theme::icon(QStringLiteral("search"), 18, theme::kGrey600),
                        QLineEdit::LeadingPosition, QStringLiteral("Rechercher"));
    field->setStyleSheet(
        QStringLiteral("QLineEdit { background: white; border-radius: 8px; padding: 6px; }"));
    return field;
}

core::ui::LoadViewLook listFailureLook(const QColor& buttonColour, const QColor& textColour)
{
    core::ui::LoadViewLook look;
    look.failureMargins = QMargins(32, 0, 32, 0);
    look.failureSpacing = -1;
    look.failureIconSize = 64;
    look.failureIconColor = theme::kRed;
    look.iconGap = -1;
    look.retryGap = 16;
    look.failureFont = theme::font(theme::kPoppins, 15);
    look.failureStyle =
        QStringLiteral("color: %1; background: transparent;").arg(core::ui::cssColour(textColour));
    // The colour is captured by value because the view calls this factory after the function has
    // returned.
    look.retryButton = [buttonColour](QWidget* parent) {
        return actionButton(QStringLiteral("Réessayer"), QStringLiteral("refresh"), buttonColour, parent);
    };
    return look;
}

// Replaces the failure icon for this one failure. Its size of 64 and its red repeat the values in
// listFailureLook, so change them together.
void showListFailure(core::ui::LoadView* view, const QString& icon, const QString& text)
{
    view->failureIcon()->setPixmap(theme::iconPixmap(icon, 64, theme::kRed, view->devicePixelRatioF()));
    view->showFailure(text);
}

ScrolledColumn scrolledColumn(const QString& name, int side, int top, int spacing, QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* column = new core::ui::StaggeredColumn(0);
    column->setObjectName(name);
    column->setMargins(side, top, spacing);
    // The scroll area takes ownership of the column here, so the returned column pointer is valid
    // only as long as the scroll area keeps it.
    scroll->setWidget(column);
    return {scroll, column};
}

// Being a child of its target, the object is destroyed with it and needs no separate deletion.
// `start` acts only as a switch: 0.0 and 0.5 both hold the target transparent, while 1.0 leaves it
// as it is. No animation begins until play() is called.
Fade::Fade(QWidget* target, int durationMs, bool easeIn, qreal start)
    : QObject(target), m_target(target), m_duration(durationMs),
      m_curve(easeIn ? QEasingCurve::InQuad : QEasingCurve::OutQuad)
{
    if (start < 1.0)
        core::ui::holdTransparent(target);
}

void Fade::play()
{
    core::ui::fadeIn(m_target, m_duration, m_curve);
}

// Keeps the session's church only if the list still contains it, compared exactly and with case.
// For names A, B and session B the result is B; for session C, or none, it is A. An empty list
// gives no church even when the session has one.
std::optional<QString> pickChurch(const QStringList& names, const std::optional<QString>& session)
{
    if (names.isEmpty())
        return std::nullopt;
    if (session && names.contains(*session))
        return *session;
    return names.first();
}

} // namespace national
