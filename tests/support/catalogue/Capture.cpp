#include "catalogue/Capture.h"

#include "catalogue/FixedRandom.h"

#include "accounts/ConnexionPage.h"
#include "app/MainWindow.h"
#include "app/ShellForAdminType.h"
#include "core/AppContext.h"
#include "core/backend/BackendClient.h"
#include "core/ui/FilledTextField.h"
#include "core/ui/LoadView.h"
#include "core/ui/Navigator.h"
#include "core/ui/NetworkImage.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/Progress.h"
#include "core/ui/SnackbarHost.h"
#include "core/ui/Timing.h"
#include "shells/DashboardMenuEntry.h"
#include "shells/ShellFrame.h"
#include "support/LayoutChecks.h"
#include "support/PageDriver.h"
#include "support/TestEnv.h"

#include <QAbstractAnimation>
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QTextStream>

#include <cstdio>
#include <iterator>

namespace catalogue {

namespace {

// The four demo administrators, one per shell, as the login page takes them.
struct Account {
    QString shell;
    QString login;
    QString password;
};

const Account kAccounts[] = {
    {QStringLiteral("ulmaro"), QStringLiteral("ulmaro"), QStringLiteral("ulmaro2024")},
    {QStringLiteral("yulmaro"), QStringLiteral("yulmaro"), QStringLiteral("yulmaro2024")},
    {QStringLiteral("bn"), QStringLiteral("bn"), QStringLiteral("bn2024")},
    {QStringLiteral("bnyulmaro"), QStringLiteral("bnyulmaro"), QStringLiteral("bnyulmaro2024")},
};

const QSize kWindowSizes[] = {{1400, 900}, {800, 600}};

// The shells' own dialogs take numbers past their pages'.
constexpr int kTreasuryNumber = 90;
constexpr int kLogoutNumber = 91;

// A page at rest stays so for this many looks in a row, this far apart; one that never comes to
// rest is taken as it is after the time out, and reported.
constexpr int kCalmLooks = 3;
constexpr int kLookEveryMs = 40;
constexpr int kRestTimeoutMs = 180000;
// A page shows what it loaded, not that its server was slow: on a busy machine the stand-in, shared
// by every page of a shell loading at once, may take longer than a request is normally given.
constexpr int kPatientRequestMs = 120000;
constexpr int kLoginTimeoutMs = 30000;

QTextStream& out()
{
    static QTextStream stream(stdout);
    return stream;
}

// "Dîmes et Offrandes" -> "dimes-et-offrandes".
QString slugOf(const QString& label)
{
    QString slug;
    for (const QChar c : label.normalized(QString::NormalizationForm_D)) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        if (c.isLetterOrNumber() && c.unicode() < 0x80)
            slug.append(c.toLower());
        else if (!slug.isEmpty() && !slug.endsWith(QLatin1Char('-')))
            slug.append(QLatin1Char('-'));
    }
    while (slug.endsWith(QLatin1Char('-')))
        slug.chop(1);
    return slug;
}

// Nothing on the way, nothing moving: no request out, no ring turning, no image loading, no load
// view on its loading state, no animation running and no snackbar on screen or waiting (they go
// after a time of their own, so whether one is caught would depend on the machine's speed).
bool atRest(TestEnv& env, QWidget* window)
{
    if (!env.waitUntilQuiet(0))
        return false;
    for (auto* ring : window->findChildren<core::ui::IndeterminateIndicator*>())
        if (ring->isVisible())
            return false;
    for (auto* image : window->findChildren<core::ui::NetworkImage*>())
        if (image->isVisible() && image->state() == core::ui::NetworkImage::State::Loading)
            return false;
    for (auto* view : window->findChildren<core::ui::LoadView*>())
        if (view->isVisible() && view->currentWidget() == view->loadingView())
            return false;
    for (auto* animation : window->findChildren<QAbstractAnimation*>())
        if (animation->state() == QAbstractAnimation::Running)
            return false;
    if (auto* snackbars = window->findChild<core::ui::SnackbarHost*>())
        if (snackbars->isShowing() || snackbars->queued() > 0)
            return false;
    return true;
}

// A button shown but not whole: its text (or object name, or class) and its width against the width
// it asks for.
struct Cut {
    QString button;
    QString widths;
};

// Whether `widget` lies in a view the user can scroll sideways to it (a wide table below its
// minimum width): there, a button outside the window is reached by scrolling, as one below the fold.
bool inSidewaysScroll(const QWidget* widget)
{
    for (const QWidget* at = widget; at; at = at->parentWidget()) {
        const auto* area = qobject_cast<const QAbstractScrollArea*>(at->parentWidget());
        if (area && area->viewport() == at && area->horizontalScrollBar()->maximum() > 0)
            return true;
    }
    return false;
}

QList<Cut> cutButtons(QWidget* window)
{
    QList<Cut> cuts;
    for (const QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        // A line edit's own clear button is drawn inside the field at its own size.
        if (!button->isVisible() || qobject_cast<const QLineEdit*>(button->parentWidget()) ||
            showsWhole(button))
            continue;
        if (button->width() >= button->sizeHint().width() && inSidewaysScroll(button))
            continue;
        const QString what = button->text().isEmpty() ? button->objectName() : button->text();
        cuts.append({what.isEmpty() ? QString::fromLatin1(button->metaObject()->className()) : what,
                     QStringLiteral("(%1 of %2 px)").arg(button->width()).arg(button->sizeHint().width())});
    }
    return cuts;
}

class Catalogue {
public:
    // An empty `folder`: the pages are gone through, their cut buttons named, and no picture taken.
    explicit Catalogue(const QString& folder) : m_folder(folder), m_pictures(!folder.isEmpty()) {}

