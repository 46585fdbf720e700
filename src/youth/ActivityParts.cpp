/*
 * Builds the widgets that the youth activity screens share: the title bar and its buttons, form
 * fields, the form dialog, cards and their rows, state views and the bold snack bar. A page starts
 * its bar with activityTitleBar, which returns the row that activityBarActions then fills. Cards
 * and full pages work the same way: the function sets up the frame and hands back a column for the
 * caller to fill. The functions keep no state between calls; what must last lives in the widgets,
 * chiefly the bar, which holds its full title and places it again whenever its size changes or it
 * is shown.
 */
#include "youth/ActivityParts.h"

#include "youth/YouthUi.h"

#include "core/session/ChurchName.h"
#include "core/ui/Controls.h"
#include "core/ui/DialogCard.h"
#include "core/ui/ElevatedCard.h"
#include "core/ui/LoadView.h"
#include "core/ui/Navigator.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/Progress.h"
#include "core/ui/SnackbarHost.h"
#include "core/ui/Snackbars.h"
#include "core/ui/Theme.h"
#include "core/ui/WrappingText.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace youth {

namespace theme = core::theme;

namespace {

// The title stays in the middle of the bar, whatever the actions at its right take.
class ActivityTitleBar : public QWidget {
public:
    using QWidget::QWidget;
    // Null until activityTitleBar sets it; placeHeading does nothing before then. It is a child of
    // the bar but not part of the bar's layout, so only placeHeading gives it a geometry.
    QLabel* heading = nullptr;
    // The uncut text. The label may hold a version shortened with "…", so measuring and cutting
    // always start from this one.
    QString title;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), theme::kDeepPurple);
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        placeHeading();
    }
    // Placement counts only visible buttons, and a child is not visible before its bar is. A
    // resize that came before the showing therefore ignored the buttons, so the heading is placed
    // again here.
    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        placeHeading();
    }

private:
    // The title stands centred over the bar while it clears the buttons on the right; in a narrow
    // bar it is centred in the room left of them, cut with "…" when even that is too short.
    void placeHeading()
    {
        if (!heading)
            return;
        constexpr int kGap = 8;
        constexpr int kLeft = 16;
        // Becomes the left edge of the leftmost visible button, and stays at the bar's width when
        // there is none.
        int actions = width();
        for (const QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child != heading && child->isVisible())
                actions = qMin(actions, child->x());
        const QFontMetrics metrics(heading->font());
        const int needed = metrics.horizontalAdvance(title);
        // A centred title ends at (width + needed) / 2. In a 400 wide bar with buttons from x =
        // 300, a title of 180 ends at 290, and 298 with the gap, so it is centred over the whole
        // bar. A title of 200 would need 308, so it gets the room from 16 to 292, which is 276
        // wide, and is centred there. The width is held at 0 when the buttons leave no room.
        const QRect room = (width() + needed) / 2 + kGap <= actions
                               ? rect()
                               : QRect(kLeft, 0, qMax(0, actions - kGap - kLeft), height());
        heading->setGeometry(room);
        // Cut from the full title each time, so that the missing words come back when the bar
        // widens. Over the whole bar nothing is cut, as the title was just found to fit.
        heading->setText(metrics.elidedText(title, Qt::ElideRight, room.width()));
    }
};

// The hint shows only while the field has the focus: the label stands in the empty field otherwise.
class ActivityHintFilter : public QObject {
public:
    ActivityHintFilter(QString hint, QObject* parent) : QObject(parent), m_hint(std::move(hint)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            if (auto* edit = qobject_cast<QLineEdit*>(watched))
                edit->setPlaceholderText(event->type() == QEvent::FocusIn ? m_hint : QString());
        }
        // The event is only observed, not consumed: the field must still receive its focus change
        // to show its cursor and its focused border.
        return QObject::eventFilter(watched, event);
    }

private:
    QString m_hint;
};

// Used by both activityField and activityChoice, so that text fields and choice fields look alike
// in one form.
core::ui::FieldStyle activityFieldStyle()
{
    core::ui::FieldStyle style;
    style.labelFont = theme::font(theme::kPoppins, 14);
    style.labelColor = theme::kDeepPurple;
    style.textFont = theme::font(theme::kPoppins, 15);
    style.fill = Qt::white;
    style.radius = 15;
    // A thin rim keeps the white box visible on the white form card.
    style.enabledBorder = theme::kGrey300;
    style.focusedBorder = theme::kDeepPurple;
    style.focusedBorderWidth = 2;
    style.iconColor = theme::kDeepPurple;
    style.errorColor = theme::kFailure;
    style.errorFont = theme::font(theme::kPoppins, 12);
    return style;
}

} // namespace

