#include "catalogue/Capture.h"

#include "catalogue/CardLists.h"
#include "catalogue/ChoiceLists.h"
#include "catalogue/FieldJudges.h"
#include "catalogue/FixedRandom.h"
#include "catalogue/FloatingClear.h"
#include "catalogue/KeyboardWalk.h"
#include "catalogue/LongWords.h"
#include "catalogue/Reach.h"
#include "catalogue/RowActions.h"
#include "catalogue/RowLists.h"
#include "catalogue/SnackbarShots.h"
#include "catalogue/SystemBoxes.h"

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
#include "support/Seams.h"
#include "support/TestEnv.h"

#include <QAbstractAnimation>
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QTextStream>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <functional>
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

bool noAnimationRunning(QWidget* window)
{
    for (auto* animation : window->findChildren<QAbstractAnimation*>())
        if (animation->state() == QAbstractAnimation::Running)
            return false;
    return true;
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
    if (!noAnimationRunning(window))
        return false;
    if (auto* snackbars = window->findChild<core::ui::SnackbarHost*>())
        if (snackbars->isShowing() || snackbars->queued() > 0)
            return false;
    return true;
}

// A control shown but not whole, or covered by another: what it is ("cut" or "covered"), its name,
// and what hides it.
struct Fault {
    QString kind;
    QString control;
    QString detail;
};

// The name a fault gives a control: its text, or its object name, or its class.
QString controlName(const QWidget* control)
{
    QString name;
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        name = button->text();
    if (name.isEmpty())
        name = control->objectName();
    if (name.isEmpty())
        name = control->accessibleName();
    return name.isEmpty() ? QString::fromLatin1(control->metaObject()->className()) : name.simplified();
}

// The object names of the widgets that hold `widget`, the nearest first (three at most), to find it by.
QString namedHolders(const QWidget* widget)
{
    QStringList names;
    for (const QWidget* at = widget->parentWidget(); at && names.size() < 3; at = at->parentWidget())
        if (!at->objectName().isEmpty() && !at->objectName().startsWith(QLatin1String("qt_")))
            names.append(at->objectName());
    return names.isEmpty() ? QStringLiteral("?") : names.join(QStringLiteral(" < "));
}

// The controls of `root` (the window, or the dialog on top of it) a person cannot see whole or
// cannot reach: a button narrower than its label, a control cut by what holds it or by the window
// where no scrolling brings it whole into view, a control another one or a floating widget covers,
// a button a screen reader cannot name, and a row action out of the keyboard's reach.
QList<Fault> faultsIn(const QWidget* root)
{
    QList<Fault> faults;
    for (const QWidget* control : root->findChildren<QWidget*>()) {
        if (!control->isVisible() || !isControl(control) || isPartOfControl(control))
            continue;
        const auto* button = qobject_cast<const QAbstractButton*>(control);
        // A menu entry narrower than its label ends it with "…" on its one line.
        const bool elides = qobject_cast<const shells::DashboardMenuEntry*>(control);
        if (button && !elides && button->width() < button->sizeHint().width()) {
            faults.append(
                {QStringLiteral("cut"), controlName(control),
                 QStringLiteral("(%1 of %2 px)").arg(button->width()).arg(button->sizeHint().width())});
            continue;
        }
        if (const QWidget* holder = cutBy(control))
            faults.append({QStringLiteral("cut"), controlName(control),
                           describeWidget(control) + QStringLiteral(" by ") + describeWidget(holder)});
    }
    QList<const QWidget*> named;
    for (const CoveredControl& covered : coveredControls(root)) {
        faults.append(
            {QStringLiteral("covered"), controlName(covered.control),
             describeWidget(covered.control) + QStringLiteral(" under ") + describeWidget(covered.over)});
        named.append(covered.control);
    }
    // A floating button over the part of a control that shows, where the control's view cannot
    // scroll on to bring it clear (the last row of a list under the floating "+").
    for (const UnderFloating& under : controlsUnderFloating(root, floatingOver(root)))
        if (!named.contains(under.control))
            faults.append(
                {QStringLiteral("covered"), controlName(under.control),
                 describeWidget(under.control) + QStringLiteral(" under ") + describeWidget(under.over)});
    // A text cut where nothing says so: no "…" at its end, a line lost, a word cut mid-letter.
    for (const CutText& text : textsCutWithoutEllipsis(root))
        faults.append({QStringLiteral("cut text"),
                       text.label->objectName().isEmpty() ? text.label->text().simplified().left(40)
                                                          : text.label->objectName(),
                       describeWidget(text.label) + QLatin1Char(' ') + text.detail});
    // A dialog scrolls with the kit's slim bar, never a bare one with arrows at its ends.
    if (qobject_cast<const core::ui::OverlayDialog*>(root)) {
        for (const QScrollBar* bar : scrollBarsWithArrows(root))
            faults.append({QStringLiteral("bare scroll bar"), namedHolders(bar), describeWidget(bar)});
    }
    // A button a screen reader cannot name: an icon alone, with neither a text nor an accessible
    // name. The icons inside fields count too (a line edit's clear cross, a calendar that opens the
    // picker), though they are parts of their field for the checks above.
    for (const QAbstractButton* button : root->findChildren<QAbstractButton*>()) {
        if (!button->isVisible() || !button->text().trimmed().isEmpty() ||
            !button->accessibleName().trimmed().isEmpty())
            continue;
        faults.append({QStringLiteral("unnamed"), controlName(button),
                       describeWidget(button) + QStringLiteral(" in ") + namedHolders(button)});
    }
    // A row action that Tab passes by, or that is painted or answers the mouse alone (RowActions.h).
    for (const RowActionFault& fault : rowActionFaultsIn(root))
        faults.append({fault.kind, fault.control, fault.detail});
    return faults;
}

