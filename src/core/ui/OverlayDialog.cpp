#include "core/ui/OverlayDialog.h"

#include "core/backend/Outcome.h"
#include "core/ui/AlertCard.h"
#include "core/ui/ChoiceField.h"
#include "core/ui/ControlKind.h"
#include "core/ui/Controls.h"
#include "core/ui/DialogCard.h"
#include "core/ui/FocusRing.h"
#include "core/ui/FocusRules.h"
#include "core/ui/OutlinedField.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QStackedWidget>
#include <QTextEdit>
#include <QToolButton>

#include <algorithm>
#include <utility>

namespace core::ui {

OverlayDialog::OverlayDialog(QWidget* anyWidgetOfWindow, QWidget* content, const DialogOptions& options,
                             CloseCallback onClose)
    : DialogLayer(anyWidgetOfWindow, content), m_options(options), m_onClose(std::move(onClose))
{
    setObjectName(QStringLiteral("overlayDialog"));
    setAttribute(Qt::WA_NoSystemBackground);
    // A click on the barrier leaves the focus inside the content, where the keys still work.
    setFocusPolicy(Qt::NoFocus);
    content->setParent(this);
    content->show();
}

OverlayDialog* OverlayDialog::show(QWidget* anyWidgetOfWindow, QWidget* content, const DialogOptions& options,
                                   CloseCallback onClose)
{
    auto* dialog = new OverlayDialog(anyWidgetOfWindow, content, options, std::move(onClose));
    dialog->m_previousFocus = QApplication::focusWidget();
    dialog->reposition();
    dialog->centreContent();
    dialog->QWidget::show();
    dialog->raise();
    // What stays above every dialog (the snackbars) rises over this one.
    layers::tell(anyWidgetOfWindow, layers::Change::DialogOpened);
    dialog->watchFields();
    keepInputOnLeaving();
    keepFocusThroughBusy();
    keepKeysInReach();
    keepFocusInView();
    keepScrolledPartsOffTab();
    if (!focusFirstField(content, true))
        content->setFocus();
    return dialog;
}

OverlayDialog* OverlayDialog::of(const QWidget* widget)
{
    return qobject_cast<OverlayDialog*>(layers::dialogOf(widget));
}

QList<OverlayDialog*> OverlayDialog::openDialogs(const QWidget* anyWidgetOfWindow)
{
    QList<OverlayDialog*> result;
    for (DialogLayer* layer : layers::openDialogs(anyWidgetOfWindow)) {
        if (auto* dialog = qobject_cast<OverlayDialog*>(layer))
            result.append(dialog);
    }
    return result;
}

void OverlayDialog::finish(const std::optional<QVariant>& result)
{
    if (!markFinished())
        return;
    // Hiding the widget that has the focus would pass it on as if by Tab, and the next button of the
    // page would wear the keyboard's focus ring after a mouse click.
    bool focusLost = false;
    if (QWidget* focus = QApplication::focusWidget(); focus && isAncestorOf(focus)) {
        // What had it takes it back, also a save whose request still runs (a question asked over
        // it), held as if it had kept it.
        if (!m_previousFocus || isAncestorOf(m_previousFocus) || !giveFocusBack(m_previousFocus))
            focus->clearFocus();
        focusLost = !QApplication::focusWidget() || isAncestorOf(QApplication::focusWidget());
    }
    hide();
    // What had the focus before has gone (its list was drawn again): the focus goes to the first
    // control of what shows under the dialog, never to nothing.
    if (focusLost) {
        QWidget* under = layers::shownForm(this);
        if (under)
            focusFirstField(under, true);
        // Put there by the program in the place of what had it, the focus shows plainly, as if the
        // keys had brought it there.
        if (QWidget* now = QApplication::focusWidget(); now && !isAncestorOf(now))
            theme::showFocusRing(now);
        // What had the focus is only out of sight (its list hidden while the request ran): it takes
        // the focus back once it shows again.
        if (under && m_previousFocus && under->isAncestorOf(m_previousFocus) && !m_previousFocus->isVisible())
            giveFocusBackOnceShown(m_previousFocus, QApplication::focusWidget());
    }
    deleteLater();
    layers::tell(this, layers::Change::ViewChanged);
    const bool changed = result && result->typeId() == QMetaType::Bool && result->toBool();
    std::function<void()> reload;
    if (m_uncertainWrite && !changed)
        reload = std::move(m_options.reloadAfterUncertainWrite);
    if (m_onClose) {
        auto callback = std::move(m_onClose);
        callback(result);
    }
    if (reload)
        reload();
}

void OverlayDialog::noteWriteFailure(const QWidget* form, const core::Problem& problem)
{
    if (!core::mayHaveBeenWritten(problem))
        return;
    if (OverlayDialog* dialog = of(form))
        dialog->m_uncertainWrite = true;
}

void OverlayDialog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_options.barrierColor);
}

