#include "app/MainWindow.h"
#include "app/MyApp.h"
#include "finances/EnregistrementDimesOffrandesContent.h"
#include "finances/FinanceKit.h"
#include "finances/ListeCasSocialDovuduzScreen.h"
#include "finances/ListeDimesOfrandes.h"
#include "youth/ListeCasSocialDovuduzScreenYULMARO.h"

#include "core/backend/BackendClient.h"
#include "core/ui/LoadView.h"
#include "core/ui/OutlinedField.h"
#include "core/ui/OverlayDialog.h"
#include "shared/PageKit.h"
#include "shared/socialcases/SocialCaseEntryDialog.h"
#include "support/PageDriver.h"
#include "support/TestEnv.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

using standin::ScriptedReply;

namespace {

const QString kBethelChurch = QStringLiteral("Église Locale de Bethel");
const QString kTithesList = QStringLiteral("liste_dimes_offrandes.php");
const QString kTithesSave = QStringLiteral("enregistrer_dimes_offrande.php");
const QByteArray kOneTithe = R"([{"ID_DIMES_OFFRANDES":1,"date":"2024-03-05","dimes":100,"offrandes":50}])";

struct TithesScreen : PageDriver {
    finances::ListeDimesOfrandes* page;
    TithesScreen()
        : PageDriver(std::make_unique<app::MainWindow>(new finances::ListeDimesOfrandes)),
          page(qobject_cast<finances::ListeDimesOfrandes*>(top()))
    {
    }
    core::ui::LoadView* view() const { return find<core::ui::LoadView>(QStringLiteral("dimesContent")); }
};

} // namespace

