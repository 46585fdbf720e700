// The pages that load with the session's church, on a session whose church is empty or a shell's
// placeholder: each says that the church is missing and sends nothing. And the count or total of a
// list shows only beside a list that loaded: never beside a failure or a missing church.

#include "accounts/TableauDeBordScreen.h"
#include "app/MyApp.h"
#include "committee/ListeMembresComite.h"
#include "committee/ListeProgrammesCultePage.h"
#include "committee/ListePublicationsDovuduzScreen.h"
#include "committee/ListeResumeCulte.h"
#include "committee/ListeReunionsDovuduzScreen.h"
#include "core/session/ChurchName.h"
#include "finances/BilanGeneralTabbedScreen.h"
#include "finances/ListeCasSocialDovuduzScreen.h"
#include "finances/ListeCollectesSpecialesScreen.h"
#include "finances/ListeDepensesScreen.h"
#include "finances/ListeDimesOfrandes.h"
#include "finances/ListeDonsScreen.h"
#include "finances/ListeTypeDepenseScreen.h"
#include "members/ListeCellulesDovuduzScreen.h"
#include "members/ListeFidelesPage.h"
#include "members/ListeVisiteursDovuduzScreen.h"
#include "youth/AffecterJeunesAuxGroupesPage.h"
#include "youth/BilanGeneralScreen.h"
#include "youth/FichePresenceScreen.h"
#include "youth/GroupListPage.h"
#include "youth/ListeActivitesJeunesseScreen.h"
#include "youth/ListeCasSocialDovuduzScreenYULMARO.h"
#include "youth/ListeCotisationsScreen.h"
#include "youth/ListeDepensesScreenYULMARO.h"
#include "youth/ListeFichesPresenceScreen.h"
#include "youth/ListeJeunesPageYULMARO.h"
#include "youth/ListeJeunesParGroupePage.h"
#include "youth/ListeMembresBureauYULMARO.h"
#include "youth/ListeProgrammesPage.h"
#include "youth/ListePublicationsDovuduzScreenYULMARO.h"
#include "youth/ListeReunionsDovuduzScreenYULMARO.h"
#include "youth/ListeTypeDepenseScreenYULMARO.h"
#include "youth/ListeTypesCotisationScreenYULMARODovuduz.h"
#include "youth/SaisieCotisationJeuneScreen.h"
#include "youth/SaisieTypeCotisationScreenYULMARODovuduz.h"

#include "support/PageDriver.h"
#include "support/TestEnv.h"

#include <QLabel>
#include <QtTest>

#include <functional>
#include <type_traits>