QStringList youthActivityTypes()
{
    return {QStringLiteral("Culte"),
            QStringLiteral("Répétition Chorale"),
            QStringLiteral("Réunion de Jeunesse"),
            QStringLiteral("Évangélisation"),
            QStringLiteral("Visite aux malades"),
            QStringLiteral("Travaux Manuels"),
            QStringLiteral("Autre")};
}

// Adds the bar to the page's column and returns its row. The row already begins with a stretch, so
// each widget the caller appends lands at the right end, in the order added.
QHBoxLayout* activityTitleBar(QWidget* page, QVBoxLayout* column, const QString& title)
{
    auto* bar = new ActivityTitleBar(page);
    bar->setObjectName(QStringLiteral("titleBar"));
    bar->setFixedHeight(60);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 0, 12, 0);
    row->setSpacing(8);
    auto* heading =
        core::ui::plainLabel(title, theme::font(theme::kPoppins, 20, QFont::DemiBold), Qt::white, bar);
    heading->setObjectName(QStringLiteral("pageTitle"));
    heading->setAlignment(Qt::AlignCenter);
    // The heading can cover the whole bar, so it lets mouse events through and is stacked beneath
    // its siblings; otherwise it could take the clicks meant for the buttons.
    heading->setAttribute(Qt::WA_TransparentForMouseEvents);
    heading->lower();
    // Screen readers get the whole title even when the visible text is cut.
    heading->setAccessibleName(title);
    bar->heading = heading;
    bar->title = title;
    row->addStretch(1);
    column->addWidget(bar);
    return row;
}

// Expects the row returned by activityTitleBar. Its parent widget is the bar itself, so the
// buttons become direct children of the bar, which is where placeHeading looks for them.
ActivityBarActions activityBarActions(QHBoxLayout* bar, const QString& refreshTip)
{
    core::ui::IconTextLook look;
    look.background = theme::whiteAt(40);
    look.greyWhenDisabled = false;
    look.minimumHeight = 38;
    auto* add =
        core::ui::iconTextButton(QStringLiteral("Ajouter"), QStringLiteral("add"), look, bar->parentWidget());
    bar->addWidget(add);
    auto* refresh =
        core::ui::roundIconButton(QStringLiteral("refresh"), Qt::white, refreshTip, bar->parentWidget());
    refresh->setObjectName(QStringLiteral("refreshButton"));
    bar->addWidget(refresh);
    return {add, refresh};
}

core::ui::FilledTextField* activityField(const QString& label, const QString& icon, const QString& hint,
                                         QWidget* parent)
{
    auto* field = new core::ui::FilledTextField(label, icon, activityFieldStyle(), parent);
    // The filter is a child of the field and goes with it. Without a hint none is installed, and
    // the placeholder is left alone.
    if (!hint.isEmpty())
        field->edit()->installEventFilter(new ActivityHintFilter(hint, field));
    return field;
}

core::ui::ChoiceField* activityChoice(const QString& label, const QString& icon, const QStringList& choices,
                                      const QString& hint, QWidget* parent)
{
    core::ui::ChoiceFieldLook look;
    look.style = activityFieldStyle();
    look.arrowColor = theme::kDeepPurple;
    look.labelAlwaysAbove = true;
    return new core::ui::ChoiceField(label, icon, core::ui::ChoiceField::sameValues(choices), look, hint,
                                     parent);
}