// The faults the pages still show, each on the pages whose name begins with `page` and of the control
// named `control`: the check of whole pages lets them by, and fails on any other and on one of these
// that has gone, so that the list only ever shrinks. One that shows at one size only names the size
// ("yulmaro-04-les-activites-addactivity-800x600", or "bn-08-…-snackbar-800x600" for the snackbar
// pictures, whose size comes after the snackbar's name): a run that goes through its group at that size can
// then tell that it has gone; one named without a size shows at every size, and any run through its
// group tells that it has gone.
struct KnownFault {
    const char* page;
    const char* kind;
    const char* control;
};
const QList<KnownFault> kKnownFaults{};

// Whether `page` is one a known fault names by `known`: the page's name begins with `known` less the
// window size `known` may hold, and the page is at that size.
bool isKnownPage(const QString& page, const QString& known)
{
    for (const QSize size : kWindowSizes) {
        const QString tag = QStringLiteral("-%1x%2").arg(size.width()).arg(size.height());
        if (known.endsWith(tag))
            return page.startsWith(known.chopped(tag.size())) && page.contains(tag);
    }
    return page.startsWith(known);
}

// The buttons of a page that open one of its forms, dialogs or confirmations, by their names: add,
// new, edit, delete, details, assign, and the floating add buttons.
const QRegularExpression
    kOpenerName(QStringLiteral("^(add|ajout|new|nouv|edit|modif|delete|suppr|details|assign)|Fab$"),
                QRegularExpression::CaseInsensitiveOption);

// What a failing list route answers while a page's failure view is taken.
const QByteArray kFailureReply = QByteArrayLiteral("Internal Server Error");

// What the stand-in answers a save it refuses while a form's refusal is taken: a refusal with the
// backend's words, which each page shows after its own.
const QByteArray kRefusalReply =
    QStringLiteral(
        R"({"success":false,"message":"Enregistrement refusé par le serveur : vérifiez les champs saisis puis réessayez."})")
        .toUtf8();

// Whether a route writes: those that list or look up data are read with a POST by some pages, and
// are served as before.
bool writesData(const QString& route)
{
    static const QRegularExpression reads(QStringLiteral("(^|/)(liste|lister|get|recherche)[^/]*$"),
                                          QRegularExpression::CaseInsensitiveOption);
    return !reads.match(route).hasMatch();
}

// Takes a scripted reply off `relativePath` by asking for it once, outside the pages' client.
void useUpScriptedReply(const QString& root, const QString& relativePath)
{
    QNetworkAccessManager network;
    std::unique_ptr<QNetworkReply> reply(network.get(QNetworkRequest(QUrl(root + relativePath))));
    if (!QTest::qWaitFor([&] { return reply->isFinished(); }, kPatientRequestMs))
        out() << "no reply from " << relativePath << Qt::endl;
}

class Catalogue {
public:
    // An empty `folder`: the pages are gone through, their faults named, and no picture taken.
    explicit Catalogue(const QString& folder) : m_folder(folder), m_pictures(!folder.isEmpty()) {}

    void writeLoginPages(QSize size);
    void writeShell(const Account& account, QSize size);
    // Names each known fault that no page showed, of those on the pages `walked` says were gone through.
    void reportGoneFaults(const std::function<bool(const QString& page)>& walked);

