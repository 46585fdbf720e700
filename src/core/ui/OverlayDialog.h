#pragma once

#include "core/ui/Theme.h"
#include "core/ui/WindowLayers.h"

#include <QColor>
#include <QPointer>
#include <QVariant>

#include <functional>
#include <optional>

class QAbstractButton;
class QToolButton;

namespace core {
struct Problem;
}

namespace core::ui {

struct AlertSpec;

struct DialogOptions {
    bool barrierDismissible = true;
    QColor barrierColor = theme::kTextMedium;
    // The content stands on the window's bottom edge across its whole width, in place of the centre.
    bool bottomSheet = false;
    // Reads the list behind again: called when the dialog closes after a save of its content that
    // may have been stored all the same (noteWriteFailure), unless it closes with true, which the
    // page already takes as a change.
    std::function<void()> reloadAfterUncertainWrite = {};
    // The content picks one value (a date, a time, a year): what was moved to in it is no input to
    // keep, and Escape drops it as the content's "Annuler" does.
    bool picksAValue = false;
};

// A dialog drawn inside the window: a translucent barrier over everything, the content centred
// on it. The result reaches `onClose` once: a value from finish(), or none when a click on the
// barrier dismissed it. While the user has typed into one of its fields (or picked a value into a
// field filled by a picker) and it is still there, a click beside does not close it; a content
// with no button to leave by ("Annuler", "Fermer", "Retour"...) asks first instead. Its button to
// leave by, pressed while what was typed would be lost (or a save of it runs), asks first too
// (leaveBy()), and Escape leaves as that button does; without such a button Escape does what a
// click beside does.
// It holds the keyboard while open: it opens on its first field (or its default button), Tab
// cycles within it, Return presses the focused button, and no shortcut of what lies behind acts.
// It takes its place among the window's layers (WindowLayers.h) while open.
class OverlayDialog : public DialogLayer {
    Q_OBJECT
public:
    using CloseCallback = std::function<void(const std::optional<QVariant>& result)>;

    static OverlayDialog* show(QWidget* anyWidgetOfWindow, QWidget* content,
                               const DialogOptions& options = {}, CloseCallback onClose = {});
    // The dialog that holds `widget`, if any.
    static OverlayDialog* of(const QWidget* widget);
    // Every dialog open in the window of `widget`, topmost last.
    static QList<OverlayDialog*> openDialogs(const QWidget* anyWidgetOfWindow);

    void finish(const std::optional<QVariant>& result = std::nullopt);
    // True while a field of the content holds text the user typed there, or a save of it runs.
    bool holdsTypedInput() const;
    // A save or delete made from `form` failed with `problem`. When it may have been stored all the
    // same (its request timed out), the dialog that holds the form reads the list behind again once
    // it closes, however it closes (DialogOptions::reloadAfterUncertainWrite).
    static void noteWriteFailure(const QWidget* form, const core::Problem& problem);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    OverlayDialog(QWidget* anyWidgetOfWindow, QWidget* content, const DialogOptions& options,
                  CloseCallback onClose);
    void centreContent();
    // Lets the content's least width and height give way where `room` is smaller, and gives them
    // back once the room allows them again.
    void fitLeastSize(QSize room);
    bool onBarrier(const QMouseEvent* event) const;
    // A click beside the content or Escape: closes with no result where the dialog allows it.
    void dismiss();
    // Notes every field of the content the user types into (fields added later included).
    void watchFields();
    bool isTopmost() const;
    // Escape: as the content's button to leave by, or as a click beside without one.
    void leaveByKeys();
    // The content's own button to leave by, shown and enabled, or null.
    QAbstractButton* wayOut() const;
    // The content has a button of its own to leave by.
    bool hasWayOut() const;
    bool contentHasShortcut(const QKeySequence& keys) const;

