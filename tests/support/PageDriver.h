#pragma once

#include <QAbstractButton>
#include <QDate>
#include <QLineEdit>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <memory>

namespace core::ui {
class Navigator;
class OverlayDialog;
class SnackbarHost;
} // namespace core::ui

// Waits until `text` is the snackbar on screen in the window of `anyWidgetOfWindow`, passing over
// those shown before it.
bool waitForSnackbar(const QWidget* anyWidgetOfWindow, const QString& text, int timeoutMs = 5000);
// The same for a snackbar whose text starts with `prefix` (texts that end with a server's words).
bool waitForSnackbarStartingWith(const QWidget* anyWidgetOfWindow, const QString& prefix,
                                 int timeoutMs = 5000);

// Drives one window of the program the way a person does: finds its controls by object name,
// clicks and types, reads the dialog on top and the snackbar on screen.
//
// The window is either the program's own (app::MainWindow, built by the test and handed over, so
// that this library needs no app code) or a bare one holding the window's core pieces: the route
// stack with the page and the snackbar area above it. Either way the driver owns and shows it.
class PageDriver {
public:
    // A bare window with `home` as the first page.
    explicit PageDriver(QWidget* home, QSize size = {1200, 800});
    // A window built elsewhere; it must hold a core::ui::Navigator.
    explicit PageDriver(std::unique_ptr<QWidget> window, QSize size = {1200, 800});
    virtual ~PageDriver();
    PageDriver(const PageDriver&) = delete;
    PageDriver& operator=(const PageDriver&) = delete;

    QWidget* window() const { return m_window.get(); }
    core::ui::Navigator* navigator() const { return m_navigator; }
    // The page on top of the route stack, and its object name.
    QWidget* top() const;
    QString topName() const;

    // The control of that type and object name anywhere in the window (the first of its type when
    // the name is empty); null when there is none.
    template <typename T> T* find(const QString& name = {}) const { return m_window->findChild<T*>(name); }
    template <typename T> QList<T*> findAll(const QString& name = {}) const
    {
        return m_window->findChildren<T*>(name);
    }

    // Clicks the visible button of that name; the check fails when there is none.
    void click(const QString& name) const;
    // Clicks the visible button of that name that leaves a form ("Fermer", "Annuler", its back
    // arrow): a form that holds what was typed asks first ("Abandonner la saisie ?"), and the entry
    // is then given up, so that the form leaves as the button has it.
    void leave(const QString& name) const;
    static void leave(QAbstractButton* button);
    // Clicks into the line edit of that name and types `text` key by key after what it holds.
    void type(const QString& name, const QString& text) const;

    // What a page's load view and list header show, by the object names the kit gives them: the
    // failure message, the empty message and the total line (the first such label in the window).
    QString error() const;
    QString empty() const;
    QString total() const;
    // The search field of the page ("searchField").
    QLineEdit* search() const;
    // The object name of what the load view of the page on top shows now (its content, the empty or
    // the failure view), and the same for the stack of that name when a page has several.
    QString view() const;
    QString shownIn(const QString& stackName) const;
    // The texts of every label of that name, in order: the names on a page's cards, say.
    QStringList texts(const QString& labelName) const;

    // Clicks into the date field of that name (a line edit, or a kit field holding one) and picks
    // `day` in the date picker it opens; false when no picker opens or it does not close.
    bool pickDate(const QString& fieldName, const QDate& day) const;
    bool pickDate(QWidget* field, const QDate& day) const;

    // Runs the work already due (queued calls, timers of no length), and deletes the widgets closed
    // on the way, so that a check right after sees what the page did without waiting for it.
    static void settle();

    // The in-window dialog on top, or null.
    core::ui::OverlayDialog* dialog() const;
    // What the picker open on top of `window` would pick now: the day or time it shows, else the
    // entry with the focus (as an identity to compare). Empty when no dialog is open.
    static QString pickerChoice(const QWidget* window);

    core::ui::SnackbarHost* snackbars() const;
    // The snackbar's text on screen (empty when none shows).
    QString snackbar() const;
    // Waits until `text` is the snackbar on screen, passing over those shown before it.
    bool waitForSnackbar(const QString& text, int timeoutMs = 5000) const;
    bool waitForSnackbarStartingWith(const QString& prefix, int timeoutMs = 5000) const;

private:
    void place(QSize size);

    std::unique_ptr<QWidget> m_window;
    core::ui::Navigator* m_navigator = nullptr;
};