    int written() const { return m_written; }
    const QStringList& problems() const { return m_problems; }

private:
    // Waits until the window is at rest; false, and a problem noted, when it does not come to rest.
    // Snackbars that come on the way are let go at once when `dropSnackbars` (they would only be waited
    // out).
    bool settle(TestEnv& env, QWidget* window, const QString& what, bool dropSnackbars = false);
    // Takes what is in view and names its faults; then, unless `form` (a form or dialog that saves,
    // whose snackbars its refused save shows in their place), takes each sample snackbar over it.
    void shoot(TestEnv& env, QWidget* window, const QString& group, int number, const QString& label,
               const QWidget* form = nullptr);
    // Names the faults of `page` but those known to remain.
    void reportFaults(const QString& page, const QList<Fault>& faults);
    // Shows each sample snackbar over what is in view, takes it, and names each control under it.
    void shootSnackbars(QWidget* window, const QString& page);
    // Without pictures: fills and saves `form` by keyboard alone (KeyboardWalk.h), and names what failed.
    void walkByKeyboard(TestEnv& env, QWidget* window, QWidget* form, QWidget* openedOn, const QString& group,
                        int number, const QString& label);
    // Takes the snackbar `host` shows, named "snackbar-`name`" beside `page`, and names each control
    // under it.
    void shootSnackbar(QWidget* window, core::ui::SnackbarHost* host, const QString& page,
                       const QString& name);
    // Fills `form` by keyboard alone and saves it while the stand-in refuses every write, then takes
    // the snackbar that tells of the refusal with the form's own words. False when the form showed
    // no snackbar of it.
    bool shootRefusal(TestEnv& env, QWidget* window, QWidget* form, const QString& group, int number,
                      const QString& label);
    // Opens in turn what the page on show opens (its forms, dialogs and confirmations, by the first
    // button, or action of a button's menu, of each name kOpenerName matches), takes each and closes
    // it; then takes the page's failure view. `scope` holds the page.
    void shootWhatItOpens(TestEnv& env, PageDriver& driver, QWidget* scope, const QString& group, int number,
                          const QString& label);
    // Opens in turn the pickers `form` opens from its fields (a date, a time, a youth: a read-only
    // field that opens a dialog when pressed), takes each and closes it.
    void shootPickers(TestEnv& env, QWidget* window, QWidget* form, const QString& group, int number,
                      const QString& label);
    // Without pictures: drives the choice lists of `scope` by the keys, looks at each of its fields
    // focused and selected, and opens each box of the system's own it opens, held open, pressing what
    // lies under (ChoiceLists.h, FieldJudges.h, SystemBoxes.h); names what failed.
    void judgeChoicesAndBoxes(TestEnv& env, QWidget* window, QWidget* scope, const QString& page);
    // Loads the page again with a long unbroken word in every text of its rows (LongWords.h), takes
    // it, and names each card an action or a text of which that word put out of its card or window.
    void shootLongWords(TestEnv& env, QWidget* window, QWidget* scope, const QString& group, int number,
                        const QString& label);
    // Has the page's list route fail and takes its failure view, then loads the page again.
    void shootFailure(TestEnv& env, QWidget* window, QWidget* scope, const QString& group, int number,
                      const QString& label);
    // "yulmaro-05-groupes-800x600": the name of a page at the size asked for.
    QString pageName(const QString& group, int number, const QString& label) const;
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
    QSet<int> m_knownFaultsSeen;
};

void Catalogue::reportGoneFaults(const std::function<bool(const QString& page)>& walked)
{
    for (int i = 0; i < int(kKnownFaults.size()); ++i)
        if (!m_knownFaultsSeen.contains(i) && walked(QString::fromUtf8(kKnownFaults[i].page)))
            problem(QStringLiteral("%1*: %2 %3 is gone: take it off the known faults")
                        .arg(QString::fromUtf8(kKnownFaults[i].page), QString::fromUtf8(kKnownFaults[i].kind),
                             QString::fromUtf8(kKnownFaults[i].control)));
    for (const QString& gone : goneKeyboardFaults(walked))
        problem(gone);
}

// Lets go every snackbar shown or waiting in the window, the forms' own included.
void dropAllSnackbars(QWidget* window)
{
    for (auto* host : window->findChildren<core::ui::SnackbarHost*>())
        for (int left = host->queued() + 1; left > 0 && host->isShowing(); --left)
            host->hideCurrent();
}

bool Catalogue::settle(TestEnv& env, QWidget* window, const QString& what, bool dropSnackbars)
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
        if (dropSnackbars)
            dropAllSnackbars(window);
        calm = atRest(env, window) ? calm + 1 : 0;
    }
    PageDriver::settle();
    return true;
}

QString Catalogue::pageName(const QString& group, int number, const QString& label) const
{
    return QStringLiteral("%1-%2-%3-%4x%5")
        .arg(group)
        .arg(number, 2, 10, QLatin1Char('0'))
        .arg(slugOf(label))
        .arg(m_size.width())
        .arg(m_size.height());
}