    void writeLoginPages(QSize size);
    void writeShell(const Account& account, QSize size);

    int written() const { return m_written; }
    const QStringList& problems() const { return m_problems; }

private:
    // Waits until the window is at rest; false, and a problem noted, when it does not come to rest.
    bool settle(TestEnv& env, QWidget* window, const QString& what);
    void shoot(TestEnv& env, QWidget* window, const QString& group, int number, const QString& label);
    // The size asked for: a window kept larger by its content is named after it all the same, so that
    // the catalogues of two versions pair their pictures (the comparison shows the size changed).
    QSize m_size;
    void closeDialogs(TestEnv& env, QWidget* window);
    void problem(const QString& text)
    {
        m_problems.append(text);
        out() << "problem: " << text << Qt::endl;
    }

    QDir m_folder;
    bool m_pictures;
    int m_written = 0;
    QStringList m_problems;
};

bool Catalogue::settle(TestEnv& env, QWidget* window, const QString& what)
{
    QElapsedTimer clock;
    clock.start();
    int calm = 0;
    while (calm < kCalmLooks) {
        if (clock.elapsed() > kRestTimeoutMs) {
            problem(what +
                    QStringLiteral(": still busy after %1 s, taken as it is").arg(kRestTimeoutMs / 1000));
            return false;
        }
        QTest::qWait(kLookEveryMs);
        calm = atRest(env, window) ? calm + 1 : 0;
    }
    PageDriver::settle();
    return true;
}

void Catalogue::shoot(TestEnv& env, QWidget* window, const QString& group, int number, const QString& label)
{
    const QString page = QStringLiteral("%1-%2-%3-%4x%5")
                             .arg(group)
                             .arg(number, 2, 10, QLatin1Char('0'))
                             .arg(slugOf(label))
                             .arg(m_size.width())
                             .arg(m_size.height());
    const QString name = m_pictures ? page + QStringLiteral(".png") : page;
    settle(env, window, name);
    if (m_pictures) {
        const QImage picture = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        if (!picture.save(m_folder.filePath(name), "PNG")) {
            problem(name + QStringLiteral(": could not be written"));
            return;
        }
        ++m_written;
    }
    out() << name;
    if (window->size() != m_size)
        out() << " (the window keeps " << window->width() << 'x' << window->height() << ')';
    out() << Qt::endl;
    // A control the user must press and cannot see whole is named under its picture.
    for (const Cut& cut : cutButtons(window)) {
        out() << "  cut: " << cut.button << ' ' << cut.widths << Qt::endl;
        if (!m_pictures)
            problem(page + QStringLiteral(": cut: ") + cut.button + QLatin1Char(' ') + cut.widths);
    }
}

void Catalogue::closeDialogs(TestEnv& env, QWidget* window)
{
    const QList<core::ui::OverlayDialog*> dialogs = core::ui::OverlayDialog::openDialogs(window);
    for (auto it = dialogs.rbegin(); it != dialogs.rend(); ++it)
        (*it)->finish();
    settle(env, window, QStringLiteral("closing a dialog"));
}

// The login page, and the sign-up and password-recovery pages it opens.
void Catalogue::writeLoginPages(QSize size)
{
    m_size = size;
    restartRandomBytes();
    TestEnv env(true);
    PageDriver driver(std::make_unique<app::MainWindow>(new accounts::ConnexionPage), size);
    QWidget* window = driver.window();
    const QString group = QStringLiteral("login");
    shoot(env, window, group, 1, QStringLiteral("Connexion"));

    const struct {
        int number;
        QString button;
        QString label;
    } opened[] = {
        {2, QStringLiteral("signupButton"), QStringLiteral("Inscription")},
        {3, QStringLiteral("forgotButton"), QStringLiteral("Mot de passe oublié")},
    };
    for (const auto& page : opened) {
        auto* button = driver.top()->findChild<QAbstractButton*>(page.button);
        if (!button) {
            problem(QStringLiteral("login: no button %1").arg(page.button));
            continue;
        }
        QWidget* login = driver.top();
        button->click();
        if (driver.top() == login) {
            problem(QStringLiteral("login: %1 opened no page").arg(page.button));
            continue;
        }
        shoot(env, window, group, page.number, page.label);
        driver.navigator()->pop();
        settle(env, window, QStringLiteral("back to the login"));
    }
}

// Logs in as the shell's demo administrator, then shows every page of its menu and of its treasury
// in turn, and the shell's treasury and logout dialogs.
void Catalogue::writeShell(const Account& account, QSize size)
{
    m_size = size;
    restartRandomBytes();
    TestEnv env(true);
    core::app().shellForAdminType = app::shellForAdminType;
    // A logout confirmed by mistake must not end the catalogue.
    core::app().exitProcess = [](int) {};
    PageDriver driver(std::make_unique<app::MainWindow>(new accounts::ConnexionPage), size);
    QWidget* window = driver.window();
    const QString& group = account.shell;

    settle(env, window, group + QStringLiteral(": login"));
    auto* login = driver.find<core::ui::FilledTextField>(QStringLiteral("identifiantField"));
    auto* password = driver.find<core::ui::FilledTextField>(QStringLiteral("motDePasseField"));
    auto* submit = driver.find<QAbstractButton>(QStringLiteral("loginButton"));
    if (!login || !password || !submit) {
        problem(group + QStringLiteral(": the login form was not found"));
        return;
    }
    login->edit()->setText(account.login);
    password->edit()->setText(account.password);
    submit->click();
    const auto shellOnTop = [&] { return qobject_cast<shells::ShellFrame*>(driver.top()); };
    if (!QTest::qWaitFor([&] { return shellOnTop() && shellOnTop()->isReady(); }, kLoginTimeoutMs)) {
        problem(group + QStringLiteral(": the login did not open the shell"));
        return;
    }
    QPointer<shells::ShellFrame> shell = shellOnTop();
    settle(env, window, group + QStringLiteral(": the shell's first page"));

    QList<shells::DashboardMenuEntry*> menu;
    for (auto* entry : driver.findAll<shells::DashboardMenuEntry>())
        if (entry->objectName().startsWith(QStringLiteral("menuEntry")) && entry->pageIndex() >= 0)
            menu.append(entry);
    std::sort(menu.begin(), menu.end(),
              [](const auto* a, const auto* b) { return a->pageIndex() < b->pageIndex(); });
    for (auto* entry : menu) {
        entry->click();
        shoot(env, window, group, entry->pageIndex(), entry->text());
    }

    if (auto* treasury = driver.find<shells::DashboardMenuEntry>(QStringLiteral("menuTresorerie"))) {
        treasury->click();
        QList<QPair<int, QString>> pages;
        for (auto* entry : driver.findAll<shells::DashboardMenuEntry>())
            if (entry->objectName().startsWith(QStringLiteral("treasuryEntry")))
                pages.append({entry->pageIndex(), entry->text()});
        std::sort(pages.begin(), pages.end());
        shoot(env, window, group, kTreasuryNumber, QStringLiteral("Trésorerie"));
        closeDialogs(env, window);
        for (const auto& [index, label] : pages) {
            treasury->click();
            PageDriver::settle();
            auto* entry =
                driver.find<shells::DashboardMenuEntry>(QStringLiteral("treasuryEntry%1").arg(index));
            if (!entry) {
                problem(QStringLiteral("%1: no treasury entry %2").arg(group).arg(index));
                closeDialogs(env, window);
                continue;
            }
            entry->click();
            // A page of the treasury may open in a dialog of its own: it is taken with it.
            shoot(env, window, group, index, label);
            closeDialogs(env, window);
        }
    }

    if (auto* logout = driver.find<QAbstractButton>(QStringLiteral("appBarLogout"))) {
        logout->click();
        shoot(env, window, group, kLogoutNumber, QStringLiteral("Déconnexion"));
        closeDialogs(env, window);
    }
    if (!shell || driver.top() != shell)
        problem(group + QStringLiteral(": the shell did not stay on top"));
}

// Goes through the pages of the groups wanted (none: all) at each size, the way the catalogue does.
void run(Catalogue& catalogue, const QList<QSize>& sizes, const QStringList& groups)
{
    const auto wanted = [&](const QString& group) { return groups.isEmpty() || groups.contains(group); };
    const core::ScopedRequestTimeout patientRequests(kPatientRequestMs);
    const core::ui::ScopedInterval patientBalance(core::ui::Interval::BalanceTimeout, kPatientRequestMs);
    for (const QSize size : sizes) {
        if (wanted(QStringLiteral("login")))
            catalogue.writeLoginPages(size);
        for (const Account& account : kAccounts)
            if (wanted(account.shell))
                catalogue.writeShell(account, size);
    }
}

// Lists the problems met; 1 when there was one.
int report(const Catalogue& catalogue)
{
    if (catalogue.problems().isEmpty())
        return 0;
    out() << catalogue.problems().size() << " problems:" << Qt::endl;
    for (const QString& text : catalogue.problems())
        out() << "  " << text << Qt::endl;
    return 1;
}

} // namespace

int writeCatalogue(const QString& folder, const QStringList& groups)
{
    QDir dir(folder);
    if (!dir.mkpath(QStringLiteral("."))) {
        out() << "cannot make the folder " << folder << Qt::endl;
        return 2;
    }
    if (!dir.entryList({QStringLiteral("*.png")}, QDir::Files).isEmpty()) {
        out() << folder << " already holds pictures: give an empty or new folder" << Qt::endl;
        return 2;
    }
    Catalogue catalogue(dir.absolutePath());
    run(catalogue, {std::begin(kWindowSizes), std::end(kWindowSizes)}, groups);
    out() << catalogue.written() << " pictures in " << dir.absolutePath() << Qt::endl;
    return report(catalogue);
}

int checkWholePages(const QList<QSize>& sizes, const QStringList& groups)
{
    Catalogue catalogue{QString()};
    run(catalogue, sizes, groups);
    if (catalogue.problems().isEmpty())
        out() << "every button is whole" << Qt::endl;
    return report(catalogue);
}

} // namespace catalogue
