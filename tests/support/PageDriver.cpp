/*
 * Drives one test window with synthetic mouse and key events and reads back what it shows. Both
 * constructors go through place(), which shows the window and caches the navigator that top() and
 * the snackbar look-ups start from. Controls are looked up anew at each call, since a click may
 * replace or delete them. What a click opens or closes may need the event loop to run first:
 * leave() calls settle() for this, pickDate() and the snackbar waits poll, and click() leaves it
 * to the caller.
 */
#include "support/PageDriver.h"

#include "core/ui/DatePicker.h"
#include "core/ui/LoadView.h"
#include "core/ui/Navigator.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/SnackbarHost.h"
#include "core/ui/TimePicker.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <functional>

namespace {

// The program's window without the program: the route stack and the snackbar area over it.
std::unique_ptr<QWidget> bareWindow(QWidget* home)
{
    auto window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    auto* navigator = new core::ui::Navigator(window.get());
    layout->addWidget(navigator);
    // Parented to the window but kept out of the layout, so it takes no room from the route stack.
    new core::ui::SnackbarHost(window.get());
    if (home)
        navigator->push(home);
    return window;
}

} // namespace

PageDriver::PageDriver(QWidget* home, QSize size) : m_window(bareWindow(home))
{
    place(size);
}

PageDriver::PageDriver(std::unique_ptr<QWidget> window, QSize size) : m_window(std::move(window))
{
    place(size);
}

PageDriver::~PageDriver() = default;

void PageDriver::place(QSize size)
{
    // Borrowed: the navigator belongs to the window's object tree. Stopping on null here lets
    // top() use the pointer unchecked.
    m_navigator = m_window->findChild<core::ui::Navigator*>();
    if (!m_navigator)
        qFatal("PageDriver: the window holds no navigator");
    m_window->resize(size);
    m_window->show();
}

QWidget* PageDriver::top() const
{
    return m_navigator->top();
}

QString PageDriver::topName() const
{
    QWidget* page = top();
    return page ? page->objectName() : QString();
}

void PageDriver::click(const QString& name) const
{
    auto* button = find<QAbstractButton>(name);
    // A failed check returns from this method only; the calling test runs on unless it looks at
    // QTest::currentTestFailed().
    QVERIFY2(button, qPrintable(name));
    QVERIFY2(button->isVisible(), qPrintable(name));
    QTest::mouseClick(button, Qt::LeftButton);
}

void PageDriver::leave(const QString& name) const
{
    auto* button = find<QAbstractButton>(name);
    QVERIFY2(button, qPrintable(name));
    QVERIFY2(button->isVisible(), qPrintable(name));
    leave(button);
}

void PageDriver::leave(QAbstractButton* button)
{
    QVERIFY(button);
    // Taken before the click, which may close the form and delete the button with it.
    QWidget* window = button->window();
    QTest::mouseClick(button, Qt::LeftButton);
    settle();
    for (QAbstractButton* giveUp : window->findChildren<QAbstractButton*>(QStringLiteral("abandonnerSaisie")))
        if (giveUp->isVisible()) {
            QTest::mouseClick(giveUp, Qt::LeftButton);
            settle();
            // One answer ends it: settle() may have deleted other buttons of this list, so going
            // on could touch dangling pointers.
            return;
        }
}

void PageDriver::type(const QString& name, const QString& text) const
{
    auto* edit = find<QLineEdit>(name);
    QVERIFY2(edit, qPrintable(name));
    QTest::keyClicks(edit, text);
}

namespace {

// The text of the first label of that name in `window`; a text no check expects when there is none.
QString labelText(const QWidget* window, const QString& name)
{
    const auto* label = window->findChild<QLabel*>(name);
    return label ? label->text() : QStringLiteral("<no label %1>").arg(name);
}

} // namespace

QString PageDriver::error() const
{
    // Without such a label this reads "<no label errorMessage>", which keeps a missing label apart
    // from an empty one.
    return labelText(m_window.get(), QStringLiteral("errorMessage"));
}

QString PageDriver::empty() const
{
    return labelText(m_window.get(), QStringLiteral("emptyMessage"));
}

QString PageDriver::total() const
{
    return labelText(m_window.get(), QStringLiteral("totalLabel"));
}

QLineEdit* PageDriver::search() const
{
    return find<QLineEdit>(QStringLiteral("searchField"));
}

QString PageDriver::view() const
{
    const QWidget* page = top();
    // Searches the top page only, as pages below it may hold load views too. No page, no load view
    // or no current widget all give an empty name.
    const auto* load = page ? page->findChild<core::ui::LoadView*>() : nullptr;
    const QWidget* shown = load ? load->currentWidget() : nullptr;
    return shown ? shown->objectName() : QString();
}

QString PageDriver::shownIn(const QString& stackName) const
{
    const auto* stack = find<QStackedWidget>(stackName);
    const QWidget* shown = stack ? stack->currentWidget() : nullptr;
    return shown ? shown->objectName() : QString();
}