// Puts the form in a scroll area on a titled card, with a cancel link below, and shows the card
// over the window of `from`. The scroll area takes ownership of the form. `reload` is passed on to
// the dialog as its action after a write whose result is uncertain.
core::ui::OverlayDialog* openActivityFormDialog(QWidget* from, const QString& title, QWidget* form,
                                                qreal widthFraction, qreal heightFraction,
                                                const QColor& cancelColor, std::function<void()> reload)
{
    QVBoxLayout* column = nullptr;
    core::ui::DialogCard* card = formDialogCard(title, &column);
    const QWidget* window = from->window();
    QScrollArea* scroll = core::ui::transparentScrollArea(QStringLiteral("formScroll"), card);
    scroll->setWidget(form);
    // The window's share, but never narrower than the form: the view does not scroll sideways, and a
    // form wider than it would hide its right edge. Nor wider than the dialog can stand in the window.
    const int formWidth = form->minimumSizeHint().width() + scroll->verticalScrollBar()->sizeHint().width();
    // The card's side margins come off the dialog's room, because the width set below is that of
    // the scroll area inside them.
    const int room = core::ui::dialogRoom(window).width() - card->layout()->contentsMargins().left() -
                     card->layout()->contentsMargins().right();
    // With a window of 1000 by 800 and fractions of 0.5 and 0.8, the area is 500 wide, or more if
    // the form needs it, and 640 - 120 = 520 high. The width is at least 320 unless the room is
    // smaller, since the room has the last word; the height is at least 240.
    scroll->setFixedSize(qMin(room, std::max({320, int(window->width() * widthFraction), formWidth})),
                         qMax(240, int(window->height() * heightFraction) - 120));
    column->addWidget(scroll);
    auto* cancel = core::ui::linkButton(QStringLiteral("Annuler"),
                                        theme::font(theme::kPoppins, 14, QFont::Medium), cancelColor, card);
    cancel->setObjectName(QStringLiteral("cancelFormDialog"));
    // The dialog does not exist yet at this point, so it is looked up from the card at the click.
    // Cancelling finishes it with false.
    QObject::connect(cancel, &QPushButton::clicked, card, [card] {
        if (auto* dialog = core::ui::OverlayDialog::of(card))
            dialog->finish(false);
    });
    column->addWidget(cancel, 0, Qt::AlignRight);
    return core::ui::OverlayDialog::show(from, card, {.reloadAfterUncertainWrite = std::move(reload)});
}

QLabel* activityText(const QString& text, const QFont& font, const QColor& color, QWidget* parent)
{
    QLabel* label = core::ui::plainLabel(text, font, color, parent);
    label->setWordWrap(true);
    return label;
}

QWidget* activityInfoRow(const QString& icon, const QColor& iconColor, const QString& label,
                         const QString& value, bool summary, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("infoRow"));
    // Label and value are joined without a separator, so the label has to bring its own colon or
    // space.
    row->setAccessibleName(label + value);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 3, 0, 3);
    line->setSpacing(8);
    // An empty icon name leaves the icon out altogether, and the label then starts at the row's
    // left edge.
    if (!icon.isEmpty()) {
        auto* mark = new QLabel(row);
        // Rendered for the screen's pixel ratio, so that the icon stays sharp on high-density
        // displays.
        mark->setPixmap(theme::iconPixmap(icon, 18, iconColor, row->devicePixelRatioF()));
        line->addWidget(mark, 0, Qt::AlignTop);
    }
    auto* head = core::ui::plainLabel(label, theme::font(theme::kPoppins, 14, QFont::DemiBold),
                                      theme::kBlueGrey800, row);
    line->addWidget(head, 0, Qt::AlignTop);
    QFont valueFont = theme::font(theme::kPoppins, 14);
    // A summary stands out from the other values by its italics and black text.
    valueFont.setItalic(summary);
    // Wrapped as every card value: a word longer than the line breaks where the card ends.
    auto* shown =
        core::ui::wrappingLabel(value, valueFont, summary ? QColor(Qt::black) : theme::kSecondaryText, row);
    shown->setObjectName(QStringLiteral("infoValue"));
    line->addWidget(shown, 1);
    return row;
}

QWidget* activityLoadingView(QWidget* parent)
{
    auto* view = new QWidget(parent);
    auto* column = new QVBoxLayout(view);
    column->addStretch(1);
    column->addWidget(new core::ui::CircularProgress(theme::kDeepPurple, 4, 36, view), 0, Qt::AlignCenter);
    column->addStretch(1);
    return view;
}

core::ui::LoadViewLook activityLoadLook(const QFont& errorFont, const QColor& errorColor)
{
    core::ui::LoadViewLook look;
    look.ringColor = theme::kDeepPurple;
    look.failureFont = errorFont;
    look.failureStyle =
        QStringLiteral("color: %1; background: transparent;").arg(core::ui::cssColour(errorColor));
    look.failureStyleMargins = true;
    look.failureSpacing = -1;
    look.iconGap = 0;
    look.retryGap = 0;
    return look;
}

// Loading wins over an error, and an error over emptiness, so a reload after a failure shows the
// ring even while the old error is still set. False means that none applied: the view is left
// untouched and the caller has to show its list.
bool showActivityState(core::ui::LoadView* view, bool loading, const std::optional<QString>& error,
                       bool empty)
{
    if (loading)
        view->showLoading();
    else if (error)
        view->showFailure(*error);
    else if (empty)
        view->showEmpty();
    else
        return false;
    return true;
}