bool OverlayDialog::onBarrier(const QMouseEvent* event) const
{
    return !(content() && content()->geometry().contains(event->position().toPoint()));
}

// A click dismisses when it both starts and ends on the barrier. The second click of a double
// click that opened the dialog lands on the barrier: its press is cancelled by the double click
// that follows it, so the dialog stays open.
void OverlayDialog::mousePressEvent(QMouseEvent* event)
{
    m_barrierPressed = onBarrier(event);
}

void OverlayDialog::mouseDoubleClickEvent(QMouseEvent*)
{
    m_barrierPressed = false;
}

void OverlayDialog::mouseReleaseEvent(QMouseEvent* event)
{
    const bool pressed = std::exchange(m_barrierPressed, false);
    if (pressed && onBarrier(event))
        dismiss();
}

void askBeforeDropping(QWidget* anyWidgetOfWindow, std::function<void()> drop)
{
    AlertSpec ask = deleteConfirmation({
        .title = QStringLiteral("Abandonner la saisie ?"),
        .message = QStringLiteral("Ce que vous avez saisi sera perdu."),
        .confirmLabel = QStringLiteral("Abandonner"),
        .cancelName = QStringLiteral("continuerSaisie"),
        .confirmName = QStringLiteral("abandonnerSaisie"),
    });
    ask.actions[0].label = QStringLiteral("Continuer la saisie");
    confirmThenRun(anyWidgetOfWindow, ask, [drop = std::move(drop)](const CloseConfirmation& close) {
        close(true);
        drop();
    });
}

void OverlayDialog::dismiss()
{
    if (!m_options.barrierDismissible)
        return;
    if (!holdsTypedInput()) {
        finish(std::nullopt);
        return;
    }
    // What the user typed is kept while the form has a button of its own to leave by; without
    // one, Escape and a click beside are the only ways out, and they ask first.
    if (hasWayOut())
        return;
    QPointer<OverlayDialog> self(this);
    askBeforeDropping(this, [self] {
        if (self)
            self->finish(std::nullopt);
    });
}

void OverlayDialog::leaveByKeys()
{
    if (QAbstractButton* leave = wayOut())
        leaveBy(leave);
    else if (!hasWayOut())
        dismiss();
    // else its button to leave by waits on a request
}

namespace {
bool leavesByName(const QAbstractButton* button)
{
    static const QRegularExpression leaves(
        QStringLiteral("^(annuler|fermer|quitter|retour|back|close|cancel)"),
        QRegularExpression::CaseInsensitiveOption);
    for (const QString& name :
         {button->text(), button->accessibleName(), button->toolTip(), button->objectName()})
        if (leaves.match(name.trimmed()).hasMatch())
            return true;
    return false;
}
} // namespace

QAbstractButton* wayOutOf(const QWidget* area)
{
    if (!area)
        return nullptr;
    for (QAbstractButton* button : area->findChildren<QAbstractButton*>())
        if (button->isVisible() && button->isEnabled() && leavesByName(button))
            return button;
    return nullptr;
}

bool hasWayOut(const QWidget* area)
{
    if (!area)
        return false;
    for (const QAbstractButton* button : area->findChildren<QAbstractButton*>())
        if (button->isVisible() && leavesByName(button))
            return true;
    return false;
}

namespace {
// Set on a field once the user has typed into it.
const char* const kTypedInto = "_taviroTypedInto";
const char* const kWatched = "_taviroFieldWatched";
// What a field held when the dialog first saw it: what the form put there itself.
const char* const kFirstText = "_taviroFirstText";

// Text put into a field by a screen reader or another program comes without a key: it counts as
// the user's all the same, as soon as the field holds other words than the form put there.
bool holdsOwnText(const QWidget* field)
{
    // A value picked into a field filled by its picker was chosen by the user as well.
    if (!isTextField(field) && !isFilledByPicker(field))
        return false;
    const QString now = fieldText(field).trimmed();
    return !now.isEmpty() && now != field->property(kFirstText).toString().trimmed();
}
} // namespace

