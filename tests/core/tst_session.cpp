/*
 * Checks what the session and settings files keep, who may read them, and which church a page is
 * given. Qt Test runs init(), one test slot and cleanup() for each row that the matching _data
 * slot supplies, so every row starts with a fresh ConfigSandbox. Tests write through SessionStore
 * or place files in the sandbox, then look at the result through SessionStore, AppSettings, raw
 * bytes or permission bits. The umask and core::app().session outlive the sandbox, so a test that
 * changes one puts it back before its checks, because a failed check returns from the slot at
 * once.
 */
#include "core/AppContext.h"
#include "core/session/AppSettings.h"
#include "core/session/ChurchName.h"
#include "core/session/SessionStore.h"
#include "support/ConfigSandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <sys/stat.h>

// Declared so that these types can travel through QVariant, which addColumn() and QFETCH use for
// the rows of a data table.
Q_DECLARE_METATYPE(core::SessionChurch)
Q_DECLARE_METATYPE(std::optional<QString>)

using core::AppSettings;
using core::SessionStore;

namespace {

// An absent or unreadable file gives the same empty array as an empty file; a caller that must
// tell them apart has to check existence itself.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The permission bits of a file or folder (0644, 0755...); -1 when there is none.
int modeOf(const QString& path)
{
    // The word struct is needed here: stat is also the name of the function called below.
    struct stat status {};
    // The mask drops the file type and keeps the permission bits: a regular file's 0100644 becomes
    // 0644. No mode can equal -1.
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 07777) : -1;
}

} // namespace

// Qt Test finds the tests through the private slots, so a new test must be declared there to run.
// A slot ending in _data is not a test itself: it fills the table for the slot it is named after.
class TestSession : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void absentIsNotEmpty();
    void valuesSurviveTheFile_data();
    void valuesSurviveTheFile();
    void clearRemovesEveryKey();
    void sessionThatCannotBeWritten();
    void sessionIsTheUsersAlone_data();
    void sessionIsTheUsersAlone();
    void folderIsTheUsersAloneWhateverTheUmask_data();
    void folderIsTheUsersAloneWhateverTheUmask();
    void filesAreClosedFromTheStart_data();
    void filesAreClosedFromTheStart();
    void sessionChurch_data();
    void sessionChurch();
    void sessionChurchReadFromTheStore_data();
    void sessionChurchReadFromTheStore();
    void sessionChurchWithoutAStore();

    void settingsDefaultsWithoutFile();
    void settingsFromFile_data();
    void settingsFromFile();
    void settingsWrittenByHelper();
    void settingsFileIsNeverWritten();

private:
    // Owned for one row only, so no file left by a row can be seen by the next.
    std::unique_ptr<ConfigSandbox> m_sandbox;
};

void TestSession::init()
{
    // The pointer is already empty here thanks to cleanup(). Assigning over a live sandbox would
    // build the new one before destroying the old.
    m_sandbox = std::make_unique<ConfigSandbox>();
}

void TestSession::cleanup()
{
    // Qt Test calls this after a failed row too, so the sandbox goes away whatever the outcome.
    m_sandbox.reset();
}

// A key never set gives nullopt, while a key set to an empty text gives a value that is empty.
// Callers can therefore tell "not stored" from "stored as nothing".
void TestSession::absentIsNotEmpty()
{
    SessionStore store;
    QCOMPARE(store.value(SessionStore::kNomEglise), std::nullopt);

    store.setValue(SessionStore::kNomEglise, QString());
    // Read through a second store, so the answer does not come from the object that did the
    // writing.
    const std::optional<QString> empty = SessionStore().value(SessionStore::kNomEglise);
    QVERIFY(empty.has_value());
    QVERIFY(empty->isEmpty());
    // Writing one key must not make another one appear.
    QCOMPARE(store.value(SessionStore::kTypeAdmin), std::nullopt);
    QVERIFY(fileBytes(m_sandbox->sessionFile()).contains("nom_eglise="));
}