void Catalogue::shoot(TestEnv& env, QWidget* window, const QString& group, int number, const QString& label,
                      const QWidget* form)
{
    const QString page = pageName(group, number, label);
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
    // A control the user cannot see whole or reach is named under its picture; in the dialog on top,
    // when one is open (the barrier keeps the page behind it out of reach).
    const QList<core::ui::OverlayDialog*> dialogs = core::ui::OverlayDialog::openDialogs(window);
    QWidget* root = dialogs.isEmpty() ? window : static_cast<QWidget*>(dialogs.last());
    reportFaults(page, faultsIn(root));
    // What a screen reader meets: a name for each stop of the focus and each row's actions, and
    // nothing under the form or box on top that answers it.
    if (!m_pictures) {
        QList<Fault> reader;
        for (const ReachFault& fault : screenReaderFaultsIn(root))
            reader.append({fault.kind, fault.control, fault.detail});
        for (const ReachFault& fault : unnamedAlongTab(root))
            if (std::none_of(reader.cbegin(), reader.cend(), [&fault](const Fault& seen) {
                    return seen.kind == fault.kind && seen.control == fault.control;
                }))
                reader.append({fault.kind, fault.control, fault.detail});
        for (const ReachFault& fault : reachedUnderTheTop(window))
            reader.append({fault.kind, fault.control, fault.detail});
        reportFaults(page, reader);
    }
    if (!form)
        shootSnackbars(window, page);
    // Without pictures, Tab goes through the rows of its tables and card lists (the focus is put back
    // after).
    if (!m_pictures) {
        QList<Fault> tabFaults;
        for (const KeyboardFault& fault : walkTablesByKeyboard(root))
            tabFaults.append({fault.kind, fault.control, fault.detail});
        for (const KeyboardFault& fault : walkCardListsByKeyboard(root))
            tabFaults.append({fault.kind, fault.control, fault.detail});
        for (const KeyboardFault& fault : walkRowListsByKeyboard(root))
            tabFaults.append({fault.kind, fault.control, fault.detail});
        reportFaults(page, tabFaults);
        // Nor may a floating button lie over a control Tab reaches, wherever the page scrolls.
        QList<Fault> floatingFaults;
        for (const FloatingFault& fault : controlsUnderFloatingButtons(root))
            floatingFaults.append({fault.kind, fault.control, fault.detail});
        reportFaults(page, floatingFaults);
    }
}

void Catalogue::reportFaults(const QString& page, const QList<Fault>& faults)
{
    for (const Fault& fault : faults) {
        out() << "  " << fault.kind << ": " << fault.control << ' ' << fault.detail << Qt::endl;
        if (m_pictures)
            continue;
        const auto known = std::find_if(kKnownFaults.begin(), kKnownFaults.end(), [&](const KnownFault& k) {
            return isKnownPage(page, QString::fromUtf8(k.page)) && fault.kind == QString::fromUtf8(k.kind) &&
                   fault.control == QString::fromUtf8(k.control);
        });
        if (known == kKnownFaults.end())
            problem(page + QStringLiteral(": ") + fault.kind + QStringLiteral(": ") + fault.control +
                    QLatin1Char(' ') + fault.detail);
        else
            m_knownFaultsSeen.insert(int(known - kKnownFaults.begin()));
    }
}

void Catalogue::shootSnackbars(QWidget* window, const QString& page)
{
    for (const SnackbarSample& sample : snackbarSamples()) {
        core::ui::SnackbarHost* host = showInView(window, sample.snackbar);
        if (!host)
            return;
        shootSnackbar(window, host, page, sample.name);
        host->hideCurrent();
        PageDriver::settle();
    }
}

void Catalogue::shootSnackbar(QWidget* window, core::ui::SnackbarHost* host, const QString& page,
                              const QString& name)
{
    // The page makes room for it, if it must, and lays itself out again.
    PageDriver::settle();
    PageDriver::settle();
    const qsizetype size = page.lastIndexOf(QLatin1Char('-'));
    const QString shot = page.left(size) + QStringLiteral("-snackbar-") + name + page.mid(size);
    if (m_pictures) {
        const QImage picture = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        if (picture.save(m_folder.filePath(shot + QStringLiteral(".png")), "PNG"))
            ++m_written;
        else
            problem(shot + QStringLiteral(": could not be written"));
    }
    out() << shot << Qt::endl;
    QList<Fault> faults;
    // Named as a known fault by what it is, not by where it stands.
    QStringList named = controlsUnderSnackbar(window, host);
    for (const QString& control : named) {
        const qsizetype where = control.lastIndexOf(QStringLiteral(" ["));
        faults.append({QStringLiteral("under the snackbar"), control.left(where), control.mid(where + 1)});
    }
    // Every snackbar shown, the window's and a form's own, and every floating button (risen above
    // a snackbar, it may stand over a row), over the part of a control that shows.
    const QList<core::ui::OverlayDialog*> dialogs = core::ui::OverlayDialog::openDialogs(window);
    const QWidget* root = dialogs.isEmpty() ? window : static_cast<QWidget*>(dialogs.last());
    for (const UnderFloating& under : controlsUnderFloating(root, floatingOver(root))) {
        const QString control = describeWidget(under.control);
        if (named.contains(control))
            continue;
        named.append(control);
        const qsizetype where = control.lastIndexOf(QStringLiteral(" ["));
        const bool snackbar = qobject_cast<const core::ui::SnackbarHost*>(under.over);
        faults.append({snackbar ? QStringLiteral("under the snackbar") : QStringLiteral("covered"),
                       control.left(where),
                       control.mid(where + 1) + QStringLiteral(" under ") + describeWidget(under.over)});
    }
    // Its words show whole, or end with "…".
    for (const CutText& text : textsCutWithoutEllipsis(host))
        faults.append({QStringLiteral("cut text"), text.label->text().simplified().left(40),
                       describeWidget(text.label) + QLatin1Char(' ') + text.detail});
    reportFaults(shot, faults);
}