void watchTypedInput(QWidget* area)
{
    if (!area)
        return;
    const auto mark = [](QWidget* field) { field->setProperty(kTypedInto, true); };
    const auto firstSight = [](QWidget* field) {
        field->setProperty(kWatched, true);
        field->setProperty(kFirstText, fieldText(field));
    };
    for (QLineEdit* edit : area->findChildren<QLineEdit*>()) {
        if (edit->property(kWatched).toBool())
            continue;
        firstSight(edit);
        // Typing and pasting, not the text a form puts there itself.
        QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, mark] { mark(edit); });
    }
    const auto watchText = [&](auto* edit) {
        if (edit->property(kWatched).toBool())
            return;
        firstSight(edit);
        QObject::connect(edit, &std::remove_pointer_t<decltype(edit)>::textChanged, edit, [edit, mark] {
            if (edit->hasFocus())
                mark(edit);
        });
    };
    for (QTextEdit* edit : area->findChildren<QTextEdit*>())
        watchText(edit);
    for (QPlainTextEdit* edit : area->findChildren<QPlainTextEdit*>())
        watchText(edit);
    // A choice the user makes in a form's field is input too (a page's filter is not). What the
    // form chooses itself (as it is built, or once what it shows has come) is where the user
    // started from: only a choice made apart from it counts.
    for (ChoiceField* field : area->findChildren<ChoiceField*>()) {
        QComboBox* combo = field->combo();
        if (combo->property(kWatched).toBool())
            continue;
        combo->setProperty(kWatched, true);
        combo->setProperty(kFirstText, combo->currentText());
        QObject::connect(combo, &QComboBox::currentIndexChanged, combo, [combo] {
            const bool byUser = combo->hasFocus() || (combo->view() && combo->view()->isVisible());
            if (!byUser && !combo->property(kTypedInto).toBool())
                combo->setProperty(kFirstText, combo->currentText());
        });
        QObject::connect(combo, &QComboBox::activated, combo, [combo, mark] { mark(combo); });
    }
}

namespace {
// What a form says it holds besides its fields, kept beside it.
class HeldInput : public QObject {
public:
    HeldInput(QWidget* area, std::function<bool()> holds) : QObject(area), m_holds(std::move(holds)) {}
    bool holds() const { return m_holds && m_holds(); }

private:
    std::function<bool()> m_holds;
};

bool saysItHoldsInput(const QWidget* widget)
{
    for (const QObject* child : widget->children())
        if (const auto* held = dynamic_cast<const HeldInput*>(child); held && held->holds())
            return true;
    return false;
}
} // namespace

void holdsInputWhile(QWidget* area, std::function<bool()> holds)
{
    new HeldInput(area, std::move(holds));
}

bool holdsTypedInput(const QWidget* area)
{
    if (!area)
        return false;
    if (saysItHoldsInput(area))
        return true;
    // A save that runs there: leaving would drop its outcome with what it sends. Its button is the
    // kit's busy one, or keeps the focus while disabled.
    if (const QWidget* focus = QApplication::focusWidget();
        focus && area->isAncestorOf(focus) && !focus->isEnabled())
        return true;
    for (const FilledButton* button : area->findChildren<FilledButton*>())
        if (button->isBusy())
            return true;
    for (const QWidget* widget : area->findChildren<QWidget*>())
        if (saysItHoldsInput(widget))
            return true;
    for (const QWidget* field : area->findChildren<QWidget*>()) {
        if (field->property(kTypedInto).toBool() && !fieldText(field).trimmed().isEmpty())
            return true;
        if (field->property(kWatched).toBool() && holdsOwnText(field))
            return true;
        if (const auto* combo = qobject_cast<const QComboBox*>(field);
            combo && combo->property(kTypedInto).toBool() &&
            combo->currentText() != combo->property(kFirstText).toString())
            return true;
    }
    return false;
}

void OverlayDialog::watchFields()
{
    watchTypedInput(content());
}

bool OverlayDialog::holdsTypedInput() const
{
    return !m_options.picksAValue && ui::holdsTypedInput(content());
}