// Each row holds a text that an INI file or a typed value could alter on the way; all must come
// back character for character.
void TestSession::valuesSurviveTheFile_data()
{
    QTest::addColumn<QString>("value");

    QTest::newRow("accents") << "Église Saint-Éloi de Lomé";
    // QSettings takes an unquoted comma for a list separator, which would split this into two
    // texts.
    QTest::newRow("comma") << "Église, Centre";
    // QSettings writes this very text for an invalid value; here it is plain text and must come
    // back as such.
    QTest::newRow("at sign") << "@Invalid()";
    QTest::newRow("blanks around") << "  espacé  ";
    // Separator, comment mark and section brackets, all inside one value.
    QTest::newRow("ini syntax") << "x=y;z [a] #b";
    // A backslash followed by the letter n, not a line feed; the next row has the real one.
    QTest::newRow("quotes and backslash") << "\"q\" \\n";
    QTest::newRow("new line") << "ligne\nsuivante";
    // Read as a number, this would come back as 42.
    QTest::newRow("digits") << "0042";
    QTest::newRow("true") << "true";
    // One character outside the basic plane: two UTF-16 units in a QString, four bytes in UTF-8.
    QTest::newRow("emoji") << "🎉";
}

void TestSession::valuesSurviveTheFile()
{
    QFETCH(QString, value);
    SessionStore().setValue(SessionStore::kIdAdmin, value);
    // Written through to disk at once: a second program instance sees it.
    QVERIFY(QFileInfo::exists(m_sandbox->sessionFile()));
    // The optional itself is compared, so a missing key is a plain failure and is never
    // dereferenced.
    QCOMPARE(SessionStore().value(SessionStore::kIdAdmin), std::optional<QString>(value));
}

void TestSession::clearRemovesEveryKey()
{
    SessionStore store;
    store.setValue(SessionStore::kNomEglise, QStringLiteral("Église"));
    store.setValue(SessionStore::kTypeAdmin, QStringLiteral("admin"));
    store.setValue(SessionStore::kIdAdmin, QStringLiteral("3"));
    store.clear();
    for (const QString& key : {SessionStore::kNomEglise, SessionStore::kTypeAdmin, SessionStore::kIdAdmin})
        QCOMPARE(SessionStore().value(key), std::nullopt);
    // Each stored key needs an "=" in the file, while a section heading has none, so this also
    // catches keys not listed above.
    QVERIFY(!fileBytes(m_sandbox->sessionFile()).contains("="));

    // The same store must remain usable after clear().
    store.setValue(SessionStore::kIdAdmin, QStringLiteral("4"));
    QCOMPARE(store.value(SessionStore::kIdAdmin), std::optional<QString>(QStringLiteral("4")));
}

// A value that cannot be kept is said to be lost, never taken for written.
void TestSession::sessionThatCannotBeWritten()
{
    SessionStore store;
    // A successful write comes first, so the refusal further down can only be due to the change of
    // path.
    QVERIFY(store.isWritable());
    QVERIFY(store.setValue(SessionStore::kNomEglise, QStringLiteral("Bethel")));
    // The file has to go first: mkpath() cannot make a folder where a regular file stands. A
    // folder in the way stops the write even for root, whom permission bits would not stop.
    QVERIFY(QFile::remove(m_sandbox->sessionFile()));
    QVERIFY(QDir().mkpath(m_sandbox->sessionFile())); // a folder where the file should be
    // The same store object is asked again, so its earlier answer must not have been remembered.
    QVERIFY(!store.isWritable());
    QVERIFY(!store.setValue(SessionStore::kTypeAdmin, QStringLiteral("ULMARO")));
    // The refused value must not linger in memory either, or the program would show something the
    // disk does not have.
    QCOMPARE(store.value(SessionStore::kTypeAdmin), std::nullopt);
    QVERIFY(SessionStore::notWritableText().contains(m_sandbox->sessionFile()));
}

void TestSession::sessionIsTheUsersAlone_data()
{
    QTest::addColumn<int>("folderBefore");  // -1: no folder yet
    QTest::addColumn<int>("sessionBefore"); // -1: no session file yet

    QTest::newRow("nothing yet") << -1 << -1;
    QTest::newRow("a folder open to all") << 0755 << -1;
    QTest::newRow("a folder and a session open to all") << 0755 << 0666;
    QTest::newRow("a session that others may read") << 0700 << 0644;
}