bool Catalogue::shootRefusal(TestEnv& env, QWidget* window, QWidget* form, const QString& group, int number,
                             const QString& label)
{
    const QString page = pageName(group, number, label);
    const QPointer<QWidget> held(form);
    settle(env, window, page, true);
    // The refusal stays up however long the walk and the look take on a busy machine.
    const core::ui::SnackbarHost::ScopedHeldTime heldTime;
    env.server().answerEveryWrite(standin::ScriptedReply::respond(200, kRefusalReply), writesData);
    walkFormByKeyboard(env, window, form, QApplication::focusWidget(), kRefusalReply);
    env.server().answerEveryWrite(std::nullopt);
    // The save was pressed a moment ago: its press, and the snackbar coming in, still move. The
    // picture waits for them, or it would depend on the machine's speed.
    QElapsedTimer clock;
    clock.start();
    for (int calm = 0; calm < kCalmLooks && clock.elapsed() < kRestTimeoutMs;) {
        QTest::qWait(kLookEveryMs);
        calm = noAnimationRunning(window) ? calm + 1 : 0;
    }
    core::ui::SnackbarHost* shown = nullptr;
    for (auto* host : window->findChildren<core::ui::SnackbarHost*>())
        if (host->isShowing() && host->isVisible())
            shown = host;
    if (shown) {
        out() << "  refused: " << shown->currentMessage() << Qt::endl;
        shootSnackbar(window, shown, page, QStringLiteral("refus"));
    }
    // The keyboard brought the save button into view before it was pressed: after the refusal,
    // and whatever the form laid out again for it, the control with the focus shows whole.
    PageDriver::settle();
    if (QWidget* focus = QApplication::focusWidget(); focus && held && held->isAncestorOf(focus)) {
        const QRect whole(focus->mapTo(focus->window(), QPoint(0, 0)), focus->size());
        const QRect seen = shownRect(focus);
        if (seen != whole)
            reportFaults(
                page + QStringLiteral(" refused"),
                {Fault{QStringLiteral("focus out of view"), controlName(focus),
                       describeWidget(focus) + QStringLiteral(" shows %1x%2 of it after the refused save")
                                                   .arg(seen.isEmpty() ? 0 : seen.width())
                                                   .arg(seen.isEmpty() ? 0 : seen.height())}});
    }
    dropAllSnackbars(window);
    settle(env, window, page + QStringLiteral(" refused"), true);
    return shown;
}

void Catalogue::closeDialogs(TestEnv& env, QWidget* window)
{
    const QList<core::ui::OverlayDialog*> dialogs = core::ui::OverlayDialog::openDialogs(window);
    for (auto it = dialogs.rbegin(); it != dialogs.rend(); ++it)
        (*it)->finish();
    settle(env, window, QStringLiteral("closing a dialog"));
}

