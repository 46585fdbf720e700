#include "catalogue/KeysUnderForm.h"

#include "catalogue/SaveInFlight.h"

#include "core/ui/ControlKind.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/WindowLayers.h"
#include "support/PageDriver.h"
#include "support/TestEnv.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTextEdit>

namespace catalogue {

namespace {

// Tabs of the walk round the window: more than any form or page has stops.
constexpr int kTabs = 60;

QWidget* keyTarget(QWidget* window)
{
    return QApplication::focusWidget() ? QApplication::focusWidget() : window;
}

bool inForm(const QWidget* form, const QWidget* widget)
{
    return widget && (widget == form || form->isAncestorOf(widget));
}

// The texts of the fields that lie outside `form`, to see that typing changed none.
QList<QPair<QPointer<QWidget>, QString>> textsOutside(QWidget* window, const QWidget* form)
{
    QList<QPair<QPointer<QWidget>, QString>> texts;
    for (QWidget* widget : window->findChildren<QWidget*>())
        if (!inForm(form, widget) && core::ui::isTextField(widget))
            texts.append({widget, core::ui::fieldText(widget)});
    return texts;
}

} // namespace

QList<KeyboardFault> judgeKeysStayInForm(TestEnv& env, QWidget* window, QWidget* form)
{
    QList<KeyboardFault> faults;
    const QPointer<QWidget> held(form);
    const auto fault = [&faults](const QString& detail) {
        faults.append({QStringLiteral("keys under the form"), QStringLiteral("the form"), detail});
    };
    const qsizetype before = core::ui::OverlayDialog::openDialogs(window).size();
    QTest::keyClick(keyTarget(window), Qt::Key_Escape);
    PageDriver::settle();
    const QList<core::ui::OverlayDialog*> open = core::ui::OverlayDialog::openDialogs(window);
    QAbstractButton* goOn = open.size() > before
                                ? open.last()->findChild<QAbstractButton*>(QStringLiteral("continuerSaisie"))
                                : nullptr;
    if (!goOn || !held || !held->isVisible()) {
        for (qsizetype i = open.size() - 1; i >= before; --i)
            open.at(i)->finish();
        PageDriver::settle();
        return faults;
    }
    goOn->setFocus(Qt::TabFocusReason);
    QTest::keyClick(goOn, Qt::Key_Return);
    PageDriver::settle();
    if (!held || !held->isVisible())
        return faults;
    QWidget* focus = QApplication::focusWidget();
    if (!inForm(held, focus))
        fault(QStringLiteral("after \"Continuer la saisie\" the focus is on %1, not in the form")
                  .arg(described(focus)));
    // Round the whole window: every stop the Tab key meets stays in the form.
    QStringList reached;
    for (int tab = 0; tab < kTabs && held; ++tab) {
        QTest::keyClick(keyTarget(window), Qt::Key_Tab);
        PageDriver::settle();
        QWidget* now = QApplication::focusWidget();
        if (held && !inForm(held, now)) {
            const QString seen = described(now);
            if (!reached.contains(seen))
                reached.append(seen);
        }
    }
    if (!reached.isEmpty())
        fault(QStringLiteral("Tab leaves the form for %1").arg(reached.mid(0, 4).join(QStringLiteral(", "))));
    if (!held)
        return faults;
    // Typing goes nowhere under the form, wherever the focus is now.
    const auto outside = textsOutside(window, held);
    const qsizetype sent = env.server().requests().size();
    // Tab selects the whole text of the field it reaches: what is typed must not replace it.
    const QPointer<QWidget> typedInto = QApplication::focusWidget();
    const QString textBefore = typedInto ? core::ui::fieldText(typedInto) : QString();
    QTest::keyClicks(keyTarget(window), QStringLiteral("zz"));
    PageDriver::settle();
    env.waitUntilQuiet(1000);
    for (const auto& [field, text] : outside)
        if (field && core::ui::fieldText(field) != text) {
            fault(QStringLiteral("typing reaches %1 under the form").arg(described(field)));
            break;
        }
    const QList<standin::RecordedRequest> requests = env.server().requests();
    for (qsizetype i = sent; i < requests.size(); ++i) {
        fault(QStringLiteral("typing under the form sends %1 %2")
                  .arg(requests.at(i).method, requests.at(i).path));
        break;
    }
    // What was typed in the form, if it went there, is taken back.
    if (typedInto && inForm(held, typedInto) && core::ui::fieldText(typedInto) != textBefore) {
        if (auto* line = qobject_cast<QLineEdit*>(typedInto.data()))
            line->setText(textBefore);
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(typedInto.data()))
            plain->setPlainText(textBefore);
        else if (auto* rich = qobject_cast<QTextEdit*>(typedInto.data()))
            rich->setPlainText(textBefore);
    }
    PageDriver::settle();
    return faults;
}

} // namespace catalogue