// The session names who is logged in, and the folder it shares with the settings file holds the
// access token: whenever the session is written, the folder and both files are the user's alone.
void TestSession::sessionIsTheUsersAlone()
{
    QFETCH(int, folderBefore);
    QFETCH(int, sessionBefore);
    const QString folder = QFileInfo(m_sandbox->sessionFile()).absolutePath();
    // The settings file is written before chmod, which needs the file and folder to exist. Modes
    // are set by chmod because it ignores the umask: a file created with 0666 under umask 022
    // would end up 0644.
    if (folderBefore >= 0) {
        m_sandbox->writeSettingsText("[backend]\naccessToken=secret\n");
        QCOMPARE(::chmod(QFile::encodeName(m_sandbox->settingsFile()).constData(), 0644), 0);
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), mode_t(folderBefore)), 0);
    }
    // Rows with a session also have a folder, since QFile does not create missing folders when it
    // opens a file.
    if (sessionBefore >= 0) {
        QFile file(m_sandbox->sessionFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[General]\nid_admin=1\n");
        file.close();
        QCOMPARE(::chmod(QFile::encodeName(m_sandbox->sessionFile()).constData(), mode_t(sessionBefore)), 0);
    }

    SessionStore store;
    QVERIFY(store.setValue(SessionStore::kNomEglise, QStringLiteral("Bethel")));
    QCOMPARE(modeOf(folder), 0700);
    QCOMPARE(modeOf(m_sandbox->sessionFile()), 0600);
    QCOMPARE(store.value(SessionStore::kNomEglise), std::optional<QString>(QStringLiteral("Bethel")));
    // Clearing is a write as well, and one that replaced the file could bring back wider bits, so
    // the modes are checked again.
    store.clear();
    QCOMPARE(modeOf(folder), 0700);
    QCOMPARE(modeOf(m_sandbox->sessionFile()), 0600);
    // The settings file is narrowed although only the session was written, and its token must
    // still be readable by the user.
    if (folderBefore >= 0) {
        QCOMPARE(modeOf(m_sandbox->settingsFile()), 0600);
        QCOMPARE(AppSettings::accessToken(), QStringLiteral("secret"));
    }
}

// A folder made with 0777 would get 0777, 0775, 0755 and 0700 under these four masks; the test
// expects 0700 for all of them.
void TestSession::folderIsTheUsersAloneWhateverTheUmask_data()
{
    QTest::addColumn<int>("mask");
    QTest::newRow("umask 000") << 0;
    QTest::newRow("umask 002") << 02;
    QTest::newRow("umask 022") << 022;
    QTest::newRow("umask 077") << 077;
}

// The folder made for the session, when there is none yet, is the user's alone from its making,
// whatever the umask would have given it.
void TestSession::folderIsTheUsersAloneWhateverTheUmask()
{
    QFETCH(int, mask);
    const QString folder = QFileInfo(m_sandbox->sessionFile()).absolutePath();
    // The row means nothing if the folder already exists, as its mode would then not come from the
    // store.
    QVERIFY(!QFileInfo::exists(folder));
    // The umask belongs to the whole process. Until it is restored, results are only gathered in
    // variables: a failing QVERIFY here would return and leave the mask changed for later tests.
    const mode_t before = ::umask(mode_t(mask));
    SessionStore store;
    // Asked at the login screen, before any session is written.
    const bool writable = store.isWritable();
    const int modeAsked = modeOf(folder);
    const bool written = store.setValue(SessionStore::kNomEglise, QStringLiteral("Bethel"));
    ::umask(before);
    QVERIFY(writable);
    // isWritable() may or may not create the folder, but one it creates must be closed already.
    // The mode is printed in octal, so 0755 reads as 755 and not 493.
    QVERIFY2(modeAsked == -1 || modeAsked == 0700, qPrintable(QString::number(modeAsked, 8)));
    QVERIFY(written);
    QCOMPARE(modeOf(folder), 0700);
    QCOMPARE(modeOf(m_sandbox->sessionFile()), 0600);
}

// The expected settings mode is the starting mode with the bits of group and others removed: 0644
// and 0666 give 0600. 0444 gives 0400, so a file the user made read-only does not become writable.
void TestSession::filesAreClosedFromTheStart_data()
{
    QTest::addColumn<int>("folderBefore");   // -1: no folder
    QTest::addColumn<int>("settingsBefore"); // -1: no settings file
    QTest::addColumn<int>("sessionBefore");  // -1: no session file
    QTest::addColumn<int>("settingsAfter");

    QTest::newRow("nothing there") << -1 << -1 << -1 << -1;
    QTest::newRow("a folder open to all, empty") << 0755 << -1 << -1 << -1;
    QTest::newRow("settings that others may read") << 0755 << 0644 << -1 << 0600;
    QTest::newRow("settings and an earlier session open to all") << 0777 << 0666 << 0666 << 0600;
    QTest::newRow("settings the user made read-only") << 0755 << 0444 << -1 << 0400;
    QTest::newRow("only a session others may read") << 0750 << -1 << 0640 << -1;
}