void Catalogue::shootWhatItOpens(TestEnv& env, PageDriver& driver, QWidget* scope, const QString& group,
                                 int number, const QString& label)
{
    QWidget* window = driver.window();
    QPointer<QWidget> held(scope);
    judgeChoicesAndBoxes(env, window, scope, pageName(group, number, label));
    if (!held)
        return;
    const auto firstNamed = [&](const QString& name) -> QAbstractButton* {
        for (auto* button : held->findChildren<QAbstractButton*>(name))
            if (button->isVisible() && button->isEnabled())
                return button;
        return nullptr;
    };
    // An action of the menu a row's button pops up (its "more" button): modify and delete are
    // often reached there alone.
    const auto firstNamedAction = [&](const QString& name) -> QAction* {
        for (auto* button : held->findChildren<QToolButton*>())
            if (button->isVisible() && button->isEnabled() && button->menu())
                for (QAction* action : button->menu()->actions())
                    if (action->objectName() == name && action->isVisible() && action->isEnabled())
                        return action;
        return nullptr;
    };
    QStringList names;
    for (auto* button : scope->findChildren<QAbstractButton*>()) {
        const QString name = button->objectName();
        if (button->isVisible() && button->isEnabled() && kOpenerName.match(name).hasMatch() &&
            !names.contains(name))
            names.append(name);
    }
    for (auto* button : scope->findChildren<QToolButton*>()) {
        if (!button->isVisible() || !button->isEnabled() || !button->menu())
            continue;
        for (const QAction* action : button->menu()->actions()) {
            const QString name = action->objectName();
            if (action->isVisible() && action->isEnabled() && kOpenerName.match(name).hasMatch() &&
                !names.contains(name))
                names.append(name);
        }
    }
    // Opens the first button or menu action named `name`: what it pushed or the dialog it opened, or
    // null.
    const auto open = [&](const QString& name, QWidget*& pageBefore, qsizetype& dialogsBefore) -> QWidget* {
        // The page may have drawn its rows again since: its button is looked for anew.
        QAbstractButton* button = held ? firstNamed(name) : nullptr;
        QAction* action = held && !button ? firstNamedAction(name) : nullptr;
        if (!button && !action)
            return nullptr;
        dialogsBefore = core::ui::OverlayDialog::openDialogs(window).size();
        pageBefore = driver.top();
        // As by the keys: the button has the focus as it opens what it opens.
        if (button) {
            button->setFocus(Qt::TabFocusReason);
            button->click();
        } else {
            action->trigger();
        }
        PageDriver::settle();
        if (driver.top() != pageBefore)
            return driver.top();
        const QList<core::ui::OverlayDialog*> dialogs = core::ui::OverlayDialog::openDialogs(window);
        return dialogs.size() > dialogsBefore ? dialogs.last() : nullptr;
    };
    // Closes what `open` opened.
    const auto close = [&](const QString& name, QWidget* pageBefore, qsizetype dialogsBefore) {
        const QList<core::ui::OverlayDialog*> dialogs = core::ui::OverlayDialog::openDialogs(window);
        for (qsizetype i = dialogs.size() - 1; i >= dialogsBefore; --i)
            dialogs.at(i)->finish();
        while (driver.top() != pageBefore && driver.navigator()->depth() > 1)
            driver.navigator()->pop();
        settle(env, window, QStringLiteral("back from ") + name, true);
    };
    for (const QString& name : names) {
        const QString what = label + QLatin1Char(' ') + name;
        QWidget* pageBefore = nullptr;
        qsizetype dialogsBefore = 0;
        QPointer<QWidget> form = open(name, pageBefore, dialogsBefore);
        if (!form) {
            out() << "  " << name << " opens nothing" << Qt::endl;
            dropAllSnackbars(window);
            continue;
        }
        settle(env, window, what, true);
        // Where the form put the focus as it opened, before the pictures move it.
        const QPointer<QWidget> openedOn = QApplication::focusWidget();
        shoot(env, window, group, number, what, form);
        if (form)
            judgeChoicesAndBoxes(env, window, form, pageName(group, number, what));
        if (form)
            shootPickers(env, window, form, group, number, what);
        // Filled and saved by keyboard alone, as the backend takes it.
        if (form && !m_pictures)
            walkByKeyboard(env, window, form, openedOn, group, number, what);
        close(name, pageBefore, dialogsBefore);
        // Opened again, filled and saved while the backend refuses: the snackbars are judged with the
        // words of its refusal, and under the samples when it shows none.
        form = open(name, pageBefore, dialogsBefore);
        if (!form)
            continue;
        if (!shootRefusal(env, window, form, group, number, what)) {
            const QString page = pageName(group, number, what);
            settle(env, window, page, true);
            shootSnackbars(window, page);
        }
        close(name, pageBefore, dialogsBefore);
    }
    if (held)
        shootLongWords(env, window, held, group, number, label);
    if (held)
        shootFailure(env, window, held, group, number, label);
}

