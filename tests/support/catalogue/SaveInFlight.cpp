#include "catalogue/SaveInFlight.h"

#include "catalogue/FocusSeen.h"
#include "catalogue/KeysUnderForm.h"

#include "core/ui/ControlKind.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/SnackbarHost.h"
#include "core/ui/Theme.h"
#include "support/PageDriver.h"
#include "support/TestEnv.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>

namespace catalogue {

namespace {

// How long a save may take to reach the stand-in on a busy machine.
constexpr int kSaveArrivesMs = 60000;
// The words of the refusal the held save gets.
const QString kInFlightWords = QStringLiteral("Refus après attente");

const QString kRoot = QStringLiteral("/taviro/");

// The route of the write the stand-in holds now, or none.
QString heldWrite(TestEnv& env)
{
    for (const standin::RecordedRequest& request : env.server().requests()) {
        if (request.method == QLatin1String("GET") || !request.path.startsWith(kRoot))
            continue;
        const QString route = request.path.mid(kRoot.size());
        if (env.server().heldCount(route) > 0)
            return route;
    }
    return QString();
}

// What a screen reader says a widget is called.
QString spokenName(QWidget* widget)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Name).simplified() : QString();
}

// The texts the form's fields hold, to see that none was dropped.
QList<QPair<QPointer<QWidget>, QString>> fieldTexts(QWidget* form)
{
    QList<QPair<QPointer<QWidget>, QString>> texts;
    for (QWidget* widget : form->findChildren<QWidget*>())
        if (widget->isVisible() && core::ui::isTextField(widget))
            texts.append({widget, core::ui::fieldText(widget)});
    return texts;
}

// Whether the window shows `words`: in a snackbar, or in a label of the page or of a dialog.
bool showsWords(QWidget* window, const QString& words)
{
    for (const core::ui::SnackbarHost* host : window->findChildren<core::ui::SnackbarHost*>())
        if (host->isShowing() && host->currentMessage().contains(words))
            return true;
    for (const QLabel* label : window->findChildren<QLabel*>())
        if (label->isVisible() && label->text().contains(words))
            return true;
    return false;
}

void press(QWidget* window, Qt::Key key)
{
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
    QTest::keyClick(target, key);
    PageDriver::settle();
}

} // namespace

QString described(QWidget* widget)
{
    if (!widget)
        return QStringLiteral("nothing");
    const QString name = spokenName(widget);
    return QStringLiteral("%1 \"%2\" (%3)")
        .arg(QString::fromLatin1(widget->metaObject()->className()), name, widget->objectName());
}

QList<KeyboardFault> judgeSaveInFlight(TestEnv& env, QWidget* window, QWidget* form, QAbstractButton* save,
                                       bool& formGone)
{
    QList<KeyboardFault> faults;
    const QPointer<QWidget> held(form);
    const QPointer<QAbstractButton> button(save);
    const QString saveName = spokenName(save);
    const auto fault = [&faults, &saveName](const QString& detail) {
        faults.append({QStringLiteral("save in flight"), saveName, detail});
    };
    formGone = false;
    const qsizetype dialogsBefore = core::ui::OverlayDialog::openDialogs(window).size();
    // What an earlier step told has been read: the outcome shows in its place.
    for (auto* host : window->findChildren<core::ui::SnackbarHost*>())
        for (int left = host->queued() + 1; left > 0 && host->isShowing(); --left)
            host->hideCurrent();
    const QList<QPair<QPointer<QWidget>, QString>> typed = fieldTexts(form);
    env.server().clearRequests();
    env.server().scriptNextWrite(standin::ScriptedReply::respond(
        200, QStringLiteral(R"({"success":false,"message":"%1"})").arg(kInFlightWords).toUtf8()));
    env.server().holdNextWrite();
    save->setFocus(Qt::TabFocusReason);
    press(window, Qt::Key_Return);
    QString route;
    // Held, or nothing left to come.
    (void)QTest::qWaitFor([&] { return !(route = heldWrite(env)).isEmpty() || env.waitUntilQuiet(0); },
                          kSaveArrivesMs);
    if (route.isEmpty()) {
        // Nothing was sent (a question first, a check that failed): the walk goes on without it.
        env.server().clearScripted();
        return faults;
    }
    press(window, Qt::Key_Return);
    if (!held || !held->isVisible()) {
        fault(QStringLiteral("a second Return while the save is on its way closes the form"));
        // Closed all the same: the focus is where it belongs after a form.
        faults += judgeFocusAfterClosing(window);
    } else {
        // A save hidden behind its ring while it runs cannot keep the focus: the form keeps it on
        // what shows in its place, which acts on no key.
        QWidget* focus = QApplication::focusWidget();
        const bool saveHidden = button && !button->isVisible();
        const bool acts = focus && (qobject_cast<QAbstractButton*>(focus) || core::ui::isTextField(focus) ||
                                    core::ui::isFilledByPicker(focus));
        const bool keptInForm = focus && held->isAncestorOf(focus) && !acts;
        if (focus != button.data() && !(saveHidden && keptInForm))
            fault(QStringLiteral("while the save is on its way the focus is on %1").arg(described(focus)));
        if (core::ui::OverlayDialog::openDialogs(window).size() > dialogsBefore)
            fault(QStringLiteral("a second Return while the save is on its way opens a box"));
        for (const auto& [field, text] : typed)
            if (field && core::ui::fieldText(field) != text) {
                fault(QStringLiteral("a second Return while the save is on its way changes %1 from \"%2\"")
                          .arg(described(field), text));
                break;
            }
    }
    // Escape and "Continuer la saisie" while it waits: the keys stay in the form.
    if (held && held->isVisible())
        faults += judgeKeysStayInForm(env, window, held);
    env.server().release(route);
    env.waitUntilQuiet(kSaveArrivesMs);
    PageDriver::settle();
    if (!showsWords(window, kInFlightWords))
        fault(QStringLiteral("the refusal of the save held a while is not shown"));
    // The box that told of the refusal closes by the keys, and the focus comes back from it.
    for (int boxes = 0; core::ui::OverlayDialog::openDialogs(window).size() > dialogsBefore && boxes < 3;
         ++boxes)
        press(window, Qt::Key_Escape);
    // Boxes the second Return opened, if any, are closed with no answer.
    const QList<core::ui::OverlayDialog*> dialogs = core::ui::OverlayDialog::openDialogs(window);
    for (qsizetype i = dialogs.size() - 1; i >= dialogsBefore; --i)
        dialogs.at(i)->finish();
    PageDriver::settle();
    if (!held || !held->isVisible()) {
        formGone = true;
        return faults;
    }
    if (button && QApplication::focusWidget() == button.data() && !core::theme::hasKeyboardFocus(button))
        fault(QStringLiteral("after the refusal the save has the focus but no focus ring"));
    return faults;
}