// Before anyone logs in, the settings file that may hold the access token and a session an earlier
// run left are the user's alone, and so is their folder; nothing is written or created.
void TestSession::filesAreClosedFromTheStart()
{
    QFETCH(int, folderBefore);
    QFETCH(int, settingsBefore);
    QFETCH(int, sessionBefore);
    QFETCH(int, settingsAfter);
    const QString folder = QFileInfo(m_sandbox->sessionFile()).absolutePath();
    const QByteArray ini("[backend]\naccessToken=secret\n");
    const QByteArray session("[General]\nid_admin=1\n");
    // Both files are set up only inside this branch, so a row without a folder must have -1 for
    // them too.
    if (folderBefore >= 0) {
        QVERIFY(QDir().mkpath(folder));
        if (settingsBefore >= 0) {
            m_sandbox->writeSettingsText(ini);
            // Done after the text is written, since one row makes the file read-only with 0444.
            QCOMPARE(
                ::chmod(QFile::encodeName(m_sandbox->settingsFile()).constData(), mode_t(settingsBefore)), 0);
        }
        if (sessionBefore >= 0) {
            QFile file(m_sandbox->sessionFile());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(session);
            file.close();
            QCOMPARE(::chmod(QFile::encodeName(m_sandbox->sessionFile()).constData(), mode_t(sessionBefore)),
                     0);
        }
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), mode_t(folderBefore)), 0);
    }

    // Must succeed even when there is nothing to close, as in the first row.
    QVERIFY(SessionStore::closeFilesToOthers());

    // An expected -1 means that what was absent is still absent.
    QCOMPARE(modeOf(folder), folderBefore >= 0 ? 0700 : -1);
    QCOMPARE(modeOf(m_sandbox->settingsFile()), settingsAfter);
    QCOMPARE(modeOf(m_sandbox->sessionFile()), sessionBefore >= 0 ? 0600 : -1);
    // Only the permissions may change: the bytes stay identical and the user can still read the
    // token.
    if (settingsBefore >= 0) {
        QCOMPARE(fileBytes(m_sandbox->settingsFile()), ini);
        QCOMPARE(AppSettings::accessToken(), QStringLiteral("secret"));
    }
    if (sessionBefore >= 0)
        QCOMPARE(SessionStore().value(SessionStore::kIdAdmin), std::optional<QString>(QStringLiteral("1")));
}

// The church a shell hands its pages: named only for a real name; nothing, blanks or a shell's
// placeholder are a missing church, never a name to send; loading is its own state, not a text.
void TestSession::sessionChurch_data()
{
    QTest::addColumn<core::SessionChurch>("church");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("name"); // when named
    const int loading = int(core::SessionChurch::State::Loading);
    const int missing = int(core::SessionChurch::State::Missing);
    const int named = int(core::SessionChurch::State::Named);
    QTest::newRow("loading") << core::SessionChurch::loading() << loading << QString();
    QTest::newRow("nothing stored") << core::SessionChurch::fromSession(std::nullopt) << missing << QString();
    QTest::newRow("empty stored") << core::SessionChurch::fromSession(QString()) << missing << QString();
    // named() judges its text just as fromSession() does, so calling it does not guarantee a named
    // church.
    QTest::newRow("blanks") << core::SessionChurch::named(QStringLiteral("  ")) << missing << QString();
    // The text shown while loading gives Missing, not Loading; that state comes from loading()
    // alone in this table.
    QTest::newRow("the loading text is no name")
        << core::SessionChurch::named(QStringLiteral("Chargement...")) << missing << QString();
    QTest::newRow("no church text") << core::SessionChurch::named(QStringLiteral("Non spécifié")) << missing
                                    << QString();
    QTest::newRow("a name, as stored")
        << core::SessionChurch::fromSession(QStringLiteral("Église de Béthel & Co")) << named
        << QStringLiteral("Église de Béthel & Co");
}