void Catalogue::shootPickers(TestEnv& env, QWidget* window, QWidget* form, const QString& group, int number,
                             const QString& label)
{
    QPointer<QWidget> held(form);
    QList<QPointer<QLineEdit>> fields;
    for (auto* field : form->findChildren<QLineEdit*>())
        if (field->isVisible() && field->isEnabled() && field->isReadOnly())
            fields.append(field);
    for (const QPointer<QLineEdit>& field : fields) {
        if (!held || !field || !field->isVisible())
            continue;
        QString name = field->objectName();
        for (const QWidget* holder = field->parentWidget(); name.isEmpty() && holder && holder != form;
             holder = holder->parentWidget())
            name = holder->objectName();
        const qsizetype dialogsBefore = core::ui::OverlayDialog::openDialogs(window).size();
        QTest::mouseClick(field, Qt::LeftButton, {}, field->rect().center());
        PageDriver::settle();
        const QList<core::ui::OverlayDialog*> opened = core::ui::OverlayDialog::openDialogs(window);
        if (opened.size() == dialogsBefore) {
            dropAllSnackbars(window);
            continue;
        }
        const QString what = label + QLatin1Char(' ') + name;
        settle(env, window, what, true);
        shoot(env, window, group, number, what);
        const QList<core::ui::OverlayDialog*> dialogs = core::ui::OverlayDialog::openDialogs(window);
        for (qsizetype i = dialogs.size() - 1; i >= dialogsBefore; --i)
            dialogs.at(i)->finish();
        settle(env, window, QStringLiteral("back from ") + what, true);
    }
}

void Catalogue::walkByKeyboard(TestEnv& env, QWidget* window, QWidget* form, QWidget* openedOn,
                               const QString& group, int number, const QString& label)
{
    const QString page = pageName(group, number, label) + QStringLiteral(" keyboard");
    settle(env, window, page, true);
    for (const KeyboardFault& fault : walkFormByKeyboard(env, window, form, openedOn)) {
        out() << "  " << page << ": " << fault.kind << ": " << fault.control << ' ' << fault.detail
              << Qt::endl;
        if (!isKnownKeyboardFault(page, fault))
            problem(page + QStringLiteral(": ") + fault.kind + QStringLiteral(": ") + fault.control +
                    QLatin1Char(' ') + fault.detail);
    }
    settle(env, window, page + QStringLiteral(" walked"), true);
}

void Catalogue::judgeChoicesAndBoxes(TestEnv& env, QWidget* window, QWidget* scope, const QString& page)
{
    if (m_pictures)
        return;
    const QPointer<QWidget> held(scope);
    QList<Fault> faults;
    for (const KeyboardFault& fault : judgeChoiceLists(scope))
        faults.append({fault.kind, fault.control, fault.detail});
    if (held)
        for (const KeyboardFault& fault : judgeFields(held))
            faults.append({fault.kind, fault.control, fault.detail});
    if (held)
        for (const ReachFault& fault : reachedUnderSystemBoxes(env, window, scope))
            faults.append({fault.kind, fault.control, fault.detail});
    reportFaults(page, faults);
    settle(env, window, page + QStringLiteral(" judged"), true);
}

// Uses up the scripted reply of each of `routes` that no request since the last clearing reached.
void useUpUnreached(TestEnv& env, const QStringList& routes)
{
    const QString root = QUrl(env.server().rootUrl()).path();
    QStringList reached;
    for (const standin::RecordedRequest& request : env.server().requests())
        reached.append(request.path.mid(root.size()));
    for (const QString& route : routes)
        if (!reached.contains(route))
            useUpScriptedReply(env.server().rootUrl(), route);
}

// The load view shown in `scope`, or null.
core::ui::LoadView* shownLoadView(QWidget* scope)
{
    for (auto* found : scope->findChildren<core::ui::LoadView*>())
        if (found->isVisible())
            return found;
    return nullptr;
}

void Catalogue::shootLongWords(TestEnv& env, QWidget* window, QWidget* scope, const QString& group,
                               int number, const QString& label)
{
    QPointer<core::ui::LoadView> held(shownLoadView(scope));
    if (!held)
        return;
    env.server().clearRequests();
    emit held->retryRequested();
    settle(env, window, label + QStringLiteral(" loaded again"), true);
    const QStringList routes = held ? scriptLongWords(env, env.server().requests()) : QStringList();
    if (routes.isEmpty())
        return;
    env.server().clearRequests();
    emit held->retryRequested();
    const QString page = pageName(group, number, label + QStringLiteral(" mots longs"));
    settle(env, window, page, true);
    if (m_pictures) {
        if (window->grab()
                .toImage()
                .convertToFormat(QImage::Format_RGB32)
                .save(m_folder.filePath(page + QStringLiteral(".png")), "PNG"))
            ++m_written;
        else
            problem(page + QStringLiteral(".png: could not be written"));
    }
    out() << page << Qt::endl;
    QList<Fault> faults;
    const QList<core::ui::OverlayDialog*> dialogs = core::ui::OverlayDialog::openDialogs(window);
    for (const LongWordFault& fault :
         longWordFaultsIn(dialogs.isEmpty() ? window : static_cast<QWidget*>(dialogs.last())))
        faults.append({fault.kind, fault.control, fault.detail});
    reportFaults(page, faults);
    // A route the load did not reach again keeps its long words for the next request: used up here.
    useUpUnreached(env, routes);
    if (held)
        emit held->retryRequested();
    settle(env, window, label + QStringLiteral(" loaded as it was"), true);
}