// A server that takes a request and never answers: the request ends as a lost connection would, and
// the page says so. Each reply below is held, so the time-out is the only way the request can end.
class TimeoutsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { app::MyApp::prepare(*qApp); }

    void heldListShowsItsFailureAndRetries()
    {
        TestEnv env;
        env.signIn(kBethelChurch, QStringLiteral("ULMARO"), QStringLiteral("1"));
        env.server().scriptNext(kTithesList, ScriptedReply::respond(200, kOneTithe));
        TithesScreen screen;
        QTRY_COMPARE(screen.page->records().size(), 1);
        {
            core::ScopedRequestTimeout timeout(300);
            env.server().holdNext(kTithesList);
            screen.click(QStringLiteral("refreshButton"));
            QTRY_VERIFY_WITH_TIMEOUT(screen.view()->currentWidget() == screen.view()->failureView(), 10000);
        }
        QCOMPARE(screen.error(), QStringLiteral("Erreur réseau. Veuillez vérifier votre connexion."));
        QPushButton* retry = screen.view()->retryButton();
        QVERIFY(retry && retry->isVisible());
        QCOMPARE(retry->text(), QStringLiteral("Réessayer"));

        env.server().scriptNext(kTithesList, ScriptedReply::respond(200, kOneTithe));
        QTest::mouseClick(retry, Qt::LeftButton);
        QTRY_COMPARE(screen.page->records().size(), 1);
        QVERIFY(screen.view()->currentWidget() != screen.view()->failureView());
    }

    void heldSaveKeepsTheDialogAndItsInput()
    {
        TestEnv env;
        env.signIn(kBethelChurch, QStringLiteral("ULMARO"), QStringLiteral("1"));
        env.server().scriptNext(kTithesList, ScriptedReply::respond(200, "[]"));
        TithesScreen screen;
        QVERIFY(env.waitUntilQuiet());
        screen.click(QStringLiteral("ajouterButton"));
        QTRY_VERIFY(screen.find<finances::EnregistrementDimesOffrandesContent>());
        auto* form = screen.find<finances::EnregistrementDimesOffrandesContent>();
        PageDriver::settle();
        form->setDate(QDate(2024, 3, 10));
        const QString date = form->dateField()->text();
        QTest::keyClicks(form->dimesField()->edit(), QStringLiteral("150000"));
        QTest::keyClicks(form->offrandesField()->edit(), QStringLiteral("2500"));
        const QString dimes = form->dimesField()->text();
        const QString offrandes = form->offrandesField()->text();
        {
            core::ScopedRequestTimeout timeout(300);
            env.server().holdNext(kTithesSave);
            QTest::mouseClick(form->saveButton(), Qt::LeftButton);
            QVERIFY(form->saveButton()->isBusy());
            QVERIFY(screen.waitForSnackbar(core::timedOutWriteText(), 10000));
        }
        QCOMPARE(env.requestCount(kTithesSave), 1);
        QVERIFY(!form->saveButton()->isBusy());
        QCOMPARE(screen.find<finances::EnregistrementDimesOffrandesContent>(), form);
        QVERIFY(screen.dialog());
        QCOMPARE(form->dateField()->text(), date);
        QCOMPARE(form->dimesField()->text(), dimes);
        QCOMPARE(form->offrandesField()->text(), offrandes);
        QVERIFY(!dimes.isEmpty() && !offrandes.isEmpty() && !date.isEmpty());
    }

    // A save that timed out may have been stored all the same: the form says so and asks to check
    // the list before trying again, and the list is read again when the form closes.
    void timedOutTitheSaveMayHaveBeenSaved()
    {
        TestEnv env;
        env.signIn(kBethelChurch, QStringLiteral("ULMARO"), QStringLiteral("1"));
        env.server().scriptNext(kTithesList, ScriptedReply::respond(200, "[]"));
        TithesScreen screen;
        QVERIFY(env.waitUntilQuiet());
        screen.click(QStringLiteral("ajouterButton"));
        QTRY_VERIFY(screen.find<finances::EnregistrementDimesOffrandesContent>());
        auto* form = screen.find<finances::EnregistrementDimesOffrandesContent>();
        PageDriver::settle();
        form->setDate(QDate(2024, 3, 10));
        QTest::keyClicks(form->dimesField()->edit(), QStringLiteral("150000"));
        QTest::keyClicks(form->offrandesField()->edit(), QStringLiteral("2500"));
        {
            core::ScopedRequestTimeout timeout(300);
            env.server().holdNext(kTithesSave);
            QTest::mouseClick(form->saveButton(), Qt::LeftButton);
            QVERIFY(screen.waitForSnackbar(core::timedOutWriteText(), 10000));
        }
        QVERIFY(screen.dialog());
        const int listReads = env.requestCount(kTithesList);
        screen.click(QStringLiteral("annulerButton"));
        QTRY_VERIFY(!screen.dialog());
        QTRY_COMPARE(env.requestCount(kTithesList), listReads + 1);
    }

    void timedOutSocialCaseSaveMayHaveBeenSaved_data()
    {
        QTest::addColumn<QString>("admin");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("save");
        QTest::newRow("local church") << QStringLiteral("ULMARO") << QStringLiteral("liste_cas_sociaux.php")
                                      << QStringLiteral("saisie_cas_social.php");
        QTest::newRow("youth") << QStringLiteral("YULMARO")
                               << QStringLiteral("YULMARO/liste_cas_sociauxYULMARO.php")
                               << QStringLiteral("YULMARO/saisie_cas_socialYULMARO.php");
    }

    void timedOutSocialCaseSaveMayHaveBeenSaved()
    {
        QFETCH(QString, admin);
        QFETCH(QString, list);
        QFETCH(QString, save);
        TestEnv env;
        env.signIn(kBethelChurch, admin, QStringLiteral("1"));
        QWidget* page = admin == QLatin1String("ULMARO")
                            ? static_cast<QWidget*>(new finances::ListeCasSocialDovuduzScreen)
                            : static_cast<QWidget*>(new youth::ListeCasSocialDovuduzScreenYULMARO);
        PageDriver screen(std::make_unique<app::MainWindow>(page));
        QVERIFY(env.waitUntilQuiet());
        screen.click(QStringLiteral("ajouterButton"));
        shared::SocialCaseEntryDialog* entry = nullptr;
        QTRY_VERIFY((entry = screen.find<shared::SocialCaseEntryDialog>()) != nullptr);
        PageDriver::settle(); // the entry reads the session church
        QTest::keyClicks(screen.find<core::ui::OutlinedField>(QStringLiteral("personneField"))->edit(),
                         QStringLiteral("Ama"));
        screen.find<core::ui::OutlinedField>(QStringLiteral("valeurField"))->setText(QStringLiteral("150"));
        entry->findChild<shared::TextAreaField*>()->setText(QStringLiteral("Vivres"));
        {
            core::ScopedRequestTimeout timeout(300);
            env.server().holdNext(save);
            screen.click(QStringLiteral("ajouterCasButton"));
            QTRY_VERIFY_WITH_TIMEOUT(!entry->isBusy(), 10000);
        }
        QCOMPARE(entry->message(), core::timedOutWriteText());
        QCOMPARE(env.requestCount(save), 1);
        QVERIFY(screen.dialog());
        const int listReads = env.requestCount(list);
        screen.click(QStringLiteral("quitterButton"));
        QTRY_VERIFY(!screen.dialog());
        QTRY_COMPARE(env.requestCount(list), listReads + 1);
    }
};

QTEST_MAIN(TimeoutsTest)
#include "tst_timeouts.moc"