void TestSession::sessionChurch()
{
    QFETCH(core::SessionChurch, church);
    QFETCH(int, state);
    QFETCH(QString, name);
    QCOMPARE(int(church.state()), state);
    // Each question is compared with the expected state both ways, so answering yes to two states
    // at once fails.
    QCOMPARE(church.isLoading(), state == int(core::SessionChurch::State::Loading));
    QCOMPARE(church.isMissing(), state == int(core::SessionChurch::State::Missing));
    QCOMPARE(church.name().has_value(), state == int(core::SessionChurch::State::Named));
    QCOMPARE(church.name().value_or(QString()), name);
    QVERIFY(church == church);
    // No row uses this name, so it must differ from every church in the table, whatever its state.
    QVERIFY(!(church == core::SessionChurch::named(QStringLiteral("Autre"))));
}

// What a page learns of the session's church: the store's text judged once, a real name handed on
// exactly as stored (blanks around it included), and the stored text kept apart for what shows it.
void TestSession::sessionChurchReadFromTheStore_data()
{
    QTest::addColumn<std::optional<QString>>("stored");
    QTest::addColumn<bool>("named");
    QTest::addColumn<QString>("shown");
    QTest::newRow("nothing stored") << std::optional<QString>() << false << QStringLiteral("Non spécifié");
    QTest::newRow("empty") << std::optional<QString>(QString()) << false << QStringLiteral("Non spécifié");
    QTest::newRow("blanks") << std::optional<QString>(QStringLiteral("   ")) << false
                            << QStringLiteral("Non spécifié");
    // The stored placeholder and the shown text differ on purpose: sessionText() must return the
    // former, shownName() the latter.
    QTest::newRow("placeholder") << std::optional<QString>(QStringLiteral("Nom d'église non disponible"))
                                 << false << QStringLiteral("Non spécifié");
    QTest::newRow("a name with blanks around it")
        << std::optional<QString>(QStringLiteral(" Église de Béthel ")) << true
        << QStringLiteral(" Église de Béthel ");
}

void TestSession::sessionChurchReadFromTheStore()
{
    QFETCH(std::optional<QString>, stored);
    QFETCH(bool, named);
    QFETCH(QString, shown);
    core::SessionStore store;
    // With nothing to store, the key is left absent, which keeps the first row distinct from the
    // one that stores an empty text.
    if (stored)
        QVERIFY(store.setValue(core::SessionStore::kNomEglise, *stored));
    core::SessionStore* const before = core::app().session;
    core::app().session = &store;
    const core::SessionChurch church = core::SessionChurch::current();
    // Restored before the checks: a failing one would return and leave the application pointing at
    // a destroyed local store.
    core::app().session = before;
    QCOMPARE(church.isNamed(), named);
    QCOMPARE(church.isMissing(), !named);
    QCOMPARE(church.name(), named ? stored : std::nullopt);
    // Comparing optionals keeps "absent" and "empty" apart here, although both count as a missing
    // church.
    QCOMPARE(church.sessionText(), stored);
    QCOMPARE(church.shownName(), shown);
    QVERIFY(church == core::SessionChurch::fromSession(stored));
}

// A program without a session store has no church: nothing is read, nothing is sent.
void TestSession::sessionChurchWithoutAStore()
{
    core::SessionStore* const before = core::app().session;
    core::app().session = nullptr;
    const core::SessionChurch church = core::SessionChurch::current();
    core::app().session = before;
    QVERIFY(church.isMissing());
    // No text at all, as opposed to an empty one.
    QVERIFY(!church.sessionText());
}

void TestSession::settingsDefaultsWithoutFile()
{
    QCOMPARE(AppSettings::backendRoot(), QUrl(QStringLiteral("http://127.0.0.1:8080/taviro/")));
    QCOMPARE(AppSettings::viewerHost(), QString());
    QCOMPARE(AppSettings::accessToken(), QString());
    QCOMPARE(AppSettings::defaultChurch(), QString());
    // Reading the defaults must not create the file.
    QVERIFY(!QFileInfo::exists(m_sandbox->settingsFile()));
}