namespace {

// The church of the sessions that are meant to load; the missing-church test signs in with its own
// values instead.
const QString kChurch = QStringLiteral("Église Locale de Bethel");

// The missing-church texts the pages use.
const QString kNotFoundReconnect =
    QStringLiteral("Nom de l'église locale non trouvé. Veuillez vous reconnecter.");
// Not interchangeable with the text above, which has "locale" in the middle: showsText() looks for
// the whole string inside a label, so neither constant would be found in a label holding the
// other.
const QString kChurchNotFoundReconnect =
    QStringLiteral("Nom de l'église non trouvé. Veuillez vous reconnecter.");
const QString kNotFoundConnect = QStringLiteral("Nom d'église locale non trouvé. Veuillez vous connecter.");
const QString kIdNotFound =
    QStringLiteral("L'identifiant de l'église locale n'a pas été trouvé. Lancez l'application principale.");

using Make = std::function<QWidget*(const QString& church)>;

// A page of the table: how to build it (with the church a shell would hand it, for the pages that
// take one), the administrator it belongs to, the text it shows without a church, and the object
// name of its count or total (none: it has none).
struct ChurchPage {
    // Also the key by which summaryOnlyBesideALoadedList_data() finds its rows. A row renamed here
    // has to be renamed there too, since a name that matches nothing adds no case and raises no
    // error.
    const char* name;
    const char* admin;
    // A factory and not a finished widget, because the table is filled by the _data functions,
    // before a test has set up its environment. The page is built in the test body, once the
    // session it starts from has been signed in.
    Make make;
    QString missing;
    // An empty name makes missingChurchSendsNothing() skip its check of the count or total.
    QString summary;
};

// For pages built without arguments. The church passed in is dropped, so what such a page knows of
// it has to come from the session.
template <typename Page> Make plain()
{
    return [](const QString&) { return new Page; };
}

// The pages that take the session's church as a typed value get the one the shell would make of it.
template <typename Page> Make given()
{
    return [](const QString& church) -> QWidget* {
        // The branch is chosen at compile time, and the other one is discarded for that Page. An
        // ordinary if would need both constructor calls to compile, which fails for a page that
        // takes only one of the two types.
        if constexpr (std::is_constructible_v<Page, core::SessionChurch>)
            return new Page(core::SessionChurch::named(church));
        else
            return new Page(church);
    };
}

// For pages whose constructor takes a string other than the church: they get "admin" whatever
// church the row is run with.
template <typename Page> Make role()
{
    return [](const QString&) { return new Page(QStringLiteral("admin")); };
}

// Both tests pass a page around as its index in this list. The list is built once, on the first
// call, and is const, so an index written by a _data function means the same page in the test
// body, and the references taken from it stay valid.
const QList<ChurchPage>& churchPages()
{
    // The names have to differ from one another: the lookup by name adds a case for every match,
    // so a duplicate would run a page against a route that is not its own.
    static const QList<ChurchPage> pages = {
        {"statistics", "ULMARO", given<accounts::TableauDeBordScreen>(), kNotFoundReconnect, {}},
        {"members", "ULMARO", plain<members::ListeFidelesPage>(),
         QStringLiteral("Aucun fidèle trouvé pour cette église."), QStringLiteral("totalLabel")},
        {"worship programmes",
         "ULMARO",
         plain<committee::ListeProgrammesCultePage>(),
         kChurchNotFoundReconnect,
         {}},
        {"committee", "ULMARO", plain<committee::ListeMembresComite>(), kChurchNotFoundReconnect,
         QStringLiteral("totalLabel")},
        {"service summaries", "ULMARO", plain<committee::ListeResumeCulte>(), kChurchNotFoundReconnect,
         QStringLiteral("totalLabel")},
        {"visitors", "ULMARO", plain<members::ListeVisiteursDovuduzScreen>(), kNotFoundReconnect, {}},
        {"social cases", "ULMARO", plain<finances::ListeCasSocialDovuduzScreen>(), kNotFoundReconnect,
         QStringLiteral("casFooter")},
        {"cells", "ULMARO", given<members::ListeCellulesDovuduzScreen>(), kNotFoundReconnect, {}},
        {"announcements",
         "ULMARO",
         plain<committee::ListePublicationsDovuduzScreen>(),
         QStringLiteral("Nom de l'église non défini. Impossible de charger les publications."),
         {}},
        {"meetings",
         "ULMARO",
         plain<committee::ListeReunionsDovuduzScreen>(),
         QStringLiteral("Nom de l'église non disponible. Veuillez vous reconnecter."),
         {}},
        {"tithes and offerings", "ULMARO", plain<finances::ListeDimesOfrandes>(), kNotFoundReconnect,
         QStringLiteral("totalsCard")},
        {"donations", "ULMARO", plain<finances::ListeDonsScreen>(), kIdNotFound,
         QStringLiteral("totalBanner")},
        {"special collections", "ULMARO", plain<finances::ListeCollectesSpecialesScreen>(),
         QStringLiteral(
             "Nom d'église locale non trouvé. Impossible de charger les collectes. Veuillez vous connecter."),
         QStringLiteral("totalLabel")},
        {"expenses", "ULMARO", plain<finances::ListeDepensesScreen>(), kNotFoundConnect,
         QStringLiteral("totalCard")},
        {"expense categories", "ULMARO", plain<finances::ListeTypeDepenseScreen>(), kNotFoundReconnect, {}},
        {"general balance",
         "ULMARO",
         plain<finances::BilanGeneralTabbedScreen>(),
         QStringLiteral("Nom d'église non trouvé."),
         {}},
        {"youth register", "YULMARO", plain<youth::ListeJeunesPageYULMARO>(), kNotFoundReconnect,
         QStringLiteral("totalChip")},
        {"youths by group", "YULMARO", given<youth::ListeJeunesParGroupePage>(), kNotFoundReconnect, {}},
        {"youth bureau", "YULMARO", plain<youth::ListeMembresBureauYULMARO>(), kChurchNotFoundReconnect,
         QStringLiteral("totalLabel")},
        {"activities", "YULMARO", role<youth::ListeActivitesJeunesseScreen>(), kNotFoundReconnect, {}},
        {"attendance sheets", "YULMARO", plain<youth::ListeFichesPresenceScreen>(), kNotFoundReconnect, {}},
        {"attendance entry", "YULMARO", plain<youth::FichePresenceScreen>(), kNotFoundReconnect, {}},
        {"youth programmes",
         "YULMARO",
         role<youth::ListeProgrammesPage>(),
         QStringLiteral(
             "Impossible de charger les programmes. Le nom de l'église locale n'a pas été trouvé."),
         {}},
        {"youth social cases", "YULMARO", plain<youth::ListeCasSocialDovuduzScreenYULMARO>(),
         kNotFoundReconnect, QStringLiteral("casFooter")},
        {"groups", "YULMARO", given<youth::GroupListPage>(), kNotFoundReconnect, {}},
        {"group assignment", "YULMARO", plain<youth::AffecterJeunesAuxGroupesPage>(), kNotFoundReconnect, {}},
        {"youth announcements",
         "YULMARO",
         plain<youth::ListePublicationsDovuduzScreenYULMARO>(),
         QStringLiteral("Nom de l'église non défini. Impossible de charger les publications."),
         {}},
        {"youth meetings",
         "YULMARO",
         plain<youth::ListeReunionsDovuduzScreenYULMARO>(),
         QStringLiteral("Nom de l'église non disponible. Veuillez vous reconnecter."),
         {}},
        {"due types",
         "YULMARO",
         plain<youth::ListeTypesCotisationScreenYULMARODovuduz>(),
         kNotFoundConnect,
         {}},
        {"due type entry",
         "YULMARO",
         plain<youth::SaisieTypeCotisationScreenYULMARODovuduz>(),
         kNotFoundConnect,
         {}},
        {"dues", "YULMARO", given<youth::ListeCotisationsScreen>(), kNotFoundReconnect,
         QStringLiteral("totalCard")},
        {"dues entry", "YULMARO", given<youth::SaisieCotisationJeuneScreen>(), kNotFoundReconnect, {}},
        {"youth expenses", "YULMARO", plain<youth::ListeDepensesScreenYULMARO>(), kNotFoundConnect,
         QStringLiteral("totalCard")},
        {"youth expense categories",
         "YULMARO",
         plain<youth::ListeTypeDepenseScreenYULMARO>(),
         kIdNotFound,
         {}},
        {"youth balance",
         "YULMARO",
         given<youth::BilanGeneralScreen>(),
         QStringLiteral("Nom de l'église non disponible pour afficher le bilan."),
         {}},
    };
    return pages;
}

// Whether a label on screen in the window (a page, a dialog or a snackbar) holds `text`.
bool showsText(const PageDriver& p, const QString& text)
{
    for (const QLabel* label : p.findAll<QLabel>()) {
        // A label can exist while it or a parent is hidden, and isVisible() is false in both
        // cases, so a message prepared but not displayed does not count. The match is on part of
        // the text, which lets a page put more words around the message.
        if (label->isVisible() && label->text().contains(text))
            return true;
    }
    return false;
}

// Whether the widget of that name is on screen; false when there is none.
bool shown(const PageDriver& p, const QString& name)
{
    // A hidden widget and a misspelt name give the same answer. A test that expects false should
    // first make sure that the widget exists, or that it becomes visible later on.
    const QWidget* widget = p.find<QWidget>(name);
    return widget && widget->isVisible();
}

} // namespace