void Catalogue::shootFailure(TestEnv& env, QWidget* window, QWidget* scope, const QString& group, int number,
                             const QString& label)
{
    core::ui::LoadView* view = shownLoadView(scope);
    if (!view)
        return;
    // A load asked for again shows which routes the page reads.
    QPointer<core::ui::LoadView> held(view);
    env.server().clearRequests();
    emit view->retryRequested();
    settle(env, window, label + QStringLiteral(" loaded again"), true);
    QStringList routes;
    const QString root = QUrl(env.server().rootUrl()).path();
    for (const standin::RecordedRequest& request : env.server().requests()) {
        const QString route = request.path.mid(root.size());
        if (!routes.contains(route))
            routes.append(route);
    }
    if (!held || routes.isEmpty())
        return;
    for (const QString& route : routes)
        env.server().scriptNext(route, standin::ScriptedReply::respond(500, kFailureReply, "text/plain"));
    env.server().clearRequests();
    emit held->retryRequested();
    settle(env, window, label + QStringLiteral(" failing"), true);
    if (held && held->currentWidget() == held->failureView())
        shoot(env, window, group, number, label + QStringLiteral(" échec"));
    // A route the failing load did not reach keeps its failure for the next request: it is used up here.
    useUpUnreached(env, routes);
    if (held)
        emit held->retryRequested();
    settle(env, window, label + QStringLiteral(" loaded once more"), true);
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
    // A button that opens a form may also reach a picker or the printer: none opens a window of its
    // own (it would wait for a person).
    const ScopedImagePicker images;
    const ScopedFilePicker files;
    const ScopedCamera camera;
    const ScopedPrinter printer;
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
    // What a screen reader meets as the shell opens, before a page is chosen: where the focus is, and
    // every stop of Tab from there.
    if (!m_pictures) {
        QList<Fault> reader;
        for (const ReachFault& fault : screenReaderFaultsIn(window))
            if (fault.kind == QStringLiteral("unnamed focus"))
                reader.append({fault.kind, fault.control, fault.detail});
        for (const ReachFault& fault : unnamedAlongTab(window))
            if (std::none_of(reader.cbegin(), reader.cend(), [&fault](const Fault& seen) {
                    return seen.kind == fault.kind && seen.control == fault.control;
                }))
                reader.append({fault.kind, fault.control, fault.detail});
        reportFaults(pageName(group, 0, QStringLiteral("ouverture")), reader);
    }
    // The side menu opens at its top, its first entry whole in view.
    if (auto* menu = driver.find<QAbstractScrollArea>(QStringLiteral("drawerScroll"));
        menu && menu->verticalScrollBar()->value() != 0)
        problem(QStringLiteral("%1 %2x%3: the side menu opens scrolled by %4 px")
                    .arg(group)
                    .arg(size.width())
                    .arg(size.height())
                    .arg(menu->verticalScrollBar()->value()));

    QList<shells::DashboardMenuEntry*> menu;
    for (auto* entry : driver.findAll<shells::DashboardMenuEntry>())
        if (entry->objectName().startsWith(QStringLiteral("menuEntry")) && entry->pageIndex() >= 0)
            menu.append(entry);
    std::sort(menu.begin(), menu.end(),
              [](const auto* a, const auto* b) { return a->pageIndex() < b->pageIndex(); });
    for (auto* entry : menu) {
        entry->click();
        shoot(env, window, group, entry->pageIndex(), entry->text());
        if (shell)
            shootWhatItOpens(env, driver, shell->currentPage(), group, entry->pageIndex(), entry->text());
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
            const QList<core::ui::OverlayDialog*> dialogs = core::ui::OverlayDialog::openDialogs(window);
            if (!dialogs.isEmpty())
                shootWhatItOpens(env, driver, dialogs.last(), group, index, label);
            else if (shell)
                shootWhatItOpens(env, driver, shell->currentPage(), group, index, label);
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

QStringList groupNames()
{
    QStringList names{QStringLiteral("login")};
    for (const Account& account : kAccounts)
        names.append(account.shell);
    return names;
}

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
    // A known fault is looked for only where the run went through its group, at the size its page
    // names, or at any size when it names none: it then shows at every size.
    catalogue.reportGoneFaults([&](const QString& page) {
        if (!groups.isEmpty() && !groups.contains(page.section(QLatin1Char('-'), 0, 0)))
            return false;
        for (const QSize size : kWindowSizes)
            if (page.contains(QStringLiteral("-%1x%2").arg(size.width()).arg(size.height())))
                return sizes.contains(size);
        return true;
    });
    if (catalogue.problems().isEmpty())
        out() << "every button is whole" << Qt::endl;
    return report(catalogue);
}

} // namespace catalogue