    // Where the focus was when the dialog opened: it goes back there when the dialog closes.
    QPointer<QWidget> m_previousFocus;
    DialogOptions m_options;
    CloseCallback m_onClose;
    bool m_barrierPressed = false;
    bool m_uncertainWrite = false;
    // The least size the content asked for, and the lower one it was given while the room was
    // short (-1 while it has its own).
    int m_ownLeastWidth = 0;
    int m_loweredLeastWidth = -1;
    int m_ownLeastHeight = 0;
    int m_loweredLeastHeight = -1;
};

// Shows `picker` as a dialog whose result is one valid T: the picker's `picked(T)` closes it with the
// value; its `cancelled()`, a click on the barrier or a value that is not a valid T give none.
template <typename T, typename Picker>
OverlayDialog* showPickerDialog(QWidget* anyWidgetOfWindow, Picker* picker, const DialogOptions& options,
                                std::function<void(std::optional<T>)> onClosed)
{
    DialogOptions pickerOptions = options;
    pickerOptions.picksAValue = true;
    OverlayDialog* dialog =
        OverlayDialog::show(anyWidgetOfWindow, picker, pickerOptions,
                            [onClosed = std::move(onClosed)](const std::optional<QVariant>& result) {
                                if (!onClosed)
                                    return;
                                if (result && result->canConvert<T>() && result->value<T>().isValid())
                                    onClosed(result->value<T>());
                                else
                                    onClosed(std::nullopt);
                            });
    QObject::connect(picker, &Picker::picked, dialog,
                     [dialog](const T& value) { dialog->finish(QVariant(value)); });
    QObject::connect(picker, &Picker::cancelled, dialog, [dialog] { dialog->finish(QVariant()); });
    return dialog;
}

// The ways to ask with an alert card (AlertCard.h) in a dialog live beside the dialog, which asks
// with one of them itself.

// Shows an alert; an action closes it with its result, a click on the barrier with none.
OverlayDialog* showAlert(QWidget* anyWidgetOfWindow, const AlertSpec& alert,
                         OverlayDialog::CloseCallback onClose = {});

// Asks `alert`; an action whose result is true runs `run` while the dialog stays open with every
// button disabled, so that a second click cannot start the action again. `run` calls the `close`
// it is given once the action has ended (true when it succeeded). Any other action closes the
// dialog at once and calls `onCancel`. The dialog itself asks this way before it drops what the
// user typed.
using CloseConfirmation = std::function<void(bool succeeded)>;
OverlayDialog* confirmThenRun(QWidget* anyWidgetOfWindow, const AlertSpec& alert,
                              std::function<void(const CloseConfirmation& close)> run,
                              std::function<void()> onCancel = {});

// What a form holds that its user would lose by leaving it, asked by the dialogs and the pushed
// pages alike. Notes every field of `area` the user types into; a field first seen now holds what
// the form put there. Fields added later are taken in by a later call.
void watchTypedInput(QWidget* area);
// True while a field of `area` holds text the user typed (or put there without keys, or picked into
// a field its picker fills), or while a save of `area` runs (its outcome would be lost).
bool holdsTypedInput(const QWidget* area);
// A form that holds choices of the user that no field shows (rows ticked in a list) says so:
// `holds` tells whether leaving it now would drop some, and holdsTypedInput() counts them.
void holdsInputWhile(QWidget* area, std::function<bool()> holds);
// The button of `area` to leave it by ("Annuler", "Fermer", "Retour"...), shown and enabled, or null.
QAbstractButton* wayOutOf(const QWidget* area);
// `area` shows a button to leave it by, enabled or not.
bool hasWayOut(const QWidget* area);
// Asks whether to drop what was typed ("Abandonner la saisie ?"); `drop` runs once the user says so.
void askBeforeDropping(QWidget* anyWidgetOfWindow, std::function<void()> drop);
// Leaves the form that `wayOut` leaves (the content of a dialog, a page pushed over the window's
// first one) as that button does: at once while the form holds nothing the user would lose, else
// once the user has said so ("Abandonner la saisie ?"), so that a form with typed input or a save
// on its way never closes without asking.
void leaveBy(QAbstractButton* wayOut);
// From now on, for the whole program, a form's button to leave it by asks as leaveBy() does,
// whether the mouse, a key (Return, Space) or a screen reader presses it, and closing a window
// asks first while a form in it holds typed input. The dialogs and the route stacks call it as
// they are made.
void keepInputOnLeaving();

// Leaving the window (a logout, closing it) drops what is typed in its open dialogs and on the page
// pushed over its first one: while one of them holds typed input, asks first ("Abandonner la
// saisie ?") and runs `leave` once the user has said so; otherwise runs it at once.
bool windowHoldsTypedInput(const QWidget* anyWidgetOfWindow);
void askBeforeLeaving(QWidget* anyWidgetOfWindow, std::function<void()> leave);

// The keys of a box that only tells a result: Return and Escape, wherever the focus is in `box`,
// press `answer`.
void answerKeys(QWidget* box, QAbstractButton* answer);

// The white back arrow before the title of a form shown in a dialog: it closes the dialog that holds
// `form` with no result, so that nothing is saved.
QToolButton* dialogBackButton(QWidget* form, QWidget* bar);

} // namespace core::ui