void TestSession::settingsFromFile_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("viewer");
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("church");

    // The church is given as UTF-8 bytes: \xC3\x89 is É and \xC3\xA9 is é. The escape \x89 ends
    // where it should because the next letter, g, is not a hexadecimal digit.
    QTest::newRow("every key") << QByteArray(
                                      "[backend]\nroot=https://exemple.org/taviro/\naccessToken=abc123\n"
                                      "[viewer]\nhost=https://lecteur.exemple.org\n"
                                      "[announcements]\ndefaultChurch=\xC3\x89glise de Lom\xC3\xA9\n")
                               << "https://exemple.org/taviro/"
                               << "https://lecteur.exemple.org"
                               << "abc123"
                               << "Église de Lomé";
    // The slash is added because a relative address resolved against ".../api" would replace
    // "api", whereas against ".../api/" it goes below it.
    QTest::newRow("root without final slash")
        << QByteArray("[backend]\nroot=https://exemple.org/api\n") << "https://exemple.org/api/"
        << ""
        << ""
        << "";
    QTest::newRow("empty root means the default")
        << QByteArray("[backend]\nroot=\n") << "http://127.0.0.1:8080/taviro/"
        << ""
        << ""
        << "";
    // A root key counts only in the backend section.
    QTest::newRow("other sections only")
        << QByteArray("[autre]\nroot=https://x.org/\n") << "http://127.0.0.1:8080/taviro/"
        << ""
        << ""
        << "";
    // Someone editing by hand will not think of quotes, so the comma must not cut the name or turn
    // it into a list.
    QTest::newRow("church with a comma, unquoted")
        << QByteArray("[announcements]\ndefaultChurch=Paroisse Nord, Centre\n")
        << "http://127.0.0.1:8080/taviro/"
        << ""
        << ""
        << "Paroisse Nord, Centre";
    // The quotes are dropped, and the semicolon within them is text, not the start of a comment.
    QTest::newRow("quoted church") << QByteArray("[announcements]\ndefaultChurch=\"Saint-Paul; annexe\"\n")
                                   << "http://127.0.0.1:8080/taviro/"
                                   << ""
                                   << ""
                                   << "Saint-Paul; annexe";
}

void TestSession::settingsFromFile()
{
    QFETCH(QByteArray, ini);
    QFETCH(QString, root);
    QFETCH(QString, viewer);
    QFETCH(QString, token);
    QFETCH(QString, church);

    m_sandbox->writeSettingsText(ini);
    QCOMPARE(AppSettings::backendRoot().toString(), root);
    QCOMPARE(AppSettings::viewerHost(), viewer);
    QCOMPARE(AppSettings::accessToken(), token);
    QCOMPARE(AppSettings::defaultChurch(), church);
}

// Keys are given as section/key. The root gains its final slash here too, and the comma comes back
// intact.
void TestSession::settingsWrittenByHelper()
{
    m_sandbox->writeSetting(QStringLiteral("backend/root"), QStringLiteral("http://localhost:9000/t"));
    m_sandbox->writeSetting(QStringLiteral("announcements/defaultChurch"), QStringLiteral("Église, Centre"));
    QCOMPARE(AppSettings::backendRoot(), QUrl(QStringLiteral("http://localhost:9000/t/")));
    QCOMPARE(AppSettings::defaultChurch(), QStringLiteral("Église, Centre"));
}

void TestSession::settingsFileIsNeverWritten()
{
    // The leading comment line serves as a tell-tale: QSettings drops comments when it rewrites a
    // file, so a rewrite would change the bytes.
    const QByteArray ini("; réglages faits à la main\n[backend]\nroot=https://exemple.org/taviro\n");
    m_sandbox->writeSettingsText(ini);
    // Dated an hour back, so that any write now would show in the date without waiting for a tick.
    const QDateTime modified = QDateTime::currentDateTime().addSecs(-3600);
    {
        // setFileTime() needs an open file, and ReadWrite opens it without emptying it as
        // WriteOnly would. The block closes the file before its date is read.
        QFile file(m_sandbox->settingsFile());
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
    }
    // Makes sure the file system kept the date exactly; otherwise the last check could fail
    // without any write.
    QCOMPARE(QFileInfo(m_sandbox->settingsFile()).lastModified(), modified);

    // The results are ignored: only a side effect on the file matters here.
    AppSettings::backendRoot();
    AppSettings::viewerHost();
    AppSettings::accessToken();
    AppSettings::defaultChurch();
    // The session lies in the same folder, so writing and clearing it must leave the settings
    // alone. Narrowing permissions does not alter the modification date, so that may still happen.
    SessionStore().setValue(SessionStore::kIdAdmin, QStringLiteral("1"));
    SessionStore().clear();

    QCOMPARE(fileBytes(m_sandbox->settingsFile()), ini);
    // The date also catches a rewrite with identical bytes, which the comparison above would miss.
    QCOMPARE(QFileInfo(m_sandbox->settingsFile()).lastModified(), modified);
}

// Runs on a QCoreApplication, so no display is needed. The .moc include must follow because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestSession)
#include "tst_session.moc"