// Names the view now showing by comparing pointers. A current widget that is neither the loading,
// the failure nor the given empty view counts as the list.
QString activityShownView(const core::ui::LoadView* view, const QWidget* empty)
{
    const QWidget* shown = view->currentWidget();
    if (shown == view->loadingView())
        return QStringLiteral("loading");
    if (shown == view->failureView())
        return QStringLiteral("error");
    if (shown == empty)
        return QStringLiteral("empty");
    return QStringLiteral("list");
}

void clearActivityCards(QBoxLayout* cards)
{
    // Takes items from the front and keeps the last one, whatever it is: of four items three go,
    // and a layout of one or none is unchanged. New cards must therefore be inserted before that
    // last item.
    while (cards->count() > 1) {
        QLayoutItem* item = cards->takeAt(0);
        // Deleting a layout item does not delete its widget, so both are released. The widget
        // waits for the event loop, which lets a card's own button trigger the clearing while its
        // click is still being handled.
        if (item->widget())
            item->widget()->deleteLater();
        delete item;
    }
}

// The card is created without a parent, so the caller must put it into a layout or otherwise own
// it. `column` must not be null: it receives the layout, already holding the title and the rule,
// to which the card's rows are added.
QWidget* activityCard(const QString& objectName, const QString& title, const QString& titleName,
                      QVBoxLayout** column)
{
    core::ui::CardLook look;
    look.radius = 15;
    auto* card = new core::ui::ElevatedCard(look, 16);
    card->setObjectName(objectName);
    card->setCardInsets(QMargins(4, 4, 4, 6));
    auto* rows = new QVBoxLayout(card);
    rows->setContentsMargins(card->contentMargins() + card->contentsMargins());
    rows->setSpacing(4);
    // However long a word of the title, the card keeps to its list's width.
    QLabel* heading =
        core::ui::cardText(title, theme::font(theme::kPoppins, 20, QFont::Bold), theme::kDeepPurple, 0, card);
    heading->setObjectName(titleName);
    rows->addWidget(heading);
    auto* rule = new QFrame(card);
    rule->setFrameShape(QFrame::HLine);
    rule->setStyleSheet(core::ui::textColourStyle(theme::kDivider));
    rows->addWidget(rule);
    *column = rows;
    return card;
}

// Turns an empty page into a centred, scrolling card and returns the card's column. The close
// button and title are already in it, so the caller's content follows below them. The page must
// not have a layout yet, as one is installed here.
QVBoxLayout* fullPageCard(QWidget* page, const QString& title, QSize maxSize)
{
    // A plain child widget does not paint its palette's window colour by itself; without this the
    // lavender ground would not show.
    page->setAutoFillBackground(true);
    QPalette ground = page->palette();
    ground.setColor(QPalette::Window, theme::kLavender);
    page->setPalette(ground);
    auto* card = new core::ui::ElevatedCard(core::ui::CardLook{}, 24);
    card->setCardInsets(QMargins(6, 6, 6, 8));
    card->setMaximumSize(maxSize);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(card->contentMargins() + card->contentsMargins());
    column->setSpacing(14);
    auto* closeRow = new QHBoxLayout;
    closeRow->addStretch(1);
    auto* close =
        core::ui::roundIconButton(QStringLiteral("close"), theme::kGrey700, QStringLiteral("Fermer"), card);
    close->setObjectName(QStringLiteral("closeButton"));
    // The navigator is looked up at the click rather than now, since the page may not be inside
    // one while it is being built. Without one the click does nothing.
    QObject::connect(close, &QToolButton::clicked, page, [page] {
        if (auto* navigator = core::ui::Navigator::of(page))
            navigator->pop();
    });
    closeRow->addWidget(close);
    column->addLayout(closeRow);
    QLabel* heading =
        core::ui::plainLabel(title, theme::font(theme::kPoppins, 24, QFont::Bold), theme::kDeepPurple, card);
    heading->setAlignment(Qt::AlignCenter);
    column->addWidget(heading);
    QScrollArea* body = core::ui::centredScrollBody(card, maxSize.width(), QMargins(16, 16, 16, 16), page);
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(body);
    return column;
}

// Starts from the common floating snack bar and overrides only its font, radius and action label.
void boldSnackBar(QWidget* from, const QString& message, const QColor& color)
{
    core::ui::Snackbar snackbar = core::ui::floatingSnackbar(message, color);
    snackbar.font = theme::font(theme::kPoppins, 14, QFont::Bold);
    snackbar.radius = 12;
    snackbar.action = QStringLiteral("OK");
    core::ui::showSnackbar(from, snackbar);
}

} // namespace youth