namespace {

// The form that `button` leaves, while it is a button to leave by: the content of the open dialog
// that holds it, or the page pushed over its window's first one that holds it; else null.
QWidget* formLeftBy(const QAbstractButton* button)
{
    if (!button || !leavesByName(button))
        return nullptr;
    if (DialogLayer* layer = layers::dialogOf(button))
        return layer->isFinished() ? nullptr : layer->content();
    for (const QWidget* page = button; page; page = page->parentWidget()) {
        const auto* stack = qobject_cast<const QStackedWidget*>(page->parentWidget());
        if (stack && layers::isRouteStack(stack))
            return stack->indexOf(page) > 0 ? const_cast<QWidget*>(page) : nullptr;
    }
    return nullptr;
}

// Whether leaving `form` now drops what its user typed there, or the outcome of a save of it.
bool leavingDrops(QWidget* form)
{
    if (const OverlayDialog* dialog = OverlayDialog::of(form); dialog && dialog->content() == form)
        return dialog->holdsTypedInput();
    watchTypedInput(form);
    return holdsTypedInput(form);
}

// Asks before `wayOut` is pressed, when leaving its form would drop something: true when it asked,
// and then presses the button once the user has said so.
bool askedBeforeLeavingBy(QAbstractButton* wayOut)
{
    QWidget* form = formLeftBy(wayOut);
    if (!form || !leavingDrops(form))
        return false;
    QPointer<QAbstractButton> held(wayOut);
    askBeforeDropping(wayOut, [held] {
        if (held && held->isEnabled())
            held->click();
    });
    return true;
}

// The pressing of a form's button to leave it by, and the closing of a window, seen before they act.
class LeaveGuard : public QObject {
public:
    LeaveGuard() : QObject(qApp) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonRelease:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return pressedToLeave(watched, event);
        case QEvent::Close:
            return closedHoldingInput(watched, event);
        default:
            return false;
        }
    }

private:
    // A click, Return or Space on a button to leave a form by that holds input: asked first instead.
    static bool pressedToLeave(QObject* watched, QEvent* event)
    {
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (!button || !button->isEnabled())
            return false;
        bool presses = false;
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<const QMouseEvent*>(event);
            presses = mouse->button() == Qt::LeftButton && button->isDown() &&
                      button->rect().contains(mouse->position().toPoint());
        } else {
            const auto* key = static_cast<const QKeyEvent*>(event);
            presses = event->type() == QEvent::KeyPress
                          ? isConfirmKey(key)
                          : key->key() == Qt::Key_Space && !key->isAutoRepeat() && button->isDown();
        }
        if (!presses || !askedBeforeLeavingBy(button))
            return false;
        button->setDown(false);
        return true;
    }

    // Closing a window while a form in it holds input: asked first, and closed once the user has
    // said so.
    static bool closedHoldingInput(QObject* watched, QEvent* event)
    {
        static const char* const kDropping = "_taviroDroppingInput";
        auto* window = qobject_cast<QWidget*>(watched);
        if (!window || !window->isWindow() || window->property(kDropping).toBool() ||
            !windowHoldsTypedInput(window))
            return false;
        event->ignore();
        QPointer<QWidget> held(window);
        askBeforeDropping(window, [held] {
            if (!held)
                return;
            held->setProperty(kDropping, true);
            held->close();
            if (held)
                held->setProperty(kDropping, QVariant());
        });
        return true;
    }
};

} // namespace

void leaveBy(QAbstractButton* wayOut)
{
    if (wayOut && wayOut->isEnabled() && !askedBeforeLeavingBy(wayOut))
        wayOut->click();
}

void keepInputOnLeaving()
{
    static QPointer<LeaveGuard> guard;
    if (guard || !qApp)
        return;
    guard = new LeaveGuard;
    // A screen reader's press of the button asks as a click does.
    layers::checkPresses([](QWidget* control) {
        auto* button = qobject_cast<QAbstractButton*>(control);
        return button && button->isEnabled() && askedBeforeLeavingBy(button);
    });
}

QAbstractButton* OverlayDialog::wayOut() const
{
    return wayOutOf(content());
}

bool OverlayDialog::hasWayOut() const
{
    return ui::hasWayOut(content());
}

bool OverlayDialog::isTopmost() const
{
    return layers::topDialog(this) == this;
}