// Both tests run over churchPages() and carry only an index in their data columns, so the table's
// own type never has to pass through QTest's columns. Each run signs in first, builds the page
// next, and then waits for a visible sign that loading has ended before it checks that something
// is absent.
class SessionChurchTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once, before the first test, on the application object that QTEST_MAIN has already
    // created.
    void initTestCase() { app::MyApp::prepare(*qApp); }

    void missingChurchSendsNothing_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("church");
        for (int i = 0; i < churchPages().size(); ++i) {
            const ChurchPage& page = churchPages().at(i);
            // Two cases per page, both with the same index: page 0 gives "statistics (empty)" and
            // "statistics (placeholder)". The joined name is a temporary, which is enough because
            // newRow() copies it.
            QTest::newRow((QByteArray(page.name) + " (empty)").constData()) << i << QString();
            // Unlike the empty value this one is a non-empty string, so a page that tested only
            // for emptiness would take it for a church and send it.
            QTest::newRow((QByteArray(page.name) + " (placeholder)").constData())
                << i << QStringLiteral("Non spécifié");
        }
    }

    // An empty or placeholder church is never sent: the page says that the church is missing, and no
    // count or total stands beside that.
    void missingChurchSendsNothing()
    {
        QFETCH(int, page);
        QFETCH(QString, church);
        const ChurchPage& row = churchPages().at(page);
        // Declared before the page driver, so that it is destroyed after it: the page goes away
        // while the session and the server it works with are still there.
        TestEnv env;
        // Has to come before row.make(): a page may read the session as soon as it is built.
        env.signIn(church, QString::fromLatin1(row.admin), QStringLiteral("1"));
        // The same value goes into the session and to the factory, so pages that are handed their
        // church and pages that look it up are tested on the same footing.
        PageDriver p(row.make(church));
        PageDriver::settle();
        QTRY_VERIFY2(showsText(p, row.missing), qPrintable(row.missing));
        // Counted only once the message is up. Earlier, a zero could just mean that the page had
        // not yet tried to load.
        QCOMPARE(env.requestsStarted(), 0);
        if (!row.summary.isEmpty()) {
            // Proves that the name in the table is right; without it the next check would also
            // pass for a widget that does not exist.
            QVERIFY2(p.find<QWidget>(row.summary), qPrintable(row.summary));
            QVERIFY(!shown(p, row.summary));
        }
    }

    // Lists only pages whose table row names a summary, because the test body uses that name
    // without testing it for empty.
    void summaryOnlyBesideALoadedList_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("route");
        const auto add = [](const char* name, const QString& route) {
            for (int i = 0; i < churchPages().size(); ++i) {
                // Wrapping one side in a QByteArray makes this a comparison of the characters; two
                // plain char pointers would be compared by address.
                if (QByteArray(churchPages().at(i).name) == name)
                    QTest::newRow(name) << i << route;
            }
        };
        add("members", QStringLiteral("listeFideles.php"));
        add("committee", QStringLiteral("liste_des_membre_comite.php"));
        add("youth bureau", QStringLiteral("YULMARO/liste_des_membre_bureau.php"));
        add("service summaries", QStringLiteral("listeResume_desCulteDovuduz.php"));
        add("expenses", QStringLiteral("lister_depenses.php"));
        add("youth expenses", QStringLiteral("YULMARO/lister_depensesYULMARO.php"));
        add("youth register", QStringLiteral("YULMARO/Liste_jeunes.php"));
        add("dues", QStringLiteral("YULMARO/lister_cotisations_yulmaro.php"));
        add("social cases", QStringLiteral("liste_cas_sociaux.php"));
    }

    // A failed load shows "Réessayer" and no count or total; once a load succeeds, the count or
    // total is back beside the list.
    void summaryOnlyBesideALoadedList()
    {
        QFETCH(int, page);
        QFETCH(QString, route);
        const ChurchPage& row = churchPages().at(page);
        TestEnv env(true);
        env.signIn(kChurch, QString::fromLatin1(row.admin), QStringLiteral("1"));
        // Scripted before the page exists, so that its first request already meets the error. The
        // script covers one reply only: the request made by the retry gets the server's ordinary
        // answer, which is what lets the second half of the test succeed.
        env.server().scriptNext(route, standin::ScriptedReply::respond(500, "<html>panne</html>"));
        PageDriver p(row.make(kChurch));
        QTRY_VERIFY(shown(p, QStringLiteral("retryButton")));
        // With no request left under way, a late reply cannot bring the summary up after the check
        // that it is hidden.
        QVERIFY(env.waitUntilQuiet());
        QVERIFY(!shown(p, row.summary));
        p.click(QStringLiteral("retryButton"));
        // Also shows that the summary's name is a real one, which the check for its absence above
        // could not tell.
        QTRY_VERIFY(shown(p, row.summary));
        QVERIFY(!shown(p, QStringLiteral("retryButton")));
    }
};

// The test class has Q_OBJECT and is defined in a .cpp, so its generated moc code is included
// below, after the class it refers to.
QTEST_MAIN(SessionChurchTest)
#include "tst_session_church.moc"