QList<KeyboardFault> judgeLeavingAsks(QWidget* window, QWidget* form, const QList<QAbstractButton*>& waysOut,
                                      bool& formGone)
{
    QList<KeyboardFault> faults;
    formGone = false;
    const QPointer<QWidget> held(form);
    const QPointer<QWidget> focusBefore = QApplication::focusWidget();
    const QList<QPair<QPointer<QWidget>, QString>> typed = fieldTexts(form);
    const QList<QPointer<QAbstractButton>> buttons(waysOut.begin(), waysOut.end());
    for (const QPointer<QAbstractButton>& button : buttons) {
        const QString name = spokenName(button);
        for (const QString& gesture : {QStringLiteral("Return"), QStringLiteral("Space"),
                                       QStringLiteral("a click"), QStringLiteral("a screen reader")}) {
            if (!held || !button || !button->isVisible() || !button->isEnabled())
                break;
            const auto fault = [&faults, &name, &gesture](const QString& detail) {
                faults.append({QStringLiteral("leaving"), name,
                               QStringLiteral("pressed by %1, it %2").arg(gesture, detail)});
            };
            const qsizetype before = core::ui::OverlayDialog::openDialogs(window).size();
            if (gesture == QLatin1String("a click")) {
                QTest::mouseClick(button, Qt::LeftButton);
            } else if (gesture == QLatin1String("a screen reader")) {
                QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(button);
                if (QAccessibleActionInterface* actions = reader ? reader->actionInterface() : nullptr)
                    actions->doAction(QAccessibleActionInterface::pressAction());
                // A press by a screen reader lets the button go a moment later.
                (void)QTest::qWaitFor([&button] { return !button || !button->isDown(); }, kSaveArrivesMs);
            } else {
                button->setFocus(Qt::TabFocusReason);
                QTest::keyClick(button, gesture == QLatin1String("Return") ? Qt::Key_Return : Qt::Key_Space);
            }
            PageDriver::settle();
            if (!held || !held->isVisible()) {
                fault(QStringLiteral("closes the form and drops what was typed without asking"));
                formGone = true;
                return faults;
            }
            for (const auto& [field, text] : typed)
                if (field && core::ui::fieldText(field) != text) {
                    fault(QStringLiteral("changes %1 from \"%2\"").arg(described(field), text));
                    break;
                }
            const QList<core::ui::OverlayDialog*> open = core::ui::OverlayDialog::openDialogs(window);
            QAbstractButton* goOn =
                open.size() > before
                    ? open.last()->findChild<QAbstractButton*>(QStringLiteral("continuerSaisie"))
                    : nullptr;
            if (!goOn) {
                fault(open.size() > before ? QStringLiteral("opens a box that does not ask to drop the entry")
                                           : QStringLiteral("neither asks nor closes the form"));
                for (qsizetype i = open.size() - 1; i >= before; --i)
                    open.at(i)->finish();
            } else {
                goOn->click();
            }
            PageDriver::settle();
        }
    }
    if (held && focusBefore && focusBefore->isVisible())
        focusBefore->setFocus(Qt::TabFocusReason);
    return faults;
}

QList<KeyboardFault> judgeFocusAfterClosing(QWidget* window)
{
    QList<KeyboardFault> faults;
    PageDriver::settle();
    QWidget* focus = QApplication::focusWidget();
    const auto fault = [&faults](const QString& detail) {
        faults.append({QStringLiteral("focus after closing"), QStringLiteral("the form"), detail});
    };
    if (!focus || focus->window() != window) {
        fault(QStringLiteral("once it has closed, no control has the focus"));
        return faults;
    }
    const QWidget* menu = window->findChild<QWidget*>(QStringLiteral("sideMenu"));
    if (menu && menu->isAncestorOf(focus) && !qobject_cast<QAbstractButton*>(focus))
        fault(QStringLiteral("once it has closed, the side menu's frame has the focus: %1")
                  .arg(described(focus)));
    else if (spokenName(focus).isEmpty())
        fault(QStringLiteral("once it has closed, the focus is on %1, which has no name")
                  .arg(described(focus)));
    faults += judgeFocusDrawn(window);
    return faults;
}

} // namespace catalogue