bool OverlayDialog::contentHasShortcut(const QKeySequence& keys) const
{
    if (!content())
        return false;
    for (const QShortcut* shortcut : content()->findChildren<QShortcut*>()) {
        if (shortcut->isEnabled() && shortcut->keys().contains(keys))
            return true;
    }
    for (const QAbstractButton* button : content()->findChildren<QAbstractButton*>()) {
        if (button->isVisible() && button->shortcut() == keys)
            return true;
    }
    for (const QWidget* widget : content()->findChildren<QWidget*>()) {
        for (const QAction* action : widget->actions()) {
            if (action->isEnabled() && action->shortcuts().contains(keys))
                return true;
        }
    }
    return false;
}

void OverlayDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        leaveByKeys();
        return;
    }
    if (pressFocusedButton(event, this))
        return;
    DialogLayer::keyPressEvent(event);
}

// Tab and Shift+Tab go round the dialog's own controls: the page behind is out of reach.
bool OverlayDialog::focusNextPrevChild(bool next)
{
    const QList<QWidget*> order = tabOrder(content());
    if (order.isEmpty()) {
        setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    const qsizetype at = order.indexOf(QApplication::focusWidget());
    const qsizetype count = order.size();
    const qsizetype to = at < 0 ? (next ? 0 : count - 1) : (at + (next ? 1 : count - 1)) % count;
    order[to]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

bool OverlayDialog::event(QEvent* event)
{
    // The content grew or shrank (an error line, another mode), or a snackbar took the foot of the
    // window: it keeps its place on the barrier.
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::ContentsRectChange) {
        centreContent();
        watchFields();
    }
    // A key meant for a shortcut of the page behind stays with the dialog; the dialog's own
    // shortcuts still act.
    if (event->type() == QEvent::ShortcutOverride && !isFinished() && isTopmost()) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (!contentHasShortcut(QKeySequence(key->keyCombination()))) {
            event->accept();
            return true;
        }
    }
    return DialogLayer::event(event);
}

void OverlayDialog::resizeEvent(QResizeEvent* event)
{
    DialogLayer::resizeEvent(event);
    centreContent();
}

void OverlayDialog::centreContent()
{
    if (!content())
        return;
    // Within the margins: the room a snackbar leaves at the foot.
    const QRect room = contentsRect();
    QSize available = dialogRoom(this);
    available.setHeight(qMin(available.height(), room.height() - (height() - available.height()) / 2));
    // Never wider than the window, whatever width it was given when the window was wider.
    fitLeastSize(QSize(width(), room.height()));
    if (m_options.bottomSheet) {
        const int h =
            qMin(content()->sizeHint().expandedTo(content()->minimumSize()).height(), room.height());
        content()->setGeometry(QRect(0, room.bottom() + 1 - h, width(), h));
        return;
    }
    QSize hint =
        content()->sizeHint().expandedTo(content()->minimumSize()).boundedTo(content()->maximumSize());
    if (content()->hasHeightForWidth())
        hint.setHeight(content()->heightForWidth(qMin(hint.width(), available.width())));
    const QSize s = hint.boundedTo(available.expandedTo(content()->minimumSize()));
    // A content that cannot leave the room rises no higher than the window's top.
    const int top = qMax(room.top() + (room.height() - s.height()) / 2, qMin(0, (height() - s.height()) / 2));
    content()->setGeometry(QRect(QPoint((width() - s.width()) / 2, top), s));
}

// A content sized for the window when it opened (a form of a fixed size) would keep that size when
// the window shrinks, or when a snackbar takes the foot of the window, and stand past the window's
// edge or under the snackbar: it is made as narrow and as short as the room, what it holds wrapping
// and scrolling, and takes its own size back once the room allows it again.
void OverlayDialog::fitLeastSize(QSize room)
{
    const auto fit = [](int own, int lowered, int roomLength) {
        // The least length to give the content, or -1 to leave it its own.
        const int least = qMax(0, qMin(own, roomLength));
        return least < own ? least : (lowered >= 0 ? own : -1);
    };
    // A least size the content set itself since, or its first one, is its own.
    if (content()->minimumWidth() != m_loweredLeastWidth) {
        m_ownLeastWidth = content()->minimumWidth();
        m_loweredLeastWidth = -1;
    }
    if (content()->minimumHeight() != m_loweredLeastHeight) {
        m_ownLeastHeight = content()->minimumHeight();
        m_loweredLeastHeight = -1;
    }
    const int width = fit(m_ownLeastWidth, m_loweredLeastWidth, room.width());
    const int height = fit(m_ownLeastHeight, m_loweredLeastHeight, room.height());
    m_loweredLeastWidth = width >= 0 && width < m_ownLeastWidth ? width : -1;
    m_loweredLeastHeight = height >= 0 && height < m_ownLeastHeight ? height : -1;
    if (width >= 0 && content()->minimumWidth() != width)
        content()->setMinimumWidth(width);
    if (height >= 0 && content()->minimumHeight() != height)
        content()->setMinimumHeight(height);
}