QStringList PageDriver::texts(const QString& labelName) const
{
    QStringList all;
    for (const QLabel* label : findAll<QLabel>(labelName))
        all.append(label->text());
    return all;
}

bool PageDriver::pickDate(const QString& fieldName, const QDate& day) const
{
    return pickDate(find<QWidget>(fieldName), day);
}

// Waits twice, each time for qWaitFor's default of five seconds at most: for the picker to appear,
// then for it to be gone. True tells that the picker closed, not that the field shows `day`.
bool PageDriver::pickDate(QWidget* field, const QDate& day) const
{
    auto* edit = qobject_cast<QLineEdit*>(field);
    if (!edit && field)
        edit = field->findChild<QLineEdit*>();
    if (!edit)
        return false;
    QTest::mouseClick(edit, Qt::LeftButton);
    core::ui::DatePicker* picker = nullptr;
    if (!QTest::qWaitFor([&] { return (picker = find<core::ui::DatePicker>()) != nullptr; }))
        return false;
    picker->calendar()->setSelectedDate(day);
    QTest::mouseClick(picker->okButton(), Qt::LeftButton);
    // Gone for good, so that the next look-up finds the next picker.
    return QTest::qWaitFor([&] { return find<core::ui::DatePicker>() == nullptr; });
}

void PageDriver::settle()
{
    // Twice: what runs first may queue more (a timer posts, its slot calls on).
    for (int pass = 0; pass < 2; ++pass) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        // processEvents() can leave deleteLater() objects alive here; naming their event type
        // deletes them, so that find() no longer returns a closed widget.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

core::ui::OverlayDialog* PageDriver::dialog() const
{
    const auto open = core::ui::OverlayDialog::openDialogs(m_window.get());
    return open.isEmpty() ? nullptr : open.last();
}

// Tries the top dialog's content against each picker type in turn: a date picker on 5 March 2024
// gives "2024-03-05", a time picker on half past nine "09:30:00".
QString PageDriver::pickerChoice(const QWidget* window)
{
    const auto open = core::ui::OverlayDialog::openDialogs(window);
    if (open.isEmpty())
        return QString();
    QWidget* content = open.last()->content();
    if (auto* date = qobject_cast<core::ui::DatePicker*>(content))
        return date->selectedDate().toString(Qt::ISODate);
    if (auto* wheel = qobject_cast<core::ui::WheelDatePicker*>(content))
        return wheel->selectedDate().toString(Qt::ISODate);
    if (auto* time = qobject_cast<core::ui::TimePicker*>(content))
        return time->selectedTime().toString(Qt::ISODate);
    // The address tells apart two entries with the same names, so this text only serves to compare
    // readings taken while the widgets live.
    const QWidget* focus = QApplication::focusWidget();
    return focus ? focus->objectName() + u'|' + focus->accessibleName() + u'|' +
                       QString::number(quintptr(focus))
                 : QString();
}

core::ui::SnackbarHost* PageDriver::snackbars() const
{
    return core::ui::SnackbarHost::of(m_navigator);
}

QString PageDriver::snackbar() const
{
    core::ui::SnackbarHost* host = snackbars();
    return host ? host->currentMessage() : QString();
}

bool PageDriver::waitForSnackbar(const QString& text, int timeoutMs) const
{
    // The :: is needed: inside the class, the member of this name hides the free function.
    return ::waitForSnackbar(m_navigator, text, timeoutMs);
}

bool PageDriver::waitForSnackbarStartingWith(const QString& prefix, int timeoutMs) const
{
    return ::waitForSnackbarStartingWith(m_navigator, prefix, timeoutMs);
}

namespace {

// A snackbar waits its turn behind the one on screen for as long as that one shows: the ones that
// do not match are dismissed, so that the wait never races their duration.
bool waitForMatchingSnackbar(const QWidget* anyWidgetOfWindow,
                             const std::function<bool(const QString&)>& matches, int timeoutMs)
{
    core::ui::SnackbarHost* host = core::ui::SnackbarHost::of(anyWidgetOfWindow);
    if (!host)
        return false;
    return QTest::qWaitFor(
        [&] {
            // Tested before anything is hidden, or the awaited snackbar would be dismissed too.
            // With A on screen and the awaited B queued, one look hides A and a later one finds B.
            if (matches(host->currentMessage()))
                return true;
            if (host->isShowing())
                host->hideCurrent();
            return false;
        },
        timeoutMs);
}

} // namespace

bool waitForSnackbar(const QWidget* anyWidgetOfWindow, const QString& text, int timeoutMs)
{
    // `text` can be captured by reference: the predicate is not used after this call returns.
    return waitForMatchingSnackbar(
        anyWidgetOfWindow, [&](const QString& shown) { return shown == text; }, timeoutMs);
}

bool waitForSnackbarStartingWith(const QWidget* anyWidgetOfWindow, const QString& prefix, int timeoutMs)
{
    return waitForMatchingSnackbar(
        anyWidgetOfWindow, [&](const QString& shown) { return shown.startsWith(prefix); }, timeoutMs);
}
