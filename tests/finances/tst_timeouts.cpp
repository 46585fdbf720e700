#include "app/MainWindow.h"
#include "app/MyApp.h"
#include "finances/EnregistrementDimesOffrandesContent.h"
#include "finances/FinanceKit.h"
#include "finances/ListeDimesOfrandes.h"

#include "core/backend/BackendClient.h"
#include "core/ui/LoadView.h"
#include "core/ui/OutlinedField.h"
#include "core/ui/OverlayDialog.h"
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
            QVERIFY(screen.waitForSnackbar(QStringLiteral("Une erreur réseau s'est produite"), 10000));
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
};

QTEST_MAIN(TimeoutsTest)
#include "tst_timeouts.moc"