OverlayDialog* showAlert(QWidget* anyWidgetOfWindow, const AlertSpec& alert,
                         OverlayDialog::CloseCallback onClose)
{
    auto* card = new AlertCard(alert);
    DialogOptions options;
    options.barrierDismissible = alert.barrierDismissible;
    OverlayDialog* dialog = OverlayDialog::show(anyWidgetOfWindow, card, options, std::move(onClose));
    // An alert that only tells a result has one answer, which Escape gives as well.
    if (!alert.barrierDismissible && card->buttons().size() == 1)
        answerKeys(card, card->buttons().first());
    QObject::connect(card, &AlertCard::actionChosen, dialog,
                     [dialog](const QVariant& result) { dialog->finish(result); });
    return dialog;
}

OverlayDialog* confirmThenRun(QWidget* anyWidgetOfWindow, const AlertSpec& alert,
                              std::function<void(const CloseConfirmation& close)> run,
                              std::function<void()> onCancel)
{
    auto* card = new AlertCard(alert);
    DialogOptions options;
    options.barrierDismissible = alert.barrierDismissible;
    OverlayDialog* dialog = OverlayDialog::show(anyWidgetOfWindow, card, options);
    QPointer<OverlayDialog> guard(dialog);
    QObject::connect(
        card, &AlertCard::actionChosen, dialog,
        [guard, card, run = std::move(run), onCancel = std::move(onCancel)](const QVariant& result) {
            if (!result.toBool()) {
                guard->finish(false);
                if (onCancel)
                    onCancel();
                return;
            }
            for (QPushButton* button : card->buttons())
                button->setEnabled(false);
            run([guard](bool succeeded) {
                if (guard && !guard->isFinished())
                    guard->finish(succeeded);
            });
        });
    return dialog;
}

bool windowHoldsTypedInput(const QWidget* anyWidgetOfWindow)
{
    const QList<OverlayDialog*> open = OverlayDialog::openDialogs(anyWidgetOfWindow);
    if (std::any_of(open.cbegin(), open.cend(),
                    [](const OverlayDialog* dialog) { return dialog->holdsTypedInput(); }))
        return true;
    // A page pushed over the first one is a form of its own.
    QWidget* page = layers::shownPage(anyWidgetOfWindow);
    const auto* stack = page ? qobject_cast<const QStackedWidget*>(page->parentWidget()) : nullptr;
    return stack && stack->indexOf(page) > 0 && leavingDrops(page);
}

void askBeforeLeaving(QWidget* anyWidgetOfWindow, std::function<void()> leave)
{
    if (!windowHoldsTypedInput(anyWidgetOfWindow)) {
        leave();
        return;
    }
    askBeforeDropping(anyWidgetOfWindow, std::move(leave));
}

void answerKeys(QWidget* box, QAbstractButton* answer)
{
    // Keys the box's controls leave go on to the box itself, where this takes them.
    class AnswerKeys : public QObject {
    public:
        AnswerKeys(QWidget* box, QAbstractButton* answer) : QObject(box), m_answer(answer)
        {
            box->installEventFilter(this);
        }

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() != QEvent::KeyPress)
                return QObject::eventFilter(watched, event);
            const auto* key = static_cast<QKeyEvent*>(event);
            const bool closing =
                key->key() == Qt::Key_Escape || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
            if (!closing || (key->modifiers() & ~Qt::KeypadModifier) || !m_answer || !m_answer->isEnabled())
                return QObject::eventFilter(watched, event);
            m_answer->click();
            return true;
        }

    private:
        QPointer<QAbstractButton> m_answer;
    };
    new AnswerKeys(box, answer);
}

QToolButton* dialogBackButton(QWidget* form, QWidget* bar)
{
    QToolButton* back =
        roundIconButton(QStringLiteral("arrow_back"), Qt::white, QStringLiteral("Retour"), bar);
    back->setObjectName(QStringLiteral("backButton"));
    QObject::connect(back, &QToolButton::clicked, form, [form] {
        if (OverlayDialog* dialog = OverlayDialog::of(form))
            dialog->finish();
    });
    return back;
}

} // namespace core::ui
