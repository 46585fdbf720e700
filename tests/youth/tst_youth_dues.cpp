/*
 * Checks the youth dues from the service calls up to the screens: the dues list and entry, the due
 * types and the period balance. The service tests pass a callback that stores the outcome, then
 * compare the value or the failure text and the exact request sent. The screen tests put a page in
 * a window, wait until it has loaded, act through clicks or keys, and look at the shown view,
 * dialogs, snackbars and request counts. Scripted replies must be queued before the action that
 * asks for them; other requests are answered by the test server from its store.
 */
#include "youth/BilanGeneralScreen.h"
#include "youth/CotisationsApi.h"
#include "youth/ListeCotisationsScreen.h"
#include "youth/ListeTypesCotisationScreenYULMARODovuduz.h"
#include "youth/SaisieCotisationJeuneScreen.h"
#include "youth/SaisieTypeCotisationScreenYULMARODovuduz.h"

#include "YouthFixture.h"

#include "app/MyApp.h"
#include "core/backend/BackendClient.h"
#include "core/format/DateText.h"
#include "core/ui/ChoiceField.h"
#include "core/ui/ElidedLabel.h"
#include "core/ui/OutlinedField.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/PaginatedTable.h"
#include "core/ui/Progress.h"
#include "core/ui/SnackbarHost.h"
#include "core/ui/Theme.h"
#include "core/ui/YearPicker.h"
#include "support/ChoiceListLook.h"
#include "support/LayoutChecks.h"
#include "support/PageDriver.h"
#include "support/TestEnv.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QHeaderView>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

using namespace youthtest;

namespace {

const QString kDues = QStringLiteral("YULMARO/lister_cotisations_yulmaro.php");
const QString kDeleteDue = QStringLiteral("YULMARO/supprimer_cotisation.php");
const QString kJeunes = QStringLiteral("YULMARO/lister_jeunes_yulmaro.php");
const QString kTypes = QStringLiteral("YULMARO/lister_types_cotisationYULMARO.php");
const QString kAddDue = QStringLiteral("YULMARO/ajouter_cotisation_yulmaro.php");
const QString kCheck = QStringLiteral("YULMARO/verifier_cotisation_existante_yulmaro.php");
const QString kAddType = QStringLiteral("YULMARO/ajouter_type_cotisationYULMARO.php");
const QString kDeleteType = QStringLiteral("YULMARO/supprimer_type_cotisationYULMARO.php");
const QString kBilan = QStringLiteral("YULMARO/bilan_par_periode_yulmaro.php");

// The percent-encoded form of kChurch in UTF-8: the capital E with acute accent becomes %C3%89 and
// a blank becomes %20. It has to change together with kChurch, since the tests compare it byte for
// byte with the query sent.
const QByteArray kChurchQuery = "eglise_locale=%C3%89glise%20Locale%20de%20Bethel";

int thisYear()
{
    return QDate::currentDate().year();
}

QString thisMonth()
{
    // The list counts from 0 while QDate counts months from 1, so March, month 3, is read at index
    // 2.
    return youth::cotisations::frenchMonths().at(QDate::currentDate().month() - 1);
}

// "_" stands for U+202F between digit groups, "~" for U+00A0 before the symbol.
QString money(QString text)
{
    // The text is taken by value, so the replacement works on a copy. For example "5_000,00~F"
    // becomes the grouped amount with a narrow no-break space after the 5 and a no-break space
    // before the F.
    return text.replace(u'_', QChar(0x202F)).replace(u'~', QChar(0x00A0));
}

// Every label of the dialog on top, joined with "|".
QString dialogTexts(const PageDriver& p)
{
    QStringList texts;
    // Without a dialog the result is an empty string, so a test can poll this function until the
    // expected text appears.
    if (auto* dialog = p.dialog()) {
        for (QLabel* label : dialog->findChildren<QLabel*>()) {
            // Empty labels are left out to keep the expected strings short, for instance
            // "Succès|Cotisation enregistrée avec succès." for a title and its message.
            if (!label->text().isEmpty())
                texts.append(label->text());
        }
    }
    return texts.join(u'|');
}

void clickInDialog(const PageDriver& p, const QString& name)
{
    // A failed check here returns from this helper only; the calling test goes on with its next
    // line, though QtTest has already marked it as failed.
    QVERIFY(p.dialog());
    auto* button = p.dialog()->findChild<QPushButton*>(name);
    QVERIFY2(button, qPrintable(name));
    QTest::mouseClick(button, Qt::LeftButton);
}

// What a call of the dues service gave: its value, or its failure's message.
template <typename T> struct Seen {
    // Set on success and empty on failure, so ok() needs no separate flag. The message is the
    // reverse: empty on success, the service's failure text otherwise.
    std::optional<T> value;
    QString message;

    bool ok() const { return value.has_value(); }
};

// Turns the outcome into plain values that can be kept after the callback has returned. The
// failure text is built by the same failureMessage the service offers, so tests compare the words
// a caller would get.
template <typename T> Seen<T> seen(const core::Outcome<T>& outcome)
{
    if (outcome)
        return {outcome.value(), QString()};
    return {std::nullopt, youth::cotisations::failureMessage(outcome.problem())};
}

template <typename T> struct Captured {
    // Stays empty until the callback has run, which lets a test tell "no reply yet" from "failed":
    // it first waits for result, then looks at ok().
    std::optional<Seen<T>> result;
    youth::cotisations::Done<T> done()
    {
        // The callback captures this object's address. The Captured must therefore stay in scope,
        // and not be moved, until the reply has come.
        return [this](const core::Outcome<T>& r) { result = seen(r); };
    }
};

// The arguments are pasted into the JSON as they are, so the caller decides the type: 12 is a
// number, "\"12\"" is text and null is null. The defaults give a row paid on 5 March 2024, which
// several tests compare with.
QByteArray dueRow(const QByteArray& id, const QByteArray& montant, const QByteArray& date = "\"2024-03-05\"",
                  const QByteArray& mois = "\"Mars\"")
{
    return R"({"ID":)" + id + R"(,"ID_JEUNE":3,"TYPE_COTISATION":"Dîme des jeunes","MONTANT":)" + montant +
           R"(,"ANNEE":"2024","MOIS":)" + mois +
           R"(,"NOM":"Kouassi","PRENOM":"Ange","EGLISE_LOCALE":"E","DATE_PAIEMENT":)" + date + "}";
}

// Commas go between the rows only, so one row gives a list of one and no rows give a valid empty
// list.
QByteArray duesReply(const QList<QByteArray>& rows)
{
    QByteArray body = R"({"success":true,"cotisations":[)";
    for (qsizetype i = 0; i < rows.size(); ++i)
        body += (i ? "," : "") + rows.at(i);
    return body + "]}";
}

QStringList tableRow(const youth::ListeCotisationsScreen* page, int row)
{
    // Reads the display text from the table's model. Six columns are taken because the seventh,
    // index 6, holds the delete button and has no text to compare.
    const QAbstractItemModel* model = page->findChild<core::ui::PaginatedTable*>()->model();
    QStringList cells;
    for (int column = 0; column < 6; ++column)
        cells.append(model->index(row, column).data().toString());
    return cells;
}

// The due types and youths the dues entry loads, answered once each without the demo data.
void scriptEntryLists(TestEnv& env)
{
    // These replies serve one load each; if the page asks again, the test server gives its own
    // answer. The amounts 1000 and 2500.5 cover a whole and a decimal figure, and the youths cover
    // a phone that is null, given or absent. Must be called before the page is built.
    env.server().scriptNext(
        kTypes,
        reply(
            200,
            R"({"success":true,"types_cotisation":[)"
            R"({"ID_TYPE_COTISATION":7,"libelle":"Cotisation mensuelle","montant":1000,"eglise_locale":"E","annee":2026},)"
            R"({"ID_TYPE_COTISATION":8,"libelle":"Dîme des jeunes","montant":2500.5,"eglise_locale":"E","annee":2026}]})"));
    env.server().scriptNext(
        kJeunes,
        reply(200, R"({"success":true,"jeunes":[)"
                   R"({"ID_JEUNE":11,"nom":"Kouassi","prenom":"Ange","telephone":null,"eglise_locale":"E"},)"
                   R"({"ID_JEUNE":12,"nom":"Yao","prenom":"Grâce","telephone":"+225","eglise_locale":"E"},)"
                   R"({"ID_JEUNE":13,"nom":"Bakou","prenom":"Esther","eglise_locale":"E"},)"
                   R"({"ID_JEUNE":14,"nom":"da Silva","prenom":"Hélène","eglise_locale":"E"}]})"));
}

void chooseFirstType(const PageDriver& p)
{
    QComboBox* combo = p.find<core::ui::ChoiceField>(QStringLiteral("typeField"))->combo();
    // setCurrentIndex changes the combo without sending activated, which Qt keeps for a choice
    // made by the user. The signal is emitted by hand so that the page reacts as it would to a
    // real choice, filling in the amount.
    combo->setCurrentIndex(0);
    emit combo->activated(0);
}

// The dues list's filters, refresh button and total card: in view whole, none under its minimum.
void checkFilterPanelWhole(const PageDriver& p)
{
    for (const QString& name : {QStringLiteral("yearFilter"), QStringLiteral("monthFilter"),
                                QStringLiteral("refreshButton"), QStringLiteral("totalCard")}) {
        const QWidget* shown = p.find<QWidget>(name);
        // visibleRegion leaves out what the ancestors clip, so its bounding rectangle equals the
        // widget's own only when no side is cut off. The second check catches a widget that is in
        // view but squeezed below its minimum width.
        QVERIFY2(shown->visibleRegion().boundingRect() == shown->rect(), qPrintable(name));
        QVERIFY2(shown->width() >= shown->minimumSizeHint().width(), qPrintable(name));
    }
}

// Every heading of the dues table shown shows whole, on one line or, in a band high enough, two;
// the name, the date and the actions are always shown.
void checkHeadingsWhole(core::ui::PaginatedTable* table)
{
    QTableView* view = table->view();
    const QFont font = table->tableStyle().headingFont;
    // The margin of 16 before the first column and half the spacing of 16 after it, at most.
    constexpr int padding = 24;
    // Walks over the columns of the model, hidden ones included. A column may be hidden for lack
    // of room unless it is one of the three kept headings; in that case the header section must be
    // hidden as well, so that heading and cells agree.
    for (int column = 0; column < view->model()->columnCount(); ++column) {
        const QString heading = view->model()->headerData(column, Qt::Horizontal).toString();
        const bool kept = heading == QStringLiteral("Nom Jeune") ||
                          heading == QStringLiteral("Date de Paiement") ||
                          heading == QStringLiteral("Actions");
        if (table->isColumnHidden(column)) {
            QVERIFY2(!kept, qPrintable(heading));
            QVERIFY(view->horizontalHeader()->isSectionHidden(column));
            continue;
        }
        // Lays the heading out in the section's width less the padding, on at most two lines. If
        // it does not fit, the result contains the ellipsis U+2026, and that character is what the
        // check looks for.
        const QString shown =
            core::ui::elidedLines(font, heading, view->horizontalHeader()->sectionSize(column) - padding, 2);
        QVERIFY2(!shown.contains(QChar(0x2026)), qPrintable(heading + QStringLiteral(": ") + shown));
    }
}

} // namespace

class YouthDuesTest : public QObject {
    Q_OBJECT
private slots:
    // Prepares the application once before the first test, since the pages built later rely on it.
    void initTestCase() { app::MyApp::prepare(*qApp); }

    // --- the dues service ---

    void serviceSendsTheQueryEncoded()
    {
        // A church name containing separators would break the query if it went out raw: the &
        // would start a new parameter and the # would end the query. The name used here holds
        // both, as well as + and =, and must arrive as one value.
        TestEnv env;
        QObject context;
        Captured<QList<youth::cotisations::Cotisation>> dues;
        youth::cotisations::getCotisations(2025, QStringLiteral("Saint Jean & Fils + #1=2"),
                                           QStringLiteral("Février"), &context, dues.done());
        QTRY_VERIFY(dues.result);
        QCOMPARE(
            env.server().lastRequest(kDues)->rawQuery,
            QByteArray(
                "eglise_locale=Saint%20Jean%20%26%20Fils%20%2B%20%231%3D2&annee=2025&mois=F%C3%A9vrier"));
        // The encoded text is checked above; here the server's decoded parameter must give back
        // the name that was passed in.
        QCOMPARE(env.server().lastRequest(kDues)->query.first().second,
                 QStringLiteral("Saint Jean & Fils + #1=2"));
        // An empty month is no month.
        Captured<QList<youth::cotisations::Cotisation>> all;
        youth::cotisations::getCotisations(2025, kChurch, QString(), &context, all.done());
        QTRY_VERIFY(all.result);
        // With an empty month the mois parameter is left out altogether instead of being sent
        // without a value.
        QCOMPARE(env.server().lastRequest(kDues)->rawQuery, kChurchQuery + "&annee=2025");
        Captured<youth::cotisations::Nothing> deleted;
        youth::cotisations::deleteCotisation(42, &context, deleted.done());
        QTRY_VERIFY(deleted.result);
        QCOMPARE(env.server().lastRequest(kDeleteDue)->rawQuery, QByteArray("id_cotisation=42"));
    }

    void serviceReadsDues_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error"); // empty: the list is read
        // An id of -1 marks the row whose list is read but empty. In the failure rows both numbers
        // are 0 and are not looked at, because the test returns before reaching them.
        QTest::addColumn<qint64>("firstId");
        QTest::addColumn<qint64>("firstHundredths");

        const QString prefix =
            QStringLiteral("Erreur réseau/inattendue lors de la récupération des cotisations: ");
        // Dues are read leniently: an id in digits and an amount in text are both accepted. The
        // amount 2500.5 is compared as 250050 hundredths, which keeps floating point out of the
        // comparison.
        QTest::newRow("id as digits, amount as text") << 200 << duesReply({dueRow("\"12\"", "\"2500.5\"")})
                                                      << QString() << qint64(12) << qint64(250050);
        QTest::newRow("integral real id counts as that integer, read by its value")
            << 200 << duesReply({dueRow("12.0", "5000")}) << QString() << qint64(12) << qint64(500000);
        QTest::newRow("payment date with a time")
            << 200 << duesReply({dueRow("4", "100", "\"2024-03-05T10:30:00\"")}) << QString() << qint64(4)
            << qint64(10000);
        QTest::newRow("empty list") << 200 << QByteArray(R"({"success":true,"cotisations":[]})") << QString()
                                    << qint64(-1) << qint64(0);
        // The counterpart of the 12.0 row: a real id counts only when it has no fraction, so 12.5
        // makes the whole list fail and names the field.
        QTest::newRow("fractional id")
            << 200 << duesReply({dueRow("12.5", "100")}) << prefix + QStringLiteral("champ « ID » invalide")
            << qint64(0) << qint64(0);
        QTest::newRow("month null") << 200 << duesReply({dueRow("1", "100", "\"2024-03-05\"", "null")})
                                    << prefix + QStringLiteral("champ « MOIS » invalide") << qint64(0)
                                    << qint64(0);
        QTest::newRow("date not a date")
            << 200 << duesReply({dueRow("1", "100", "\"05/03/2024\"")})
            << prefix + QStringLiteral("champ « DATE_PAIEMENT » invalide") << qint64(0) << qint64(0);
        // The same body gets two different texts depending on the code. On 200 the failure is
        // described as a false success in the reply, while on 500 it is the general text for
        // failing to fetch the dues.
        QTest::newRow("200, success false, no message")
            << 200 << QByteArray(R"({"success":false})")
            << prefix + QStringLiteral("Opération échouée (succès faux dans la réponse API).") << qint64(0)
            << qint64(0);
        QTest::newRow("500, success false")
            << 500 << QByteArray(R"({"success":false})")
            << prefix + QStringLiteral("Échec de la récupération des cotisations.") << qint64(0) << qint64(0);
        // Success alone is not enough: without the list the call fails, and the reply's own
        // message becomes the reason.
        QTest::newRow("success without the list")
            << 200 << QByteArray(R"({"success":true,"message":"Rien"})") << prefix + QStringLiteral("Rien")
            << qint64(0) << qint64(0);
        QTest::newRow("HTML error page")
            << 500 << QByteArray("<h1>Erreur</h1>")
            << prefix + QStringLiteral(
                            "Réponse de l'API invalide (non JSON) - Statut: 500, Corps: <h1>Erreur</h1>")
            << qint64(0) << qint64(0);
    }

    void serviceReadsDues()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        QFETCH(qint64, firstId);
        QFETCH(qint64, firstHundredths);
        TestEnv env;
        env.server().scriptNext(kDues, reply(status, body));
        QObject context;
        Captured<QList<youth::cotisations::Cotisation>> dues;
        youth::cotisations::getCotisations(2024, kChurch, std::nullopt, &context, dues.done());
        QTRY_VERIFY(dues.result);
        // The text is compared before the flag, so an unexpected failure shows its reason in the
        // test log and not merely a false value.
        QCOMPARE(dues.result->message, error);
        QCOMPARE(dues.result->ok(), error.isEmpty());
        if (!dues.result->ok())
            return;
        if (firstId < 0) {
            QVERIFY(dues.result->value->isEmpty());
            return;
        }
        QCOMPARE(dues.result->value->first().id, firstId);
        QCOMPARE(dues.result->value->first().montant.hundredths(), firstHundredths);
        // Holds for the plain date and for the one with a time of 10:30, because only the date
        // part is compared.
        QCOMPARE(dues.result->value->first().datePaiement.date(), QDate(2024, 3, 5));
    }

    void serviceReadsYouthsAndTypes_data()
    {
        // The path chooses which service call the test makes; the two share one table because they
        // take the same church and report failures in the same way.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");

        const QString jeunes =
            QStringLiteral("Erreur réseau/inattendue lors de la récupération des jeunes: ");
        const QString types =
            QStringLiteral("Erreur réseau/inattendue lors de la récupération des types de cotisation: ");
        QTest::newRow("youth without phone")
            << kJeunes
            << QByteArray(
                   R"({"success":true,"jeunes":[{"ID_JEUNE":1,"nom":"A","prenom":"B","eglise_locale":"E"}]})")
            << QString();
        QTest::newRow("youth without church")
            << kJeunes
            << QByteArray(
                   R"({"success":true,"jeunes":[{"ID_JEUNE":1,"nom":"A","prenom":"B","telephone":null}]})")
            << jeunes + QStringLiteral("champ « eglise_locale » invalide");
        // Stricter than the dues, whose ID may be digits in text: here a youth's id in text makes
        // the call fail.
        QTest::newRow("youth id as text")
            << kJeunes
            << QByteArray(
                   R"({"success":true,"jeunes":[{"ID_JEUNE":"1","nom":"A","prenom":"B","eglise_locale":"E"}]})")
            << jeunes + QStringLiteral("champ « ID_JEUNE » invalide");
        QTest::newRow("youths not a list") << kJeunes << QByteArray(R"({"success":true,"jeunes":{}})")
                                           << jeunes + QStringLiteral("« jeunes » n'est pas une liste");
        QTest::newRow("type with integer amount")
            << kTypes
            << QByteArray(
                   R"({"success":true,"types_cotisation":[{"ID_TYPE_COTISATION":2,"libelle":"L","montant":5000,"eglise_locale":"E","annee":2025}]})")
            << QString();
        // The same strictness for a type's amount: "5000" in text is refused, although a due
        // accepts an amount in text.
        QTest::newRow("type amount as text")
            << kTypes
            << QByteArray(
                   R"({"success":true,"types_cotisation":[{"ID_TYPE_COTISATION":2,"libelle":"L","montant":"5000","eglise_locale":"E","annee":2025}]})")
            << types + QStringLiteral("champ « montant » invalide");
        QTest::newRow("types refused")
            << kTypes << QByteArray(R"({"success":false,"message":"Non"})") << types + QStringLiteral("Non");
    }

    void serviceReadsYouthsAndTypes()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        TestEnv env;
        env.server().scriptNext(path, reply(200, body));
        QObject context;
        QString message;
        bool done = false;
        // The route decides between two calls whose results have different types. Both callbacks
        // reduce the outcome to the message and a flag, so the checks below serve either one.
        if (path == kJeunes) {
            youth::cotisations::getJeunes(kChurch, &context,
                                          [&](const core::Outcome<QList<youth::cotisations::Jeune>>& r) {
                                              message = seen(r).message;
                                              done = true;
                                          });
        } else {
            youth::cotisations::getCotisationTypes(
                kChurch, &context, [&](const core::Outcome<QList<youth::cotisations::CotisationType>>& r) {
                    message = seen(r).message;
                    // Runs for the accepted row only, where 5000 francs are 500000 hundredths. If
                    // the comparison fails it leaves the callback before done is set, so the wait
                    // below fails too.
                    if (r.ok())
                        QCOMPARE(r.value().first().montant.hundredths(), qint64(500000));
                    done = true;
                });
        }
        QTRY_VERIFY(done);
        QCOMPARE(message, error);
        QCOMPARE(env.server().lastRequest(path)->method, QStringLiteral("GET"));
        QCOMPARE(env.server().lastRequest(path)->rawQuery, kChurchQuery);
    }

    void deleteIsDoneOnlyOnTwoHundredWithSuccess_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");

        const QString prefix =
            QStringLiteral("Erreur réseau/inattendue lors de la suppression de la cotisation: ");
        QTest::newRow("done") << 200 << QByteArray(R"({"success":true})") << QString();
        QTest::newRow("refused") << 200 << QByteArray(R"({"success":false,"message":"Introuvable"})")
                                 << prefix + QStringLiteral("Introuvable");
        // An empty object is valid JSON but does not say that anything was deleted, so it counts
        // as a failure with the general text.
        QTest::newRow("no success key: no word that it was done")
            << 200 << QByteArray(R"({})")
            << prefix + QStringLiteral("Échec de la suppression de la cotisation.");
        QTest::newRow("500, success false")
            << 500 << QByteArray(R"({"success":false})")
            << prefix + QStringLiteral("Échec de la suppression de la cotisation.");
        // Both signs must agree. The body claims success, yet the 500 wins, so a deletion is not
        // reported as done on the strength of the body alone.
        QTest::newRow("500 with success true: the status refuses")
            << 500 << QByteArray(R"({"success":true})")
            << prefix + QStringLiteral("Échec de la suppression de la cotisation.");
    }

    void deleteIsDoneOnlyOnTwoHundredWithSuccess()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        TestEnv env;
        env.server().scriptNext(kDeleteDue, reply(status, body));
        QObject context;
        Captured<youth::cotisations::Nothing> deleted;
        youth::cotisations::deleteCotisation(7, &context, deleted.done());
        QTRY_VERIFY(deleted.result);
        QCOMPARE(deleted.result->ok(), error.isEmpty());
        QCOMPARE(deleted.result->message, error);
    }

    // The stand-in answers the check from the dues it holds: a due added is found, a due deleted is not.
    void existenceFollowsTheStoredDues()
    {
        // The true argument gives a server whose store already holds youths and due types. The
        // test needs real ids from it, because the due it adds and the question it asks must
        // concern the same youth and type.
        TestEnv env(true);
        QObject context;
        Captured<QList<youth::cotisations::Jeune>> jeunes;
        youth::cotisations::getJeunes(kChurch, &context, jeunes.done());
        Captured<QList<youth::cotisations::CotisationType>> types;
        youth::cotisations::getCotisationTypes(kChurch, &context, types.done());
        QTRY_VERIFY(jeunes.result && types.result);
        QVERIFY(!jeunes.result->value->isEmpty());
        const youth::cotisations::Jeune jeune = jeunes.result->value->at(3);
        const youth::cotisations::CotisationType type = types.result->value->first();
        const auto exists = [&] {
            Captured<youth::cotisations::Existence> check;
            youth::cotisations::checkCotisationExists(2099, jeune.id, type.id, QStringLiteral("Août"),
                                                      &context, check.done());
            // QTRY_VERIFY returns without a value when it fails, which is not allowed in a lambda
            // that returns bool. The inner lambda takes that return, and the next line then looks
            // at what was received.
            [&] { QTRY_VERIFY(check.result); }();
            return check.result && check.result->ok() && check.result->value->exists;
        };
        QVERIFY(!exists());
        youth::cotisations::NewCotisation due;
        // A year far ahead keeps this due apart from those already in the store: the query for
        // August 2099 further down must find exactly one.
        due.annee = 2099;
        due.datePaiement = QDate(2099, 8, 7);
        due.church = kChurch;
        due.idJeune = jeune.id;
        due.mois = QStringLiteral("Août");
        // 123456 hundredths are 1234.56 francs. A figure with centimes would show any rounding on
        // the way to the store and back.
        due.montant = core::format::Money::fromHundredths(123456);
        due.nom = jeune.nom;
        due.prenom = jeune.prenom;
        due.typeCotisation = type.libelle;
        Captured<std::optional<QString>> added;
        youth::cotisations::addCotisation(due, &context, added.done());
        QTRY_VERIFY(added.result);
        QVERIFY2(added.result->ok(), qPrintable(added.result->message));
        QVERIFY(exists());
        Captured<QList<youth::cotisations::Cotisation>> dues;
        youth::cotisations::getCotisations(2099, kChurch, QStringLiteral("Août"), &context, dues.done());
        QTRY_VERIFY(dues.result);
        QCOMPARE(dues.result->value->size(), 1);
        QCOMPARE(dues.result->value->first().montant.hundredths(), qint64(123456));
        Captured<youth::cotisations::Nothing> deleted;
        // The id comes from the list just read, since adding a due does not hand one back to this
        // test. Once that due is gone the same question must be answered with no.
        youth::cotisations::deleteCotisation(dues.result->value->first().id, &context, deleted.done());
        QTRY_VERIFY(deleted.result && deleted.result->ok());
        QVERIFY(!exists());
    }

    void standinRefusesBadDues_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");

        // Posted as raw JSON because the service's typed call could not produce some of these
        // bodies. Among the cases, 30 February is a day that does not exist and 1.005 has more
        // decimals than an amount in centimes can hold.
        QTest::newRow("amount as text")
            << QByteArray(
                   R"({"ID_JEUNE":1,"type_cotisation":"T","montant":"500","annee":2099,"mois":"Mars","nom":"A","prenom":"B","eglise_locale":"Église Locale de Bethel","date_paiement":"2099-03-01"})")
            << 400;
        QTest::newRow("unknown month")
            << QByteArray(
                   R"({"ID_JEUNE":1,"type_cotisation":"T","montant":500.0,"annee":2099,"mois":"Brumaire","nom":"A","prenom":"B","eglise_locale":"Église Locale de Bethel","date_paiement":"2099-03-01"})")
            << 400;
        QTest::newRow("impossible day")
            << QByteArray(
                   R"({"ID_JEUNE":1,"type_cotisation":"T","montant":500.0,"annee":2099,"mois":"Mars","nom":"A","prenom":"B","eglise_locale":"Église Locale de Bethel","date_paiement":"2099-02-30"})")
            << 400;
        QTest::newRow("three decimals")
            << QByteArray(
                   R"({"ID_JEUNE":1,"type_cotisation":"T","montant":1.005,"annee":2099,"mois":"Mars","nom":"A","prenom":"B","eglise_locale":"Église Locale de Bethel","date_paiement":"2099-03-01"})")
            << 400;
        // A youth that is not found is answered with code 200 and success false, unlike the
        // malformed bodies, which get 400. A caller that looked at the code alone would take this
        // for a success.
        QTest::newRow("youth of no church")
            << QByteArray(
                   R"({"ID_JEUNE":999999,"type_cotisation":"T","montant":500.0,"annee":2099,"mois":"Mars","nom":"A","prenom":"B","eglise_locale":"Église Locale de Bethel","date_paiement":"2099-03-01"})")
            << 200;
    }

    void standinRefusesBadDues()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        TestEnv env;
        core::RequestOptions json;
        // The content type is given explicitly since this request bypasses the dues service and
        // goes straight to the backend client.
        json.headers = {{"Content-Type", "application/json"}};
        std::optional<core::Reply> answer;
        env.backend().postJson(
            kAddDue, body, &env.backend(), [&](const core::Reply& r) { answer = r; }, json);
        QTRY_VERIFY(answer);
        QCOMPARE(*answer->status, status);
        QCOMPARE(QJsonDocument::fromJson(answer->body).object().value(QStringLiteral("success")),
                 QJsonValue(false));
        QObject context;
        Captured<QList<youth::cotisations::Cotisation>> dues;
        // Asks for the whole of 2099, the year the bodies name, to show that a refusal leaves no
        // due behind.
        youth::cotisations::getCotisations(2099, kChurch, std::nullopt, &context, dues.done());
        QTRY_VERIFY(dues.result);
        QVERIFY(dues.result->value->isEmpty());
    }

    // --- the dues entry ---

    void entryOpensOnToday()
    {
        TestEnv env;
        scriptEntryLists(env);
        PageDriver p(new youth::SaisieCotisationJeuneScreen(core::SessionChurch::named(kChurch)));
        auto* entry = p.find<youth::SaisieCotisationJeuneScreen>();
        // The page loads two lists, and being idle does not by itself prove that both have
        // arrived. Waiting for the types and the youths as well keeps the checks below from
        // running on a half-filled form.
        QTRY_VERIFY(!entry->isBusy() && !entry->types().isEmpty() && !entry->jeunes().isEmpty());
        QCOMPARE(p.find<core::ui::OutlinedField>(QStringLiteral("anneeField"))->text(),
                 QString::number(thisYear()));
        QCOMPARE(p.find<core::ui::OutlinedField>(QStringLiteral("dateField"))->text(),
                 QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
        QCOMPARE(p.find<core::ui::ChoiceField>(QStringLiteral("moisField"))->value(), thisMonth());
        QCOMPARE(p.find<core::ui::OutlinedField>(QStringLiteral("jeuneField"))->text(), QString());
        QCOMPARE(p.find<core::ui::OutlinedField>(QStringLiteral("montantField"))->text(), QString());
        QComboBox* types = p.find<core::ui::ChoiceField>(QStringLiteral("typeField"))->combo();
        // The type's amount of 1000 is shown with one decimal, as 1000.0, and the same form fills
        // the amount field once the type is chosen.
        QCOMPARE(types->itemText(0), QStringLiteral("Cotisation mensuelle (1000.0 F CFA)"));
        // Checked before a type is chosen, when the amount is still empty: the currency is not
        // shown beside an empty field. After the choice it must appear.
        QVERIFY(!p.find<core::ui::OutlinedField>(QStringLiteral("montantField"))->isSuffixTextShown());
        chooseFirstType(p);
        QCOMPARE(p.find<core::ui::OutlinedField>(QStringLiteral("montantField"))->text(),
                 QStringLiteral("1000.0"));
        QCOMPARE(p.find<core::ui::OutlinedField>(QStringLiteral("montantField"))->suffixText(),
                 QStringLiteral("F CFA"));
        QVERIFY(p.find<core::ui::OutlinedField>(QStringLiteral("montantField"))->isSuffixTextShown());
        // The lists were asked one after the other, by GET with the church.
        QCOMPARE(env.server().lastRequest(kTypes)->rawQuery, kChurchQuery);
        QCOMPARE(env.server().lastRequest(kJeunes)->rawQuery, kChurchQuery);
    }

    // At rest, loaded or not, the entry opens on its header card: the wallet icon, the title and the
    // church, whole, above the form.
    void entryShowsItsHeaderCard_data()
    {
        QTest::addColumn<QSize>("size");
        // Two window sizes, a small one and a large one, because the header could be pushed out or
        // cut in only one of them.
        QTest::newRow("800x600") << QSize(800, 600);
        QTest::newRow("1400x900") << QSize(1400, 900);
    }

    void entryShowsItsHeaderCard()
    {
        QFETCH(QSize, size);
        TestEnv env;
        scriptEntryLists(env);
        PageDriver p(new youth::SaisieCotisationJeuneScreen(core::SessionChurch::named(kChurch)), size);
        auto* entry = p.find<youth::SaisieCotisationJeuneScreen>();
        QTRY_VERIFY(!entry->isBusy() && !entry->types().isEmpty());
        // The idle flag says that the data has come, not that the layout has run. Positions and
        // visibility are read only after the pending events are handled.
        PageDriver::settle();
        auto* header = p.find<QWidget>(QStringLiteral("entryHeader"));
        QVERIFY(header && header->isVisible());
        QStringList texts;
        // Hidden labels are skipped, so a text that exists in the card but is not shown does not
        // satisfy the checks that follow.
        for (auto* label : header->findChildren<QLabel*>())
            if (label->isVisible())
                texts.append(label->text());
        QVERIFY(texts.contains(QStringLiteral("Enregistrer une nouvelle cotisation")));
        QVERIFY(texts.contains(QStringLiteral("Église : ") + kChurch));
        QVERIFY2(labelsPastTheirCard(header).isEmpty(), qPrintable(labelsPastTheirCard(header).join(u'\n')));
        // The icon shows: a label holding a picture.
        bool icon = false;
        // QLabel gives a null pixmap when it holds text, so a visible label with a non-null pixmap
        // is one that shows a picture.
        for (auto* label : header->findChildren<QLabel*>())
            icon = icon || (label->isVisible() && !label->pixmap().isNull());
        QVERIFY(icon);
        QVERIFY(header->geometry().bottom() < p.find<QWidget>(QStringLiteral("entryForm"))->geometry().top());
    }

    // The six fields flow in lines as wide as the window allows: two a line in a wide window, one in a
    // narrow one, never cut by its edge nor laid over each other, and filling their card's width.
    void entryFieldsWrapToTheWindow_data()
    {
        QTest::addColumn<int>("width");
        // The number of fields expected side by side. It drives both the check on the second field
        // and the step of the loop over the lines at the end.
        QTest::addColumn<int>("perLine");
        QTest::newRow("400") << 400 << 1;
        QTest::newRow("500") << 500 << 1;
        QTest::newRow("1100") << 1100 << 2;
    }

    void entryFieldsWrapToTheWindow()
    {
        QFETCH(int, width);
        QFETCH(int, perLine);
        TestEnv env;
        scriptEntryLists(env);
        PageDriver p(new youth::SaisieCotisationJeuneScreen(core::SessionChurch::named(kChurch)),
                     QSize(width, 800));
        auto* entry = p.find<youth::SaisieCotisationJeuneScreen>();
        QTRY_VERIFY(!entry->isBusy() && !entry->types().isEmpty());
        // Lets the layout place the fields for the loaded content before their rectangles are
        // read.
        QApplication::processEvents();
        const QStringList names{QStringLiteral("jeuneField"),   QStringLiteral("typeField"),
                                QStringLiteral("montantField"), QStringLiteral("moisField"),
                                QStringLiteral("anneeField"),   QStringLiteral("dateField")};
        const QWidget* viewport = p.find<QScrollArea>(QStringLiteral("entryScroll"))->viewport();
        QList<QRect> placed;
        for (const QString& name : names) {
            auto* field = p.find<QWidget>(name);
            // The fields may have different parents, so their positions are converted to the
            // viewport's coordinates before they are compared with its edges and with one another.
            const QRect r(field->mapTo(viewport, QPoint(0, 0)), field->size());
            // QRect::right() is left + width - 1, so the last pixel inside a viewport 400 wide is
            // 399 and the comparison is strict.
            QVERIFY2(r.left() >= 0 && r.right() < viewport->width(), qPrintable(name));
            for (const QRect& other : std::as_const(placed))
                QVERIFY2(!r.intersects(other), qPrintable(name));
            placed.append(r);
        }
        // Compares two yes-or-no answers: the second field shares the first one's line exactly
        // when two per line are expected. The third must stand lower in either case, so three on a
        // line would fail.
        QCOMPARE(placed.at(1).top() == placed.at(0).top(), perLine == 2);
        QVERIFY(placed.at(2).top() > placed.at(0).top());
        // The fields fill their card's width, its padding aside, line by line.
        const QWidget* card = p.find<QWidget>(QStringLiteral("entryForm"));
        // The card's contents rectangle less 24 pixels on each side is the room left to the
        // fields. If the card's padding changes, these numbers must change with it.
        const QRect inside =
            QRect(card->mapTo(viewport, card->contentsRect().topLeft()), card->contentsRect().size())
                .adjusted(24, 24, -24, -24);
        // Steps from line to line. With two per line it visits fields 0, 2 and 4 and checks the
        // left edge of each and the right edge of its neighbour; with one per line the same field
        // must reach both edges.
        for (int at = 0; at < placed.size(); at += perLine) {
            QCOMPARE(placed.at(at).left(), inside.left());
            QCOMPARE(placed.at(at + perLine - 1).right(), inside.right());
        }
    }

    void entryRefusesMissingFields()
    {
        TestEnv env;
        scriptEntryLists(env);
        PageDriver p(new youth::SaisieCotisationJeuneScreen(core::SessionChurch::named(kChurch)));
        auto* entry = p.find<youth::SaisieCotisationJeuneScreen>();
        QTRY_VERIFY(!entry->isBusy() && !entry->types().isEmpty());
        // Clears the log after the two lists have loaded. The counter of started requests is noted
        // separately, because it would also reveal a request that had begun but not yet reached
        // the server.
        env.server().clearRequests();
        const int before = env.requestsStarted();
        p.click(QStringLiteral("submitButton"));
        // The month, year and date are filled when the form opens, so the youth and the type are
        // among what is missing. Each gets its own error text, besides the dialog for the form as
        // a whole.
        QCOMPARE(p.find<core::ui::OutlinedField>(QStringLiteral("jeuneField"))->errorText(),
                 QStringLiteral("Veuillez sélectionner un jeune."));
        QCOMPARE(p.find<core::ui::ChoiceField>(QStringLiteral("typeField"))->errorText(),
                 QStringLiteral("Veuillez sélectionner un type de cotisation."));
        QVERIFY(dialogTexts(p).contains(
            QStringLiteral("Champs manquants|Veuillez remplir tous les champs requis.")));
        QCOMPARE(env.requestsStarted(), before);
    }

    void entryPicksAYouthBySearch()
    {
        TestEnv env;
        scriptEntryLists(env);
        PageDriver p(new youth::SaisieCotisationJeuneScreen(core::SessionChurch::named(kChurch)));
        auto* entry = p.find<youth::SaisieCotisationJeuneScreen>();
        QTRY_VERIFY(!entry->isBusy() && !entry->jeunes().isEmpty());
        // The click goes to the line edit inside the field, as a user's would, and opens the
        // picker without any direct call on the page.
        QTest::mouseClick(p.find<core::ui::OutlinedField>(QStringLiteral("jeuneField"))->edit(),
                          Qt::LeftButton);
        auto* picker = p.find<youth::SelectionJeuneDialog>();
        QVERIFY(picker);
        QCOMPARE(picker->shownJeunes().size(), entry->jeunes().size());
        // Capital letters find names written in lower case, and the match may lie inside a name:
        // KOU is at the start of Kouassi and at the end of Bakou.
        p.type(QStringLiteral("searchField"), QStringLiteral("KOU"));
        QCOMPARE(picker->shownJeunes().size(), 2); // Kouassi, Bakou
        // Accents are not folded: "grace" does not find Grâce.
        picker->findChild<QLineEdit*>()->setText(QStringLiteral("gr"));
        // The letters before the accented one are enough to find the name, so "gr" matches while
        // "grace", with a plain a, does not.
        QCOMPARE(picker->shownJeunes().size(), 1);
        picker->findChild<QLineEdit*>()->setText(QStringLiteral("grace"));
        QVERIFY(picker->shownJeunes().isEmpty());
        picker->findChild<QLineEdit*>()->setText(QStringLiteral("zzz"));
        QVERIFY(picker->shownJeunes().isEmpty());
        QVERIFY(picker->findChild<QLabel*>(QStringLiteral("noJeune"))->isVisible());
        // Brings back two matches after the empty result. The first card found below then belongs
        // to the first youth shown, which is why that youth is noted before the click.
        picker->findChild<QLineEdit*>()->setText(QStringLiteral("kou"));
        const youth::cotisations::Jeune first = picker->shownJeunes().first();
        QTest::mouseClick(picker->findChild<QPushButton*>(QStringLiteral("jeuneCard")), Qt::LeftButton);
        PageDriver::settle();
        QCOMPARE(entry->selectedJeune()->id, first.id);
        QCOMPARE(p.find<core::ui::OutlinedField>(QStringLiteral("jeuneField"))->text(),
                 first.nom + QLatin1Char(' ') + first.prenom);
    }

    // By the keys alone: Return opens the list with the focus on its search, where a name typed with
    // its blank finds the youth and presses no card; Tab goes down to the first youth found, Return
    // picks it. Opened again, the list starts on its search once more.
    void entryPicksAYouthByKeyboard()
    {
        TestEnv env;
        scriptEntryLists(env);
        PageDriver p(new youth::SaisieCotisationJeuneScreen(core::SessionChurch::named(kChurch)));
        auto* entry = p.find<youth::SaisieCotisationJeuneScreen>();
        QTRY_VERIFY(!entry->isBusy() && !entry->jeunes().isEmpty());
        QLineEdit* field = p.find<core::ui::OutlinedField>(QStringLiteral("jeuneField"))->edit();
        field->setFocus(Qt::TabFocusReason);
        // Return on the field has to do what a mouse click does, otherwise the form could not be
        // filled from the keyboard.
        QTest::keyClick(field, Qt::Key_Return);
        auto* picker = p.find<youth::SelectionJeuneDialog>();
        QVERIFY(picker);
        QLineEdit* search = picker->findChild<QLineEdit*>(QStringLiteral("searchField"));
        QCOMPARE(QApplication::focusWidget(), search);
        // The keys are sent to whatever has the focus, not to the search field by name. If the
        // blank moved the focus or pressed a card, the picker would close or a youth would be
        // chosen, and the next checks would show it.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Bakou Esther"));
        PageDriver::settle(); // the cards found show once the events have run
        QVERIFY(p.find<youth::SelectionJeuneDialog>());
        QVERIFY(!entry->selectedJeune());
        QCOMPARE(search->text(), QStringLiteral("Bakou Esther"));
        // Sets a shorter search in lower case, which must leave one youth, Bakou, whose card is
        // the next stop for Tab.
        search->setText(QStringLiteral("bakou"));
        PageDriver::settle();
        const youth::cotisations::Jeune found = picker->shownJeunes().first();
        QCOMPARE(found.nom, QStringLiteral("Bakou"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("jeuneCard"));
        // The card's accessible name carries the surname and first name, so that a screen reader
        // can tell the cards apart.
        QCOMPARE(QApplication::focusWidget()->accessibleName(), found.nom + QLatin1Char(' ') + found.prenom);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        PageDriver::settle();
        QVERIFY(entry->selectedJeune());
        QCOMPARE(entry->selectedJeune()->id, found.id);

        field->setFocus(Qt::TabFocusReason);
        QTest::keyClick(field, Qt::Key_Return);
        picker = p.find<youth::SelectionJeuneDialog>();
        QVERIFY(picker);
        QCOMPARE(QApplication::focusWidget(), picker->findChild<QLineEdit*>(QStringLiteral("searchField")));
        // Escape closes the picker without choosing, and the youth picked earlier must still be
        // selected.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        PageDriver::settle();
        QVERIFY(!p.find<youth::SelectionJeuneDialog>());
        QCOMPARE(entry->selectedJeune()->id, found.id);
    }

    void entryChecksBeforeAdding_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("added");
        QTest::addColumn<QString>("dialog");

        // The expected text has two layers: the page's own words come first, then those of the
        // service call that checks for an existing due. The rows add only the innermost reason.
        const QString check = QStringLiteral("Erreur|Erreur lors de l'enregistrement: Erreur "
                                             "réseau/inattendue lors de la vérification de la cotisation: ");
        // The only row in which the due is added. The others stop after the check, either because
        // the due exists or because the answer cannot be relied on.
        QTest::newRow("not recorded yet") << 200 << QByteArray(R"({"success":true,"exists":false})") << true
                                          << QStringLiteral("Succès|Cotisation enregistrée avec succès.");
        QTest::newRow("recorded, with a message")
            << 200 << QByteArray(R"({"success":true,"exists":true,"message":"Déjà payée."})") << false
            << QStringLiteral("Cotisation existante|Déjà payée.");
        QTest::newRow("recorded, no message")
            << 200 << QByteArray(R"({"success":true,"exists":true})") << false
            << QStringLiteral(
                   "Cotisation existante|Cette cotisation existe déjà pour ce jeune, ce type et ce mois.");
        // The value must be a JSON boolean. The text "false" is not taken as no, since guessing
        // here could record a payment twice.
        QTest::newRow("exists as text")
            << 200 << QByteArray(R"({"success":true,"exists":"false"})") << false
            << check +
                   QStringLiteral(
                       R"(Réponse de l'API invalide - Statut: 200, Corps: {"success":true,"exists":"false"})");
        QTest::newRow("exists missing")
            << 200 << QByteArray(R"({"success":true})") << false
            << check + QStringLiteral(R"(Réponse de l'API invalide - Statut: 200, Corps: {"success":true})");
        QTest::newRow("refused") << 200 << QByteArray(R"({"success":false,"message":"Refusé"})") << false
                                 << check + QStringLiteral("Refusé");
        QTest::newRow("success missing")
            << 200 << QByteArray(R"({"exists":false})") << false
            << check + QStringLiteral("Opération échouée (succès faux dans la réponse API).");
        // The body says the due is not recorded, but the code is 500, so the answer is discarded
        // and nothing is added.
        QTest::newRow("500 saying not recorded")
            << 500 << QByteArray(R"({"success":true,"exists":false})") << false
            << check +
                   QStringLiteral(
                       R"(Réponse de l'API invalide - Statut: 500, Corps: {"success":true,"exists":false})");
        QTest::newRow("HTML page")
            << 500 << QByteArray("<b>panne</b>") << false
            << check +
                   QStringLiteral("Réponse de l'API invalide (non JSON) - Statut: 500, Corps: <b>panne</b>");
    }

    void entryChecksBeforeAdding()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, added);
        QFETCH(QString, dialog);
        TestEnv env;
        scriptEntryLists(env);
        PageDriver p(new youth::SaisieCotisationJeuneScreen(core::SessionChurch::named(kChurch)));
        auto* entry = p.find<youth::SaisieCotisationJeuneScreen>();
        QTRY_VERIFY(!entry->isBusy() && !entry->types().isEmpty() && !entry->jeunes().isEmpty());
        // The second youth of the scripted list, id 12, with the accented first name; the first
        // type has id 7. Both ids appear in the request bodies compared below.
        const youth::cotisations::Jeune jeune = entry->jeunes().at(1);
        entry->selectJeune(jeune);
        chooseFirstType(p);
        const youth::cotisations::CotisationType type = *entry->selectedType();
        // Empties the log so that the counts below concern this save alone, without the two
        // requests that loaded the lists.
        env.server().clearRequests();
        env.server().scriptNext(kCheck, reply(status, body));
        // Queued in every case, even where no add should follow. Should the page go on wrongly,
        // the add would succeed, and the request count would still show it.
        env.server().scriptNext(
            kAddDue, reply(200, R"({"success":true,"message":"Cotisation enregistrée avec succès."})"));
        p.click(QStringLiteral("submitButton"));
        QTRY_VERIFY(!entry->isBusy() && p.dialog());
        QTRY_COMPARE(dialogTexts(p), dialog);
        // Compared as bytes, so the order of the keys and the absence of blanks count too. The ids
        // and the year are numbers, the month is text.
        QCOMPARE(env.server().lastRequest(kCheck)->body,
                 QStringLiteral(R"({"ID_JEUNE":%1,"ID_TYPE_COTISATION":%2,"mois":"%3","annee":%4})")
                     .arg(jeune.id)
                     .arg(type.id)
                     .arg(thisMonth())
                     .arg(thisYear())
                     .toUtf8());
        // Waits until no request is under way before counting; an add sent slightly late would
        // otherwise go unnoticed.
        QVERIFY(env.waitUntilQuiet());
        QCOMPARE(env.requestCount(kAddDue), added ? 1 : 0);
        if (!added) {
            // Nothing was recorded: the form keeps what was chosen.
            QCOMPARE(entry->selectedJeune()->id, jeune.id);
            QCOMPARE(entry->selectedType()->id, type.id);
            return;
        }
        // The due carries the label of its type, not the id used in the check, and the amount
        // keeps its decimal as 1000.0. The five texts go in through one call to arg, so a percent
        // sign in one of them would not be taken for a placeholder.
        QCOMPARE(
            env.server().lastRequest(kAddDue)->body,
            QStringLiteral(R"({"ID_JEUNE":%1,"type_cotisation":"%2","montant":1000.0,"annee":%3,"mois":"%4",)"
                           R"("nom":"%5","prenom":"%6","eglise_locale":"%7","date_paiement":"%8"})")
                .arg(jeune.id)
                .arg(type.libelle)
                .arg(thisYear())
                .arg(thisMonth(), jeune.nom, jeune.prenom, kChurch,
                     QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")))
                .toUtf8());
        // "application/json" is 16 characters long, so the comparison ignores whatever may follow
        // it, such as a charset.
        QCOMPARE(env.server().lastRequest(kAddDue)->header(QStringLiteral("Content-Type")).left(16),
                 QStringLiteral("application/json"));
        // Ready for the next due, and the lists asked again.
        QVERIFY(!entry->selectedJeune());
        QVERIFY(!entry->selectedType());
        QCOMPARE(p.find<core::ui::OutlinedField>(QStringLiteral("montantField"))->text(), QString());
        // Counted from the cleared log, this single request is the reload after the save, not the
        // one made at opening.
        QTRY_COMPARE(env.requestCount(kJeunes), 1);
    }

    void entryAddsOnlyOnTwoHundredWithSuccess_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("dialog");

        // The phrase stands twice on purpose in the expected text: once from the page and once
        // from the service's failure. The dropped row has it once, since the text for a lost
        // connection replaces the inner part.
        const QString error =
            QStringLiteral("Erreur|Erreur lors de l'enregistrement: Erreur lors de l'enregistrement: ");
        QTest::newRow("recorded, no message") << 200 << QByteArray(R"({"success":true})")
                                              << QStringLiteral("Succès|Cotisation enregistrée avec succès!");
        QTest::newRow("refused") << 200 << QByteArray(R"({"success":false,"message":"Doublon"})")
                                 << error + QStringLiteral("Doublon");
        QTest::newRow("refused, no message")
            << 200 << QByteArray(R"({"success":false})")
            << error + QStringLiteral("Opération échouée (succès faux dans la réponse API).");
        // A message without a success key is a failure, and the message is shown as its reason
        // even if it sounds like good news.
        QTest::newRow("no success key")
            << 200 << QByteArray(R"({"message":"Reçu"})") << error + QStringLiteral("Reçu");
        QTest::newRow("201 is no success: the script answers 200")
            << 201 << QByteArray(R"({"success":true})")
            << error + QStringLiteral(R"(Réponse de l'API invalide - Statut: 201, Corps: {"success":true})");
        // The line broke once the save had gone out: it may have been stored.
        QTest::newRow("dropped") << 0 << QByteArray()
                                 << QStringLiteral("Erreur|Erreur lors de l'enregistrement: ") +
                                        core::droppedWriteText();
    }

    void entryAddsOnlyOnTwoHundredWithSuccess()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, dialog);
        TestEnv env;
        scriptEntryLists(env);
        PageDriver p(new youth::SaisieCotisationJeuneScreen(core::SessionChurch::named(kChurch)));
        auto* entry = p.find<youth::SaisieCotisationJeuneScreen>();
        QTRY_VERIFY(!entry->isBusy() && !entry->types().isEmpty() && !entry->jeunes().isEmpty());
        const youth::cotisations::Jeune jeune = entry->jeunes().at(2);
        entry->selectJeune(jeune);
        chooseFirstType(p);
        env.server().scriptNext(kCheck, reply(200, R"({"success":true,"exists":false})"));
        // A status of 0 in the table stands for a connection that breaks after the request was
        // sent, as no HTTP code exists for it.
        env.server().scriptNext(kAddDue, status ? reply(status, body) : standin::ScriptedReply::drop());
        p.click(QStringLiteral("submitButton"));
        QTRY_VERIFY(!entry->isBusy() && p.dialog());
        QTRY_COMPARE(dialogTexts(p), dialog);
        // Taken from the expected title, so the table needs no separate column. It decides whether
        // the form must have been emptied or must still hold the choice.
        const bool recorded = dialog.startsWith(QStringLiteral("Succès"));
        // After a success the youth is cleared; after a failure the youth and the amount stay, so
        // the save can be tried again without entering them anew.
        QCOMPARE(entry->selectedJeune().has_value(), !recorded);
        if (!recorded)
            QCOMPARE(p.find<core::ui::OutlinedField>(QStringLiteral("montantField"))->text(),
                     QStringLiteral("1000.0"));
    }

    void entryFailedLoadSaysSo()
    {
        TestEnv env;
        // Only the request for the youths is scripted to fail. The page still has to end up idle,
        // with one dialog for the loading as a whole and neither list filled.
        env.server().scriptNext(kJeunes, reply(500, "<html/>"));
        PageDriver p(new youth::SaisieCotisationJeuneScreen(core::SessionChurch::named(kChurch)));
        auto* entry = p.find<youth::SaisieCotisationJeuneScreen>();
        QTRY_VERIFY(p.dialog());
        QTRY_COMPARE(dialogTexts(p),
                     QStringLiteral("Erreur de chargement|Impossible de charger les données initiales."));
        QTRY_VERIFY(!entry->isBusy());
        QVERIFY(entry->jeunes().isEmpty());
        QCOMPARE(p.find<core::ui::ChoiceField>(QStringLiteral("typeField"))->combo()->count(), 0);
    }

    // --- the dues list ---

    void duesListWaitsForTheChurch()
    {
        TestEnv env(true);
        // The page starts without knowing the church. It must not ask for dues until setChurch
        // gives a name, which the request count of zero confirms once the network is quiet.
        PageDriver p(new youth::ListeCotisationsScreen(core::SessionChurch::loading()));
        auto* page = p.find<youth::ListeCotisationsScreen>();
        QVERIFY(env.waitUntilQuiet());
        QCOMPARE(env.requestCount(kDues), 0);
        QCOMPARE(page->shownView(), QStringLiteral("empty"));
        // Nothing loaded yet: no total beside the empty text.
        QVERIFY(p.find<QWidget>(QStringLiteral("totalCard"))->isHidden());
        // Giving the church is what starts the first load; nothing else is clicked. Exactly one
        // request must follow, for the current year and without a month.
        page->setChurch(core::SessionChurch::named(kChurch));
        QTRY_COMPARE(page->shownView(), QStringLiteral("table"));
        QVERIFY(!p.find<QWidget>(QStringLiteral("totalCard"))->isHidden());
        QCOMPARE(env.requestCount(kDues), 1);
        QCOMPARE(env.server().lastRequest(kDues)->rawQuery,
                 kChurchQuery + "&annee=" + QByteArray::number(thisYear()));
        // Adds up the rows again independently, then compares the sum with the page's total and
        // with the text on the card.
        core::format::Money sum;
        for (const auto& due : page->cotisationsShown())
            sum += due.montant;
        QCOMPARE(page->total(), sum);
        QCOMPARE(p.total(), core::format::currencyAmountWithCents(sum, QStringLiteral("F")));
        QStringList years;
        for (int i = 0; i < p.find<QComboBox>(QStringLiteral("yearFilter"))->count(); ++i)
            years.append(p.find<QComboBox>(QStringLiteral("yearFilter"))->itemText(i));
        // The filter runs from five years back to four years ahead: 5 + 1 + 4 = 10 entries, in
        // ascending order.
        QCOMPARE(years.first(), QString::number(thisYear() - 5));
        QCOMPARE(years.last(), QString::number(thisYear() + 4));
        QCOMPARE(years.size(), 10);
    }

    void duesListShowsRowsAndTotal_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("total");

        // The second row gives its id and amount as text, and the amount must still count: 5000 +
        // 2500 = 7500. The column for the amount concerns the first row only.
        QTest::newRow("5000 and 2500 as text")
            << duesReply({dueRow("1", "5000"), dueRow("\"2\"", "\"2500\"")})
            << money(QStringLiteral("5_000,00~F")) << money(QStringLiteral("7_500,00~F"));
        QTest::newRow("500 and 250.5")
            << duesReply({dueRow("1", "500"), dueRow("2", "250.5")}) << money(QStringLiteral("500,00~F"))
            << money(QStringLiteral("750,50~F"));
        // Each row fits, their sum does not: the total says so, never a wrapped negative figure.
        QTest::newRow("a sum out of range")
            << duesReply({dueRow("1", "50000000000000000"), dueRow("2", "50000000000000000")})
            << money(QStringLiteral("50_000_000_000_000_000,00~F")) << QStringLiteral("Montant hors limites");
    }

    void duesListShowsRowsAndTotal()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, amount);
        QFETCH(QString, total);
        TestEnv env;
        env.server().scriptNext(kDues, reply(200, body));
        PageDriver p(new youth::ListeCotisationsScreen(core::SessionChurch::named(kChurch)));
        auto* page = p.find<youth::ListeCotisationsScreen>();
        QTRY_COMPARE(page->shownView(), QStringLiteral("table"));
        // The date arrives as 2024-03-05 and is shown day first. The surname and first name share
        // one cell.
        QCOMPARE(tableRow(page, 0),
                 (QStringList{QStringLiteral("Kouassi Ange"), QStringLiteral("Dîme des jeunes"), amount,
                              QStringLiteral("Mars"), QStringLiteral("2024"), QStringLiteral("05/03/2024")}));
        // For the row out of range, 50 000 000 000 000 000 francs are 5 × 10^18 hundredths, which
        // a signed 64-bit number holds. Two of them make 10^19, above its limit of about 9.22 ×
        // 10^18.
        QCOMPARE(p.total(), total);
    }

    void duesListFailureAndFilters()
    {
        TestEnv env(true);
        PageDriver p(new youth::ListeCotisationsScreen(core::SessionChurch::named(kChurch)));
        auto* page = p.find<youth::ListeCotisationsScreen>();
        QTRY_COMPARE(page->shownView(), QStringLiteral("table"));
        // The failure is queued after the first load has succeeded, so it hits the reload caused
        // by the month filter and shows that earlier rows do not stay beside an error.
        env.server().scriptNext(kDues, reply(500, "<html>panne</html>"));
        page->selectMonth(QStringLiteral("Février"));
        QTRY_COMPARE(page->shownView(), QStringLiteral("error"));
        QCOMPARE(p.error(),
                 QStringLiteral("Erreur de chargement des cotisations. Réponse du serveur invalide : "
                                "ce n'est pas du JSON."));
        // No total of 0 beside the failure.
        QVERIFY(p.find<QWidget>(QStringLiteral("totalCard"))->isHidden());
        QVERIFY(page->cotisationsShown().isEmpty());
        QVERIFY(env.server().lastRequest(kDues)->rawQuery.endsWith("&mois=F%C3%A9vrier"));
        // The filters stay; "Réessayer" loads them again.
        QCOMPARE(page->selectedMonth(), QStringLiteral("Février"));
        p.click(QStringLiteral("retryButton"));
        // Waits for the end of loading and then rules out the error, without naming the view:
        // whether February has dues depends on the store, and both the table and the empty view
        // are right.
        QTRY_VERIFY(page->shownView() != QStringLiteral("loading"));
        QVERIFY(page->shownView() != QStringLiteral("error"));
        QVERIFY(!p.find<QWidget>(QStringLiteral("totalCard"))->isHidden());
        for (const auto& due : page->cotisationsShown())
            QCOMPARE(due.mois, QStringLiteral("Février"));
        // This entry stands for the whole year, so the request must come out without any mois
        // parameter and not with the entry's text in it.
        page->selectMonth(QStringLiteral("Tous les mois"));
        QTRY_VERIFY(page->shownView() != QStringLiteral("loading"));
        QCOMPARE(env.server().lastRequest(kDues)->rawQuery,
                 kChurchQuery + "&annee=" + QByteArray::number(thisYear()));
        // The oldest year the filter offers has no dues in the store, which brings up the empty
        // view without scripting a reply.
        page->selectYear(thisYear() - 5);
        QTRY_VERIFY(page->shownView() != QStringLiteral("loading"));
        QCOMPARE(page->shownView(), QStringLiteral("empty"));
        QCOMPARE(p.empty(), QStringLiteral("Aucune cotisation trouvée pour les filtres sélectionnés."));
    }

    // Each filter of the dues, the balance and the due types, driven as at the keyboard (Space,
    // Down, Return), takes the entry its list shows highlighted, in the kit's highlight, and the page
    // asks for that one: the empty "Mois" of the dues reaches "Tous les mois" first.
    void filtersTakeTheEntryTheKeysHighlight_data()
    {
        QTest::addColumn<int>("page"); // 0 the dues, 1 the balance, 2 the due types
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("taken");
        // The end of what is sent, query and body together. Comparing the end is enough, as the
        // year or the month comes last.
        QTest::addColumn<QByteArray>("asked");
        const QByteArray year = QByteArray::number(thisYear());
        const QByteArray next = QByteArray::number(thisYear() + 1);
        // Nothing is chosen at first, so Down highlights the first entry, "Tous les mois". That
        // entry sends the church and the year but no month.
        QTest::newRow("dues, no month yet")
            << 0 << QStringLiteral("monthFilter") << kDues << QStringLiteral("Tous les mois")
            << kChurchQuery + "&annee=" + year;
        // The years ascend in this list and start on the current one, so one step down is the next
        // year.
        QTest::newRow("dues, year") << 0 << QStringLiteral("yearFilter") << kDues << QString::fromLatin1(next)
                                    << kChurchQuery + "&annee=" + next;
        QTest::newRow("balance, month") << 1 << QStringLiteral("monthFilter") << kBilan
                                        << QStringLiteral("Janvier") << "&annee=" + year + "&mois=Janvier";
        QTest::newRow("balance, year")
            << 1 << QStringLiteral("yearFilter") << kBilan << QString::fromLatin1(next) << "&annee=" + next;
        const QByteArray before = QByteArray::number(thisYear() - 1);
        // This list runs the other way, starting two years ahead and descending, so the same key
        // leads to the previous year. The page sends its filter in a JSON body, hence the
        // different form of the expected end.
        QTest::newRow("due types, year") << 2 << QStringLiteral("yearFilter") << kTypes
                                         << QString::fromLatin1(before) << "\"annee\":" + before + "}";
    }

    void filtersTakeTheEntryTheKeysHighlight()
    {
        QFETCH(int, page);
        QFETCH(QString, filter);
        QFETCH(QString, route);
        QFETCH(QString, taken);
        QFETCH(QByteArray, asked);
        TestEnv env(true);
        // Needed by the due types page, which takes its church from the session; the two other
        // pages receive theirs when they are built.
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        QWidget* shown = nullptr;
        if (page == 0)
            shown = new youth::ListeCotisationsScreen(core::SessionChurch::named(kChurch));
        else if (page == 1)
            shown = new youth::BilanGeneralScreen(core::SessionChurch::named(kChurch));
        else
            shown = new youth::ListeTypesCotisationScreenYULMARODovuduz;
        PageDriver p(shown);
        QTRY_VERIFY(env.requestCount(route) == 1);
        PageDriver::settle();
        auto* combo = p.find<QComboBox>(filter);
        // Keyboard focus needs an active window. Without this the combo might not react to the
        // keys as it does for a user.
        QApplication::setActiveWindow(combo->window());
        combo->setFocus(Qt::TabFocusReason);
        QTest::keyClick(combo, Qt::Key_Space);
        QAbstractItemView* list = combo->view();
        QTRY_VERIFY(list->isVisible());
        // Once the list is open, the keys go to its view and no longer to the combo, which has
        // handed over the keyboard.
        QTest::keyClick(list, Qt::Key_Down);
        PageDriver::settle();
        const ChoiceListLook look = lookOfOpenList(list);
        QVERIFY2(look.highlightedRow >= 0, qPrintable(look.describe()));
        QCOMPARE(combo->itemText(look.highlightedRow), taken);
        // The row must be highlighted in the colour the theme defines, not just be the current one
        // in the model, since the user picks by what is seen.
        QCOMPARE(look.highlightGround, core::theme::kChoiceHighlight);
        QTest::keyClick(list, Qt::Key_Return);
        QTRY_VERIFY(!list->isVisible());
        QCOMPARE(combo->currentText(), taken);
        // One request came from opening the page. Exactly one more must follow the choice, so
        // moving the highlight alone does not reload.
        QTRY_COMPARE(env.requestCount(route), 2);
        const auto request = env.server().lastRequest(route);
        // The dues and the balance use the query, the types use the body. Joining the two lets one
        // check serve the three pages.
        const QByteArray sent = request->rawQuery + request->body;
        QVERIFY2(sent.endsWith(asked), sent.constData());
    }

    // A failed load says what failed after the page's own words: the refusal's words, or that it
    // gave none.
    void duesListFailuresSayWhatFailed_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("words");
        QTest::newRow("refused") << QByteArray(R"({"success":false,"message":"Exercice clos"})")
                                 << QStringLiteral("Exercice clos");
        // There is no success key here, and the reason comes under "error" and not "message"; it
        // must be shown in the same way.
        QTest::newRow("error alone") << QByteArray(R"({"error":"Exercice clos"})")
                                     << QStringLiteral("Exercice clos");
        QTest::newRow("no words") << QByteArray(R"({"success":false})")
                                  << QStringLiteral("Échec de la récupération des cotisations.");
    }

    void duesListFailuresSayWhatFailed()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, words);
        TestEnv env;
        env.server().scriptNext(kDues, reply(200, answer));
        PageDriver p(new youth::ListeCotisationsScreen(core::SessionChurch::named(kChurch)));
        auto* page = p.find<youth::ListeCotisationsScreen>();
        QTRY_COMPARE(page->shownView(), QStringLiteral("error"));
        // The page puts its own sentence first and adds the reason without the longer prefix the
        // service places before its failures.
        QCOMPARE(p.error(), QStringLiteral("Erreur de chargement des cotisations. ") + words);
        QVERIFY(p.find<QWidget>(QStringLiteral("retryButton"))->isVisible());
    }

    // In the room the youth shell leaves beside its 280-px side menu: the filters and the total show
    // whole at every width (above the table when the page is too narrow for both side by side), and
    // from a 1200-px window up the table shows its seven headings whole without scrolling sideways.
    void duesListShowsWhole_data() { addWindowWidthRows(); }

    void duesListShowsWhole()
    {
        QFETCH(int, width);
        constexpr int sideMenu = 280;
        TestEnv env(true);
        // The page alone is put in the window, so the width of the side menu is taken off
        // beforehand: a window of 1200 leaves 920 pixels.
        PageDriver p(new youth::ListeCotisationsScreen(core::SessionChurch::named(kChurch)),
                     QSize(width - sideMenu, 800));
        auto* page = p.find<youth::ListeCotisationsScreen>();
        QTRY_COMPARE(page->shownView(), QStringLiteral("table"));
        PageDriver::settle();
        checkFilterPanelWhole(p);
        // The helper's checks end only the helper, so the test has to ask whether one failed and
        // stop by itself.
        if (QTest::currentTestFailed())
            return;
        auto* total = p.find<QLabel>(QStringLiteral("totalLabel"));
        // heightForWidth tells how high the label must be for its text at the present width. A
        // smaller height would mean that wrapped lines are cut off.
        QVERIFY(total->height() >= total->heightForWidth(total->width()));
        // Narrower windows may scroll the table sideways or drop columns, so the demands on the
        // table below start at 1200.
        if (width < 1200)
            return;
        auto* table = p.find<core::ui::PaginatedTable>(QStringLiteral("duesTable"));
        QTableView* view = table->view();
        QCOMPARE(view->horizontalScrollBar()->maximum(), 0);
        checkHeadingsWhole(table);
        if (QTest::currentTestFailed())
            return;
    }

    // In an 800x600 window (the room beside the side menu and under the app bar), the table keeps
    // several whole rows in view under the filters and the total, and every column: each row still
    // says whose due it is, of which type, month and year; the table scrolls sideways for them, its
    // headings show whole, a cut name shows whole on hover, and Tab reaches each row's delete button
    // in turn, scrolled into view when it has the focus.
    void duesListInALowWindow()
    {
        TestEnv env(true);
        // Gives a room of 520 by 544: 800 less 280 for the side menu and 600 less 56 for the app
        // bar.
        PageDriver p(new youth::ListeCotisationsScreen(core::SessionChurch::named(kChurch)),
                     QSize(800 - 280, 600 - 56));
        auto* page = p.find<youth::ListeCotisationsScreen>();
        QTRY_COMPARE(page->shownView(), QStringLiteral("table"));
        PageDriver::settle();
        checkFilterPanelWhole(p);
        if (QTest::currentTestFailed())
            return;
        auto* table = p.find<core::ui::PaginatedTable>(QStringLiteral("duesTable"));
        QTableView* view = table->view();
        const int viewportHeight = view->viewport()->height();
        int wholeRows = 0;
        for (int row = 0; row < view->model()->rowCount(); ++row) {
            // A row counts as whole when its top is not above the viewport and its bottom is not
            // below it; a row cut at the lower edge is left out.
            const int top = view->rowViewportPosition(row);
            if (top >= 0 && top + view->rowHeight(row) <= viewportHeight)
                ++wholeRows;
        }
        QVERIFY2(wholeRows >= 3, qPrintable(QString::number(wholeRows)));
        checkHeadingsWhole(table);
        if (QTest::currentTestFailed())
            return;
        const auto& due = page->cotisationsShown().first();
        // The cells may be cut in this narrow room, so the full name and type must be available as
        // tooltips.
        QCOMPARE(view->model()->index(0, 0).data(Qt::ToolTipRole).toString(),
                 due.nom + QLatin1Char(' ') + due.prenom);
        QCOMPARE(view->model()->index(0, 1).data(Qt::ToolTipRole).toString(), due.typeCotisation);
        for (int column = 0; column < view->model()->columnCount(); ++column)
            QVERIFY2(!table->isColumnHidden(column) && !view->horizontalHeader()->isSectionHidden(column),
                     qPrintable(view->model()->headerData(column, Qt::Horizontal).toString()));
        QCOMPARE(view->model()->index(0, 3).data().toString(), due.mois);
        QCOMPARE(view->model()->index(0, 4).data().toString(), QString::number(due.annee));
        // The bar's maximum is above zero only if the columns are wider than the viewport. Here
        // that is wanted: every column stays, and the user scrolls to reach the last ones.
        QVERIFY(view->horizontalScrollBar()->maximum() > 0);
        // Makes sure the page has more rows than fit, so that the Tab test below really has to
        // scroll to reach the last buttons.
        QVERIFY(wholeRows < table->shownRowCount());

        QApplication::setActiveWindow(p.window());
        // Focus changes are only dependable once the window is active, so the keyboard part waits
        // for that first.
        QVERIFY(QTest::qWaitForWindowActive(p.window()));
        p.find<QWidget>(QStringLiteral("refreshButton"))->setFocus(Qt::TabFocusReason);
        int bins = 0;
        // The limit of 40 steps ends the loop if Tab goes round without reaching the buttons.
        // Stops on other widgets are skipped and do not count.
        for (int step = 0; step < 40 && bins < table->shownRowCount(); ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* focused = QApplication::focusWidget();
            if (!focused || focused->objectName() != QStringLiteral("deleteCotisation"))
                continue;
            // sourceRowAt turns the position shown into the row of the data, and column 6 holds
            // the button. This proves that Tab follows the order on the screen.
            QCOMPARE(focused, table->cellWidget(table->sourceRowAt(bins), 6));
            ++bins;
            const QRect onViewport(focused->mapTo(view->viewport(), QPoint(0, 0)), focused->size());
            QVERIFY2(
                view->viewport()->rect().contains(onViewport),
                qPrintable(
                    QStringLiteral("bin %1 at %2,%3").arg(bins).arg(onViewport.x()).arg(onViewport.y())));
        }
        // Fails if the loop ran out of steps before reaching the button of the last row shown.
        QCOMPARE(bins, table->shownRowCount());
        // Then out of the table, to the page buttons under it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() &&
                QApplication::focusWidget()->objectName() != QStringLiteral("deleteCotisation"));
    }

    void duesListPagesByTen()
    {
        TestEnv env;
        QList<QByteArray> rows;
        for (int i = 1; i <= 25; ++i)
            rows.append(dueRow(QByteArray::number(i), "100"));
        env.server().scriptNext(kDues, reply(200, duesReply(rows)));
        PageDriver p(new youth::ListeCotisationsScreen(core::SessionChurch::named(kChurch)));
        auto* page = p.find<youth::ListeCotisationsScreen>();
        QTRY_COMPARE(page->shownView(), QStringLiteral("table"));
        auto* table = p.find<core::ui::PaginatedTable>(QStringLiteral("duesTable"));
        QCOMPARE(table->pageCount(), 3);
        QVERIFY(table->lastButton()->isVisible());
        table->lastPage();
        // 25 rows in pages of ten give 10, 10 and 5, so the last page shows five.
        QCOMPARE(table->shownRowCount(), 5);
        // The total covers all 25 rows, 25 × 100 = 2500, even while the page in view holds only
        // five of them.
        QCOMPARE(p.total(), money(QStringLiteral("2_500,00~F")));
    }

    void duesListDeletes_data()
    {
        QTest::addColumn<bool>("confirm");
        // Where no reply is scripted, the server really deletes the due from its store, and the
        // reload afterwards has one row less.
        QTest::addColumn<QByteArray>("scripted"); // empty: the stand-in answers
        QTest::addColumn<QString>("snackbar");

        QTest::newRow("cancelled") << false << QByteArray() << QString();
        QTest::newRow("deleted") << true << QByteArray()
                                 << QStringLiteral("Cotisation supprimée avec succès !");
        QTest::newRow("refused")
            << true << QByteArray(R"({"success":false,"message":"Verrouillée"})")
            << QStringLiteral("Erreur de suppression: Exception: Erreur réseau/inattendue lors de la "
                              "suppression de la cotisation: Verrouillée");
    }

    void duesListDeletes()
    {
        QFETCH(bool, confirm);
        QFETCH(QByteArray, scripted);
        QFETCH(QString, snackbar);
        TestEnv env(true);
        PageDriver p(new youth::ListeCotisationsScreen(core::SessionChurch::named(kChurch)));
        auto* page = p.find<youth::ListeCotisationsScreen>();
        QTRY_COMPARE(page->shownView(), QStringLiteral("table"));
        // The second row's bin: the confirmation names that due, as its row shows it.
        const youth::cotisations::Cotisation due = page->cotisationsShown().at(1);
        const qint64 id = due.id;
        const qsizetype count = page->cotisationsShown().size();
        if (!scripted.isEmpty())
            env.server().scriptNext(kDeleteDue, reply(200, scripted));
        auto* table = p.find<core::ui::PaginatedTable>(QStringLiteral("duesTable"));
        // Goes through sourceRowAt, so the button belongs to the second row shown even if the
        // table's order differs from that of the data.
        auto* bin = qobject_cast<QAbstractButton*>(table->cellWidget(table->sourceRowAt(1), 6));
        QVERIFY(bin);
        bin->click();
        const QString middle = QStringLiteral(" \u00b7 ");
        const QStringList shown = dialogTexts(p).split(u'|');
        // The dialog must name the youth, the type with its period, and the amount with its date,
        // so the user can see which due is about to go.
        for (const QString& line :
             {QStringLiteral("Êtes-vous sûr de vouloir supprimer cette cotisation ?"),
              due.nom + QLatin1Char(' ') + due.prenom,
              due.typeCotisation + middle + due.mois + QLatin1Char(' ') + QString::number(due.annee),
              currencyAmountWithCents(due.montant, QStringLiteral("F")) + middle +
                  core::format::frenchDate(due.datePaiement.date())})
            QVERIFY2(shown.contains(line), qPrintable(line + QStringLiteral(" in ") + shown.join(u'|')));
        clickInDialog(p, confirm ? QStringLiteral("confirmerSuppression")
                                 : QStringLiteral("annulerSuppression"));
        if (!confirm) {
            // Cancelling must send nothing. The wait gives a request started by mistake the time
            // to show up in the count.
            QVERIFY(env.waitUntilQuiet());
            QCOMPARE(env.requestCount(kDeleteDue), 0);
            return;
        }
        QVERIFY(p.waitForSnackbar(snackbar, 15000));
        QCOMPARE(env.server().lastRequest(kDeleteDue)->rawQuery, "id_cotisation=" + QByteArray::number(id));
        QVERIFY(env.waitUntilQuiet());
        // A deletion reloads the list, which makes two requests with the one at opening. A refusal
        // changes nothing in the store, so no reload is expected.
        QCOMPARE(env.requestCount(kDues), scripted.isEmpty() ? 2 : 1);
        QCOMPARE(page->cotisationsShown().size(), scripted.isEmpty() ? count - 1 : count);
    }

    // A deletion that fails leaves the due in the list: once the rows show again, the keys are back
    // on the bin the user pressed in a low window (its row drawn anew, or read again when the line
    // broke), whole in view and wearing its ring, whatever the failure.
    void refusedDeleteGivesTheFocusBack_data()
    {
        QTest::addColumn<int>("status"); // 0: the line breaks once the request has gone out
        QTest::addColumn<QByteArray>("body");
        // Only the start is compared, as the rest differs with the failure. For the dropped
        // connection the first 20 characters of the standard text are enough to recognise it.
        QTest::addColumn<QString>("snackbar"); // its start
        QTest::newRow("refused") << 200 << QByteArray(R"({"success":false,"message":"Verrouillée"})")
                                 << QStringLiteral("Erreur de suppression: ");
        QTest::newRow("500") << 500 << QByteArray("{}") << QStringLiteral("Erreur de suppression: ");
        QTest::newRow("not JSON") << 200 << QByteArray("oops") << QStringLiteral("Erreur de suppression: ");
        QTest::newRow("dropped") << 0 << QByteArray() << core::droppedDeleteText().left(20);
    }

    void refusedDeleteGivesTheFocusBack()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, snackbar);
        TestEnv env(true);
        PageDriver p(new youth::ListeCotisationsScreen(core::SessionChurch::named(kChurch)),
                     QSize(800 - 280, 600 - 56));
        // The whole test relies on the keyboard focus, which needs an active window before the
        // first key is sent.
        QApplication::setActiveWindow(p.window());
        QVERIFY(QTest::qWaitForWindowActive(p.window()));
        auto* page = p.find<youth::ListeCotisationsScreen>();
        QTRY_COMPARE(page->shownView(), QStringLiteral("table"));
        PageDriver::settle();
        auto* table = p.find<core::ui::PaginatedTable>(QStringLiteral("duesTable"));
        // The last row of the page: below the fold of the low window.
        const int row = table->sourceRowAt(table->shownRowCount() - 1);
        // Noted before the deletion, to check later that the request named this due and that no
        // row was lost.
        const qint64 id = page->cotisationsShown().at(row).id;
        const qsizetype count = page->cotisationsShown().size();
        env.server().scriptNext(kDeleteDue, status ? reply(status, body) : standin::ScriptedReply::drop());
        QWidget* bin = table->cellWidget(row, 6);
        QVERIFY(bin);
        // Reached by Tab, as a person at the keyboard does.
        p.find<QWidget>(QStringLiteral("refreshButton"))->setFocus(Qt::TabFocusReason);
        // Tabs on until the wanted button has the focus, at most 40 times. The comparison after
        // the loop reports the case where it was not reached.
        for (int step = 0; step < 40 && QApplication::focusWidget() != bin; ++step)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), bin);
        // Space on the focused button opens the confirmation, and Space again confirms it, so no
        // mouse event disturbs the focus under test.
        QTest::keyClick(bin, Qt::Key_Space);
        QTRY_VERIFY(p.dialog());
        QTest::keyClick(p.dialog()->findChild<QPushButton*>(QStringLiteral("confirmerSuppression")),
                        Qt::Key_Space);
        QVERIFY(p.waitForSnackbarStartingWith(snackbar, 15000));
        QVERIFY(env.waitUntilQuiet());
        QTRY_VERIFY(!p.dialog());
        // The rows may be drawn again after the snackbar has appeared. Settling first keeps the
        // focus from being read in between.
        PageDriver::settle();
        QCOMPARE(page->shownView(), QStringLiteral("table"));
        QCOMPARE(page->cotisationsShown().size(), count);
        QCOMPARE(env.server().lastRequest(kDeleteDue)->rawQuery, "id_cotisation=" + QByteArray::number(id));
        QWidget* focused = QApplication::focusWidget();
        // The button is looked up again and the earlier pointer is not used, since the row may
        // have been rebuilt and the old widget deleted with it.
        QWidget* sameBin = table->cellWidget(row, 6);
        QVERIFY2(focused && focused == sameBin,
                 qPrintable(QStringLiteral("the focus is on %1")
                                .arg(focused ? describeWidget(focused) : QStringLiteral("nothing"))));
        // Having the focus is not enough: it must be marked as keyboard focus and the ring must be
        // visible, or the user could not see where the keys go.
        QVERIFY(core::theme::hasKeyboardFocus(focused));
        const QWidget* ring = focused->findChild<QWidget*>(QStringLiteral("focusRing"));
        QVERIFY(ring && ring->isVisible());
        const QRect whole(focused->mapTo(p.window(), QPoint(0, 0)), focused->size());
        // Compares the part really shown with the widget's full rectangle, both in window
        // coordinates. They are equal only if the table has scrolled the button wholly into view.
        QVERIFY2(shownRect(focused) == whole, qPrintable(describeWidget(focused)));
    }

    void duesListReloadsWhenTheEntryCloses()
    {
        TestEnv env(true);
        PageDriver p(new youth::ListeCotisationsScreen(core::SessionChurch::named(kChurch)));
        auto* page = p.find<youth::ListeCotisationsScreen>();
        QTRY_COMPARE(page->shownView(), QStringLiteral("table"));
        p.click(QStringLiteral("addCotisationButton"));
        auto* entry = p.find<youth::SaisieCotisationJeuneScreen>();
        QVERIFY(entry);
        // Lets the entry page finish its own loading before it is left, so that its requests do
        // not overlap the count below.
        QTRY_VERIFY(!entry->isBusy());
        p.leave(QStringLiteral("backButton"));
        QVERIFY(env.waitUntilQuiet());
        // The list is asked again even though nothing was saved in the entry; the closing alone
        // causes the reload.
        QCOMPARE(env.requestCount(kDues), 2);
    }

    // --- due types ---

    void typeIcons_data()
    {
        QTest::addColumn<QString>("libelle");
        QTest::addColumn<QString>("icon");

        // The keyword must be recognised in capitals with an accent, so "DÎME" has to match as
        // "dîme" would.
        QTest::newRow("accented capitals")
            << QStringLiteral("DÎME des jeunes") << QStringLiteral("handshake");
        // This label contains two keywords. The expected icon is that of the offering, which fixes
        // the order in which the keywords are tried.
        QTest::newRow("offering before mission")
            << QStringLiteral("Offrandes de mission") << QStringLiteral("volunteer_activism");
        QTest::newRow("member") << QStringLiteral("Cotisation membre") << QStringLiteral("group");
        QTest::newRow("building") << QStringLiteral("Fonds du BÂTIMENT") << QStringLiteral("apartment");
        QTest::newRow("none") << QStringLiteral("Frais divers") << QStringLiteral("payments");
    }

    void typeIcons()
    {
        QFETCH(QString, libelle);
        QFETCH(QString, icon);
        QCOMPARE(youth::typeCotisationIcon(libelle), icon);
    }

    void typesListLoadsByYear()
    {
        TestEnv env(true);
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        PageDriver p(new youth::ListeTypesCotisationScreenYULMARODovuduz);
        auto* page = p.find<youth::ListeTypesCotisationScreenYULMARODovuduz>();
        // Read right after the page is built, before events have been handled, so the loading view
        // must be there from the start.
        QCOMPARE(page->shownView(), QStringLiteral("loading"));
        QTRY_COMPARE(page->shownView(), QStringLiteral("list"));
        // This page posts its filter as JSON, whereas the dues service asks the same route with a
        // query. The church is text and the year a number.
        QCOMPARE(
            env.server().lastRequest(kTypes)->body,
            QStringLiteral(R"({"eglise_locale":"%1","annee":%2})").arg(kChurch).arg(thisYear()).toUtf8());
        QCOMPARE(env.server().lastRequest(kTypes)->method, QStringLiteral("POST"));
        // The store holds four types for the current year and eight over all years, which is how
        // the effect of clearing the year shows below.
        QCOMPARE(page->types().size(), 4);
        QStringList amounts;
        for (QLabel* label : p.findAll<QLabel>(QStringLiteral("typeMontant")))
            amounts.append(label->text());
        QVERIFY(amounts.contains(money(QStringLiteral("1_000~FCFA"))));
        QVERIFY(amounts.contains(money(QStringLiteral("500~FCFA"))));
        p.click(QStringLiteral("clearYearButton"));
        QTRY_COMPARE(page->types().size(), 8);
        // With the year cleared the annee key is missing from the body altogether; it is not sent
        // as null or zero.
        QCOMPARE(env.server().lastRequest(kTypes)->body,
                 QStringLiteral(R"({"eglise_locale":"%1"})").arg(kChurch).toUtf8());
        // An index of -1 means that no entry is chosen, so the combo does not go on showing a year
        // that no longer filters.
        QCOMPARE(p.find<QComboBox>(QStringLiteral("yearFilter"))->currentIndex(), -1);
        QCOMPARE(p.find<QComboBox>(QStringLiteral("yearFilter"))->itemText(0),
                 QString::number(thisYear() + 2));
        page->selectYear(thisYear() + 2);
        QTRY_COMPARE(page->shownView(), QStringLiteral("empty"));
    }

    void typesListFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");

        // Ends right after the key of the amount, so each case adds its own value and closes the
        // object and the list.
        const QByteArray row =
            R"({"ID_TYPE_COTISATION":1,"libelle":"L","eglise_locale":"E","annee":2025,"montant":)";
        QTest::newRow("201 is a failure")
            << 201 << QByteArray(R"({"success":true,"types_cotisation":[]})")
            << QStringLiteral(R"(Erreur serveur: 201. Réponse: {"success":true,"types_cotisation":[]})");
        QTest::newRow("refused, no message") << 200 << QByteArray(R"({"success":false})")
                                             << QStringLiteral("Aucun type de cotisation trouvé.");
        QTest::newRow("refused with message")
            << 200 << QByteArray(R"({"success":false,"message":"Église inconnue"})")
            << QStringLiteral("Église inconnue");
        // The page wants whole francs: 5000.5 makes the load fail, although the dues service
        // accepts a type with a decimal amount from the same route.
        QTest::newRow("decimal amount")
            << 200 << R"({"success":true,"types_cotisation":[)" + row + "5000.5}]}"
            << QStringLiteral("Erreur réseau ou inattendue.");
        QTest::newRow("amount as text")
            << 200 << R"({"success":true,"types_cotisation":[)" + row + "\"5000\"}]}"
            << QStringLiteral("Erreur réseau ou inattendue.");
        QTest::newRow("not JSON") << 200 << QByteArray("<html/>")
                                  << QStringLiteral("Erreur réseau ou inattendue.");
    }

    void typesListFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        TestEnv env;
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        env.server().scriptNext(kTypes, reply(status, body));
        PageDriver p(new youth::ListeTypesCotisationScreenYULMARODovuduz);
        auto* page = p.find<youth::ListeTypesCotisationScreenYULMARODovuduz>();
        QTRY_COMPARE(page->shownView(), QStringLiteral("error"));
        QCOMPARE(p.error(), text);
        // A failure must leave no types behind, so the page cannot offer details or deletion for
        // rows that were not read.
        QVERIFY(page->types().isEmpty());
    }

    // A due type with a label of one unbroken 300-letter word and a large amount, and a dues total too
    // wide for its card, show whole inside their cards in the room beside the side menu of an 800 and
    // a 1400-px window: the card keeps to its list with its buttons in sight, and no text is cut.
    void longTextsStayInTheirCards_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("800") << 800;
        QTest::newRow("1400") << 1400;
    }
    void longTextsStayInTheirCards()
    {
        QFETCH(int, width);
        constexpr int sideMenu = 280;
        // The height belonging to each width, less 56 for the app bar, and the width less the side
        // menu: 800 gives a room of 520 by 544 and 1400 gives 1120 by 844.
        const QSize room(width - sideMenu, (width == 800 ? 600 : 900) - 56);
        // A word without blanks offers no place to wrap between words, which makes it the hardest
        // label to keep within a card.
        const QString word(300, QLatin1Char('W'));
        TestEnv env;
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        env.server().scriptNext(
            kTypes,
            reply(200, QStringLiteral(R"({"success":true,"types_cotisation":[{"ID_TYPE_COTISATION":1,)"
                                      R"("libelle":"%1","eglise_locale":"E","annee":2025,)"
                                      R"("montant":900000000000000}]})")
                           .arg(word)
                           .toUtf8()));
        {
            // The inner block destroys this window before the dues page is built, so only one page
            // is open at a time.
            PageDriver p(new youth::ListeTypesCotisationScreenYULMARODovuduz, room);
            auto* page = p.find<youth::ListeTypesCotisationScreenYULMARODovuduz>();
            QTRY_COMPARE(page->shownView(), QStringLiteral("list"));
            PageDriver::settle();
            auto* card = p.find<QWidget>(QStringLiteral("typeCotisationCard"));
            // The label keeps the full word as its text. What is tested is how it is laid out, not
            // whether it was shortened.
            QCOMPARE(card->findChild<QLabel*>(QStringLiteral("typeLibelle"))->text(), word);
            const QStringList past = labelsPastTheirCard(card);
            QVERIFY2(past.isEmpty(), qPrintable(past.join(QStringLiteral("; "))));
            for (const char* button : {"detailsType", "deleteType"}) {
                auto* shown = card->findChild<QAbstractButton*>(QString::fromLatin1(button));
                // The long label must not push the buttons out: each one has to be shown in full
                // and not be cut by a parent.
                QVERIFY2(showsWhole(shown) && !cutBy(shown), button);
            }
            const QList<CutText> cut = textsCutWithoutEllipsis(p.window());
            QVERIFY2(cut.isEmpty(), qPrintable(cut.isEmpty() ? QString() : cut.first().detail));
        }
        // The largest amount used in these tests for a single row, chosen so that the total is
        // wider than its card at the normal size.
        env.server().scriptNext(kDues, reply(200, duesReply({dueRow("1", "50000000000000000")})));
        PageDriver p(new youth::ListeCotisationsScreen(core::SessionChurch::named(kChurch)), room);
        auto* page = p.find<youth::ListeCotisationsScreen>();
        QTRY_COMPARE(page->shownView(), QStringLiteral("table"));
        PageDriver::settle();
        auto* total = p.find<QLabel>(QStringLiteral("totalLabel"));
        QCOMPARE(total->text(), money(QStringLiteral("50_000_000_000_000_000,00~F")));
        // On one line: a figure broken where the line ends would split a group of digits.
        QVERIFY2(total->height() < 2 * total->fontMetrics().lineSpacing(),
                 qPrintable(QString::number(total->height())));
        const QStringList past = labelsPastTheirCard(p.find<QWidget>(QStringLiteral("totalCard")));
        // The labels must stay within the card and, by the next check, must not be cut without an
        // ellipsis. A total with missing digits would read as a different amount.
        QVERIFY2(past.isEmpty(), qPrintable(past.join(QStringLiteral("; "))));
        const QList<CutText> cut = textsCutWithoutEllipsis(p.find<QWidget>(QStringLiteral("totalCard")));
        QVERIFY2(cut.isEmpty(), qPrintable(cut.isEmpty() ? QString() : cut.first().detail));
    }

    void typesListWithoutChurchAsksNothing()
    {
        TestEnv env;
        PageDriver p(new youth::ListeTypesCotisationScreenYULMARODovuduz);
        auto* page = p.find<youth::ListeTypesCotisationScreenYULMARODovuduz>();
        QTRY_COMPARE(page->shownView(), QStringLiteral("error"));
        // No one is signed in, so the page has no church to ask for. The text at opening differs
        // from the one after a retry, and both must come without a request.
        QCOMPARE(p.error(), QStringLiteral("Nom d'église locale non trouvé. Veuillez vous connecter."));
        p.click(QStringLiteral("retryButton"));
        QCOMPARE(p.error(),
                 QStringLiteral("Nom d'église locale manquant pour récupérer les types de cotisation."));
        QVERIFY(env.waitUntilQuiet());
        QCOMPARE(env.requestCount(kTypes), 0);
    }

    // A due type's card tells its label when clicked; its details button does the same from the
    // keyboard.
    void typeCardTellsItsLabelByClickOrKeyboard()
    {
        TestEnv env(true);
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        PageDriver p(new youth::ListeTypesCotisationScreenYULMARODovuduz);
        auto* page = p.find<youth::ListeTypesCotisationScreenYULMARODovuduz>();
        QTRY_COMPARE(page->shownView(), QStringLiteral("list"));
        // The expected text is built from the first type on the page, the one whose card and
        // button the lookups below find.
        const QString expected = QStringLiteral("Détails de \"%1\"").arg(page->types().first().libelle);
        auto* details = p.find<QAbstractButton>(QStringLiteral("detailsType"));
        QVERIFY(details);
        QCOMPARE(details->accessibleName(), QStringLiteral("Détails"));
        // The button must accept Tab, since a card that reacts only to clicks could not be reached
        // from the keyboard.
        QVERIFY(details->focusPolicy() & Qt::TabFocus);
        details->setFocus(Qt::TabFocusReason);
        QTest::keyClick(details, Qt::Key_Space);
        QVERIFY(p.waitForSnackbar(expected));
        // Both ways give the same text. Hiding the first snackbar makes sure the second wait is
        // met by a new one.
        p.snackbars()->hideCurrent();
        // The point lies near the card's top left corner, so the press lands on the card itself
        // and not on its details button.
        QTest::mouseClick(p.find<QWidget>(QStringLiteral("typeCotisationCard")), Qt::LeftButton, {},
                          QPoint(8, 8));
        QVERIFY(p.waitForSnackbar(expected));
    }

    // A deletion of a type whose reply cannot be read, or that timed out, is told in the page's words.
    void typesListDeleteFailuresOnTheLine_data()
    {
        QTest::addColumn<bool>("timeOut");
        QTest::addColumn<QString>("text");
        QTest::newRow("not JSON") << false << QStringLiteral("Erreur réseau lors de la suppression.");
        QTest::newRow("time-out") << true << core::timedOutDeleteText();
    }

    void typesListDeleteFailuresOnTheLine()
    {
        QFETCH(bool, timeOut);
        QFETCH(QString, text);
        TestEnv env(true);
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        PageDriver p(new youth::ListeTypesCotisationScreenYULMARODovuduz);
        QTRY_COMPARE(p.find<youth::ListeTypesCotisationScreenYULMARODovuduz>()->shownView(),
                     QStringLiteral("list"));
        // Two ways to leave the page without a usable answer: a request held until it times out,
        // or a page of HTML with code 200. Either must be set up before the click on the bin.
        if (timeOut)
            env.holdUntilTimeOut(kDeleteType);
        else
            env.server().scriptNext(kDeleteType, reply(200, "<html>"));
        p.click(QStringLiteral("deleteType"));
        clickInDialog(p, QStringLiteral("confirmerSuppression"));
        QVERIFY(p.waitForSnackbar(text));
        QVERIFY(env.waitUntilQuiet());
    }

    void typesListDeletes()
    {
        TestEnv env(true);
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        PageDriver p(new youth::ListeTypesCotisationScreenYULMARODovuduz);
        auto* page = p.find<youth::ListeTypesCotisationScreenYULMARODovuduz>();
        QTRY_COMPARE(page->shownView(), QStringLiteral("list"));
        // Taken before any deletion: the first type is the target of the three attempts, and its
        // id must appear in the last request.
        const qint64 id = page->types().first().idTypeCotisation;
        // Refused: a snackbar with the reply's words, the list as it was.
        env.server().scriptNext(kDeleteType, reply(200, R"({"success":false})"));
        p.click(QStringLiteral("deleteType"));
        clickInDialog(p, QStringLiteral("confirmerSuppression"));
        QVERIFY(p.waitForSnackbar(QStringLiteral("Échec de la suppression.")));
        env.server().scriptNext(kDeleteType, reply(500, "x"));
        p.click(QStringLiteral("deleteType"));
        clickInDialog(p, QStringLiteral("confirmerSuppression"));
        QVERIFY(p.waitForSnackbar(QStringLiteral("Erreur serveur lors de la suppression: 500")));
        // After two refusals the list must still hold its four types, so a failed deletion does
        // not take a card away.
        QCOMPARE(page->types().size(), 4);
        // The number of loads so far. The success dialog must not change it until it has been
        // confirmed.
        const int loads = env.requestCount(kTypes);
        p.click(QStringLiteral("deleteType"));
        clickInDialog(p, QStringLiteral("confirmerSuppression"));
        QTRY_VERIFY(dialogTexts(p).startsWith(
            QStringLiteral("Suppression Réussie|Type de cotisation supprimé avec succès.")));
        // The third attempt has no scripted reply, so the server removes the type from its store
        // and the reload can show three.
        QCOMPARE(env.server().lastRequest(kDeleteType)->body,
                 QStringLiteral(R"({"ID_TYPE_COTISATION":%1})").arg(id).toUtf8());
        // The reload waits for "OK".
        QVERIFY(env.waitUntilQuiet());
        QCOMPARE(env.requestCount(kTypes), loads);
        clickInDialog(p, QStringLiteral("deletedOk"));
        QTRY_COMPARE(page->types().size(), 3);
    }

    void typeEntryValidates_data()
    {
        QTest::addColumn<QString>("libelle");
        QTest::addColumn<QString>("montant");
        QTest::addColumn<QString>("annee");
        QTest::addColumn<QStringList>("errors"); // label, amount, year

        // Each field has its own text, and the three appear together, so the user does not have to
        // find the errors one at a time.
        QTest::newRow("all empty") << ""
                                   << ""
                                   << ""
                                   << QStringList{QStringLiteral("Veuillez entrer un libellé"),
                                                  QStringLiteral("Veuillez entrer un montant"),
                                                  QStringLiteral("Veuillez entrer une année")};
        // The two year rows, 1899 and 2101, lie beyond the accepted range on either side while the
        // label and the amount are valid, so the error can only come from the year.
        QTest::newRow("year too early")
            << "Dîme"
            << "100"
            << "1899"
            << QStringList{QString(), QString(),
                           QStringLiteral("Veuillez entrer une année valide (ex: 2024)")};
        QTest::newRow("year too late")
            << "Dîme"
            << "100"
            << "2101"
            << QStringList{QString(), QString(),
                           QStringLiteral("Veuillez entrer une année valide (ex: 2024)")};
    }

    void typeEntryValidates()
    {
        QFETCH(QString, libelle);
        QFETCH(QString, montant);
        QFETCH(QString, annee);
        QFETCH(QStringList, errors);
        TestEnv env;
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        PageDriver p(new youth::SaisieTypeCotisationScreenYULMARODovuduz);
        // The fields are set directly, the year included, because the form opens with the current
        // year filled in and the empty case has to remove it.
        p.find<core::ui::OutlinedField>(QStringLiteral("libelleField"))->setText(libelle);
        p.find<core::ui::OutlinedField>(QStringLiteral("montantField"))->setText(montant);
        p.find<core::ui::OutlinedField>(QStringLiteral("anneeField"))->setText(annee);
        const int before = env.requestsStarted();
        p.click(QStringLiteral("saveButton"));
        QCOMPARE((QStringList{p.find<core::ui::OutlinedField>(QStringLiteral("libelleField"))->errorText(),
                              p.find<core::ui::OutlinedField>(QStringLiteral("montantField"))->errorText(),
                              p.find<core::ui::OutlinedField>(QStringLiteral("anneeField"))->errorText()}),
                 errors);
        // Nothing may be sent while a field is wrong. The count of started requests shows this at
        // once, without waiting for the network.
        QCOMPARE(env.requestsStarted(), before);
    }

    void typeEntryAmounts_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown"); // "_" stands for the narrow no-break space
        QTest::addColumn<QString>("error"); // empty: saved
        QTest::addColumn<QString>("sent");  // the JSON integer sent when saved

        // The blank typed by the user and the separator shown are different characters: the field
        // replaces it with a narrow no-break space, and the request carries plain digits.
        QTest::newRow("grouped") << "25 000"
                                 << "25_000" << QString() << "25000";
        // Decimals that are zero do not change the value, so 25000.00 is shown with a comma and
        // sent as the integer 25000.
        QTest::newRow("zero decimals") << "25000.00"
                                       << "25_000,00" << QString() << "25000";
        // A fraction that is not zero gets its own message, which tells the user that centimes are
        // the problem and not the number as a whole.
        QTest::newRow("centimes")
            << "25000,50"
            << "25_000,50"
            << QStringLiteral(
                   "Les centimes ne sont pas acceptés : veuillez entrer un montant en francs entiers.")
            << QString();
        // A negative amount is refused for being one, not as a number that is not whole.
        QTest::newRow("negative") << "-5000"
                                  << "-5_000" << QStringLiteral("Le montant ne peut pas être négatif.")
                                  << QString();
        // No amount: kept as typed and refused, never sent as the digits left once the rest goes.
        for (const char* text : {"1e9", "5000-", "5-000", "1,500,000", "5000,005"})
            QTest::newRow(text) << text << text << QStringLiteral("Veuillez entrer un nombre entier valide")
                                << QString();
        // Zero passes the form's own check and is sent; whether it is allowed is left to the
        // server.
        QTest::newRow("zero") << "0"
                              << "0" << QString() << "0";
        QTest::newRow("empty") << ""
                               << "" << QStringLiteral("Veuillez entrer un montant") << QString();
    }

    // The amount is typed into the whole-franc amount field and read by value, as the tithes are.
    void typeEntryAmounts()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, error);
        QFETCH(QString, sent);
        TestEnv env;
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        PageDriver p(new youth::SaisieTypeCotisationScreenYULMARODovuduz);
        p.find<core::ui::OutlinedField>(QStringLiteral("libelleField"))->setText(QStringLiteral("Dîme"));
        auto* montant = p.find<core::ui::OutlinedField>(QStringLiteral("montantField"));
        // Typed key by key and not set at once, because the grouping happens while the user types.
        QTest::keyClicks(montant->edit(), typed);
        QCOMPARE(montant->text(), QString(shown).replace(u'_', QChar(0x202F)));
        // Prepared for the valid cases; in the refused ones no request goes out and this reply is
        // not used.
        env.server().scriptNext(kAddType, reply(201, R"({"success":true})"));
        const int before = env.requestsStarted();
        p.click(QStringLiteral("saveButton"));
        QCOMPARE(montant->errorText(), error);
        if (!error.isEmpty()) {
            QCOMPARE(env.requestsStarted(), before);
            return;
        }
        const auto saved = env.waitForRequest(kAddType);
        QVERIFY(saved);
        // The amount stands in the JSON as a bare integer, without quotes or separators. The year
        // is the current one, which the form fills in by itself.
        QCOMPARE(saved->body,
                 QStringLiteral(R"({"libelle":"Dîme","montant":%1,"eglise_locale":"%2","annee":%3})")
                     .arg(sent, kChurch)
                     .arg(QDate::currentDate().year())
                     .toUtf8());
    }

    void typeEntrySaves_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body"); // empty: the stand-in answers
        QTest::addColumn<QString>("snackbar");
        QTest::addColumn<bool>("saved");

        // The form lets an amount of zero through; the stand-in refuses it.
        QTest::newRow("stand-in") << 0 << QByteArray()
                                  << QStringLiteral(
                                         "Le champ « montant » doit être un nombre entier positif.")
                                  << false;
        // Code 200 with success counts as saved just as 201 does. The snackbar shows the reply's
        // message when there is one.
        QTest::newRow("200 with success is accepted")
            << 200 << QByteArray(R"({"success":true,"message":"Ajouté"})") << QStringLiteral("Ajouté")
            << true;
        // The code for "created" does not outweigh success false: the type is not saved and the
        // reason is shown.
        QTest::newRow("201 refused") << 201 << QByteArray(R"({"success":false,"message":"Existe déjà"})")
                                     << QStringLiteral("Existe déjà") << false;
        QTest::newRow("500 without message")
            << 500 << QByteArray(R"({"success":false})")
            << QStringLiteral("Échec de l'ajout du type de cotisation.") << false;
        QTest::newRow("201 error page")
            << 201 << QByteArray("<html>Fatal</html>")
            << QStringLiteral("Erreur réseau ou inattendue lors de l'ajout.") << false;
    }

    void typeEntrySaves()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, snackbar);
        QFETCH(bool, saved);
        TestEnv env;
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        // With a status of 0 nothing is scripted, and the server judges the request itself. This
        // form sends an amount of zero, which it refuses.
        if (status)
            env.server().scriptNext(kAddType, reply(status, body));
        PageDriver p(new youth::SaisieTypeCotisationScreenYULMARODovuduz);
        auto* form = p.find<youth::SaisieTypeCotisationScreenYULMARODovuduz>();
        QSignalSpy savedSpy(form, &youth::SaisieTypeCotisationScreenYULMARODovuduz::saved);
        // The blanks around the label must reach the server unchanged, as the body compared below
        // shows.
        p.find<core::ui::OutlinedField>(QStringLiteral("libelleField"))->setText(QStringLiteral(" Dîme "));
        p.find<core::ui::OutlinedField>(QStringLiteral("montantField"))->setText(QStringLiteral("0"));
        p.find<core::ui::OutlinedField>(QStringLiteral("anneeField"))->setText(QStringLiteral("2025"));
        p.click(QStringLiteral("saveButton"));
        // Checked right after the click: the form must be busy and its button disabled before the
        // reply, so a second click cannot send a second save.
        QVERIFY(form->isBusy());
        QVERIFY(!p.find<QPushButton>(QStringLiteral("saveButton"))->isEnabled());
        QVERIFY(p.waitForSnackbar(snackbar, 15000));
        QVERIFY(!form->isBusy());
        QCOMPARE(env.server().lastRequest(kAddType)->body,
                 QStringLiteral(R"({"libelle":" Dîme ","montant":0,"eglise_locale":"%1","annee":2025})")
                     .arg(kChurch)
                     .toUtf8());
        // The signal tells the list behind the dialog that there is something to reload, so it
        // must come once on success and not at all on failure.
        QCOMPARE(savedSpy.size(), saved ? 1 : 0);
        QCOMPARE(p.find<core::ui::OutlinedField>(QStringLiteral("libelleField"))->text(),
                 saved ? QString() : QStringLiteral(" Dîme "));
        QCOMPARE(p.find<core::ui::OutlinedField>(QStringLiteral("montantField"))->text(),
                 saved ? QString() : QStringLiteral("0"));
        // The year is kept even after a success, while the label and the amount are emptied for
        // the next type.
        QCOMPARE(p.find<core::ui::OutlinedField>(QStringLiteral("anneeField"))->text(),
                 QStringLiteral("2025"));
    }

    // While the save runs the button takes no press and shows a small ring before "Ajout en cours...";
    // its icon and label come back with the reply.
    void typeEntryShowsARingWhileSaving()
    {
        TestEnv env;
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        PageDriver p(new youth::SaisieTypeCotisationScreenYULMARODovuduz);
        auto* save = p.find<core::ui::FilledButton>(QStringLiteral("saveButton"));
        QCOMPARE(save->text(), QStringLiteral("Ajouter le type de cotisation"));
        QVERIFY(!save->icon().isNull());
        QVERIFY(!save->ring()->isVisible());
        p.find<core::ui::OutlinedField>(QStringLiteral("libelleField"))->setText(QStringLiteral("Dîme"));
        p.find<core::ui::OutlinedField>(QStringLiteral("montantField"))->setText(QStringLiteral("500"));
        // The server receives the request but keeps its answer back, so the busy state lasts until
        // release and can be examined without a race.
        env.server().holdNext(kAddType);
        p.click(QStringLiteral("saveButton"));
        QTRY_COMPARE(env.server().heldCount(kAddType), 1);
        QVERIFY(!save->isEnabled());
        QVERIFY(save->ring()->isVisible());
        QCOMPARE(save->text(), QStringLiteral("Ajout en cours..."));
        QVERIFY(save->icon().isNull());
        // The ring stands before the text, inside the button.
        QVERIFY(save->rect().contains(save->ring()->geometry()));
        // The label is taken as centred, so its left edge is half of what the text leaves free. In
        // a button 300 wide with a text of 100 it starts at 100, and the ring must then end before
        // 115.
        const int textLeft = (save->width() - save->fontMetrics().horizontalAdvance(save->text())) / 2;
        QVERIFY(save->ring()->geometry().right() < textLeft + 15);
        const int started = env.requestsStarted();
        p.click(QStringLiteral("saveButton"));
        // The second click finds a disabled button and must not start another request.
        QCOMPARE(env.requestsStarted(), started);

        QVERIFY(env.server().release(kAddType));
        QVERIFY(p.waitForSnackbar(QStringLiteral("Type de cotisation ajouté avec succès.")));
        QVERIFY(save->isEnabled());
        QVERIFY(!save->ring()->isVisible());
        QCOMPARE(save->text(), QStringLiteral("Ajouter le type de cotisation"));
        QVERIFY(!save->icon().isNull());
        // Checked again once the reply is there: the click made while waiting must not have been
        // stored and sent afterwards.
        QCOMPARE(env.requestsStarted(), started);
        QCOMPARE(env.requestCount(kAddType), 1);
    }

    void typeEntryWithoutChurch()
    {
        TestEnv env;
        PageDriver p(new youth::SaisieTypeCotisationScreenYULMARODovuduz);
        // Without a signed-in church the form says so as soon as it opens, but it can still be
        // filled; the refusal comes with the click on save.
        QCOMPARE(p.find<QLabel>(QStringLiteral("formMessage"))->text(),
                 QStringLiteral("Nom d'église locale non trouvé. Veuillez vous connecter."));
        p.find<core::ui::OutlinedField>(QStringLiteral("libelleField"))->setText(QStringLiteral("Dîme"));
        p.find<core::ui::OutlinedField>(QStringLiteral("montantField"))->setText(QStringLiteral("100"));
        p.click(QStringLiteral("saveButton"));
        QVERIFY(p.waitForSnackbar(
            QStringLiteral("Nom d'église locale manquant. Impossible d'ajouter le type de cotisation.")));
        QVERIFY(env.waitUntilQuiet());
        QCOMPARE(env.requestCount(kAddType), 0);
    }

    void typeEntryYearPicker()
    {
        TestEnv env;
        PageDriver p(new youth::SaisieTypeCotisationScreenYULMARODovuduz);
        auto* year = p.find<core::ui::OutlinedField>(QStringLiteral("anneeField"));
        QCOMPARE(year->text(), QString::number(thisYear()));
        QTest::mouseClick(year->edit(), Qt::LeftButton);
        auto* picker = p.find<core::ui::YearPicker>();
        QVERIFY(picker);
        // Ten years back, the current year and five ahead make 16 entries. The bounds are checked
        // as well, so a shifted range of the same length would fail.
        QCOMPARE(picker->years().size(), 16);
        QCOMPARE(picker->years().first(), thisYear() - 10);
        QCOMPARE(picker->years().last(), thisYear() + 5);
        // Choosing a year both fills the field and closes the picker, and no separate confirmation
        // is clicked.
        QTest::mouseClick(picker->yearButton(thisYear() - 3), Qt::LeftButton);
        PageDriver::settle();
        QCOMPARE(year->text(), QString::number(thisYear() - 3));
    }

    void typesListReloadsAfterADialogThatSaved()
    {
        TestEnv env(true);
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        PageDriver p(new youth::ListeTypesCotisationScreenYULMARODovuduz);
        auto* page = p.find<youth::ListeTypesCotisationScreenYULMARODovuduz>();
        QTRY_COMPARE(page->shownView(), QStringLiteral("list"));
        // Closed without a save: nothing to show again.
        p.click(QStringLiteral("addTypeButton"));
        QVERIFY(p.find<youth::SaisieTypeCotisationScreenYULMARODovuduz>());
        p.leave(QStringLiteral("closeTypeEntry"));
        QVERIFY(env.waitUntilQuiet());
        PageDriver::settle();
        // Still one load. The list reloads only when the closed dialog reported a save, unlike the
        // dues list, which reloads whenever its entry closes.
        QCOMPARE(env.requestCount(kTypes), 1);
        p.click(QStringLiteral("addTypeButton"));
        p.find<core::ui::OutlinedField>(QStringLiteral("libelleField"))
            ->setText(QStringLiteral("Soutien aux malades"));
        p.find<core::ui::OutlinedField>(QStringLiteral("montantField"))->setText(QStringLiteral("750"));
        p.click(QStringLiteral("saveButton"));
        QVERIFY(p.waitForSnackbar(QStringLiteral("Type de cotisation ajouté avec succès.")));
        // The dialog stays open after a save; closing it shows the new type.
        QVERIFY(p.find<youth::SaisieTypeCotisationScreenYULMARODovuduz>());
        // The save has succeeded, but the list behind the dialog must wait for the closing, so
        // several types can be entered in one go.
        QCOMPARE(env.requestCount(kTypes), 1);
        p.leave(QStringLiteral("closeTypeEntry"));
        // The four types of the current year become five, since the form opened with that year
        // filled in.
        QTRY_COMPARE(page->types().size(), 5);
        QStringList labels;
        for (const auto& type : page->types())
            labels.append(type.libelle);
        QVERIFY(labels.contains(QStringLiteral("Soutien aux malades")));
    }

    // --- the youth balance ---

    void balanceAsksForThePeriod()
    {
        TestEnv env;
        // A name with an ampersand, a plus sign, blanks and an accent, so that an error in the
        // encoding would change the query or split the church in two.
        const QString church = QStringLiteral("Saint Jean & Fils + Église");
        PageDriver p(new youth::BilanGeneralScreen(core::SessionChurch::named(church)));
        auto* balance = p.find<youth::BilanGeneralScreen>();
        QTRY_VERIFY(balance->shownView() != QStringLiteral("loading"));
        // Two years on either side of the current one, in ascending order.
        QCOMPARE(balance->years(),
                 (QList<int>{thisYear() - 2, thisYear() - 1, thisYear(), thisYear() + 1, thisYear() + 2}));
        const QByteArray churchQuery = "eglise_locale=Saint%20Jean%20%26%20Fils%20%2B%20%C3%89glise";
        QCOMPARE(env.server().lastRequest(kBilan)->rawQuery,
                 churchQuery + "&annee=" + QByteArray::number(thisYear()));
        QCOMPARE(env.server().lastRequest(kBilan)->query.first().second, church);
        balance->selectMonth(QStringLiteral("Février"));
        QTRY_VERIFY(balance->shownView() != QStringLiteral("loading"));
        QCOMPARE(env.server().lastRequest(kBilan)->rawQuery,
                 churchQuery + "&annee=" + QByteArray::number(thisYear()) + "&mois=F%C3%A9vrier");
        // No month means the whole year, so the mois parameter must disappear from the request
        // again.
        balance->selectMonth(std::nullopt);
        QTRY_VERIFY(balance->shownView() != QStringLiteral("loading"));
        QCOMPARE(env.server().lastRequest(kBilan)->rawQuery,
                 churchQuery + "&annee=" + QByteArray::number(thisYear()));
        balance->selectYear(thisYear() - 1);
        QTRY_VERIFY(balance->shownView() != QStringLiteral("loading"));
        QCOMPARE(env.server().lastRequest(kBilan)->rawQuery,
                 churchQuery + "&annee=" + QByteArray::number(thisYear() - 1));
    }

    // A blank church is never asked for: the balance says why, and "Réessayer" sends nothing either.
    void balanceNeverSendsABlankChurch()
    {
        // Besides an empty and a blank name, the loading text shown elsewhere in place of a church
        // must not be taken for one.
        for (const QString& church : {QString(), QStringLiteral("  "), QStringLiteral("Chargement...")}) {
            TestEnv env;
            PageDriver p(new youth::BilanGeneralScreen(core::SessionChurch::named(church)));
            auto* balance = p.find<youth::BilanGeneralScreen>();
            // Checked at once and not after a wait: the page must refuse before a request has even
            // been started.
            QCOMPARE(env.requestsStarted(), 0);
            QCOMPARE(balance->shownView(), QStringLiteral("error"));
            QCOMPARE(balance->errorMessage().value_or(QString()),
                     QStringLiteral("Nom de l'église non disponible pour afficher le bilan."));
            // Changing the year normally reloads, so this shows that the reload obeys the same
            // rule as the opening.
            balance->selectYear(thisYear() - 1);
            QCOMPARE(env.requestsStarted(), 0);
            QCOMPARE(balance->shownView(), QStringLiteral("error"));
        }
    }

    void balanceShowsTheReply_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // The length of the list tells the test what to expect: three entries are the figures, one
        // entry is the error.
        QTest::addColumn<QStringList>("shown"); // the three amounts, or the error text alone
        QTest::addColumn<bool>("negative");

        const QString prefix = QStringLiteral("Erreur de chargement du bilan: ");
        // The first row's figures agree with each other: 1500.50 - 2750.75 = -1250.25. The minus
        // sign stands in front of the grouped amount.
        QTest::newRow("negative balance")
            << 200
            << QByteArray(
                   R"({"success":true,"total_cotisations":1500.5,"total_depenses":2750.75,"solde_restant":-1250.25})")
            << QStringList{money(QStringLiteral("1_500,50~F CFA")), money(QStringLiteral("2_750,75~F CFA")),
                           money(QStringLiteral("-1_250,25~F CFA"))}
            << true;
        QTest::newRow("zero keeps the primary colour")
            << 200
            << QByteArray(R"({"success":true,"total_cotisations":0,"total_depenses":0,"solde_restant":0})")
            << QStringList{money(QStringLiteral("0,00~F CFA")), money(QStringLiteral("0,00~F CFA")),
                           money(QStringLiteral("0,00~F CFA"))}
            << false;
        QTest::newRow("integers")
            << 200
            << QByteArray(
                   R"({"success":true,"total_cotisations":125000,"total_depenses":25000,"solde_restant":100000})")
            << QStringList{money(QStringLiteral("125_000,00~F CFA")),
                           money(QStringLiteral("25_000,00~F CFA")),
                           money(QStringLiteral("100_000,00~F CFA"))}
            << false;
        // Totals missing from a successful reply are shown as zero and are no error, in contrast
        // to a total of the wrong type further down.
        QTest::newRow("no totals") << 200 << QByteArray(R"({"success":true})")
                                   << QStringList{money(QStringLiteral("0,00~F CFA")),
                                                  money(QStringLiteral("0,00~F CFA")),
                                                  money(QStringLiteral("0,00~F CFA"))}
                                   << false;
        // Without a message the code decides the text: on 200 it is the one about a false success,
        // on 404 the general one for the balance.
        QTest::newRow("200, success false, no message")
            << 200 << QByteArray(R"({"success":false})")
            << QStringList{prefix +
                           QStringLiteral("Exception: Opération échouée (succès faux dans la réponse API).")}
            << false;
        QTest::newRow("404, success false, no message")
            << 404 << QByteArray(R"({"success":false})")
            << QStringList{prefix +
                           QStringLiteral("Exception: Échec de la récupération du bilan par période.")}
            << false;
        QTest::newRow("success missing, message")
            << 200 << QByteArray(R"({"message":"Période fermée"})")
            << QStringList{prefix + QStringLiteral("Exception: Période fermée")} << false;
        QTest::newRow("HTML 500") << 500 << QByteArray("<p>Erreur</p>")
                                  << QStringList{prefix +
                                                 QStringLiteral("Exception: Réponse de l'API invalide (non "
                                                                "JSON) - Statut: 500, Corps: <p>Erreur</p>")}
                                  << false;
        // An amount in text is refused here, and the whole reply is quoted in the error. The
        // figures are not shown in part.
        QTest::newRow("amount as text")
            << 200 << QByteArray(R"({"success":true,"total_cotisations":"1500","solde_restant":0})")
            << QStringList{prefix +
                           QStringLiteral(
                               R"(Exception: Réponse de l'API invalide - Statut: 200, Corps: {"success":true,"total_cotisations":"1500","solde_restant":0})")}
            << false;
        QTest::newRow("a list")
            << 200 << QByteArray("[1,2]")
            << QStringList{prefix +
                           QStringLiteral("Exception: Réponse de l'API invalide - Statut: 200, Corps: [1,2]")}
            << false;
    }

    void balanceShowsTheReply()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QStringList, shown);
        QFETCH(bool, negative);
        TestEnv env;
        env.server().scriptNext(kBilan, reply(status, body));
        PageDriver p(new youth::BilanGeneralScreen(core::SessionChurch::named(kChurch)));
        auto* balance = p.find<youth::BilanGeneralScreen>();
        QTRY_VERIFY(balance->shownView() != QStringLiteral("loading"));
        if (shown.size() == 1) {
            QCOMPARE(balance->shownView(), QStringLiteral("error"));
            QCOMPARE(p.error(), shown.first());
            // "Réessayer" asks again.
            p.click(QStringLiteral("retryButton"));
            // The scripted reply served one request, so the retry is answered by the server itself
            // and the figures appear.
            QTRY_COMPARE(balance->shownView(), QStringLiteral("figures"));
            QCOMPARE(env.requestCount(kBilan), 2);
            return;
        }
        QCOMPARE(balance->shownView(), QStringLiteral("figures"));
        QCOMPARE((QStringList{p.find<QLabel>(QStringLiteral("totalCotiseAmount"))->text(),
                              p.find<QLabel>(QStringLiteral("totalDepensesAmount"))->text(),
                              p.find<QLabel>(QStringLiteral("soldeRestantAmount"))->text()}),
                 shown);
        // The colour depends on the sign alone: below zero it is the error colour, and zero still
        // has the primary one.
        QCOMPARE(balance->soldeColour(), negative ? core::theme::kError : core::theme::kPrimary);
    }

    // The stand-in sums the stored dues and youth expenses of the period.
    void balanceIsComputedFromTheStore()
    {
        TestEnv env(true);
        QObject context;
        // Asks the route directly, without the page, and gives back the raw object so that the
        // numbers can be compared before any formatting.
        const auto bilan = [&](int year, const std::optional<QString>& month) {
            std::optional<QJsonObject> object;
            const QByteArray query = kChurchQuery + "&annee=" + QByteArray::number(year) +
                                     (month ? "&mois=" + QUrl::toPercentEncoding(*month) : QByteArray());
            env.backend().get(
                env.backend().urlWithEncodedQuery(kBilan, query), &context,
                [&](const core::Reply& r) { object = QJsonDocument::fromJson(r.body).object(); });
            // The inner lambda absorbs the empty return of QTRY_VERIFY, which could not stand in a
            // lambda that returns an object. After a time-out an empty object is returned.
            [&] { QTRY_VERIFY(object); }();
            return object.value_or(QJsonObject());
        };
        Captured<QList<youth::cotisations::Cotisation>> dues;
        youth::cotisations::getCotisations(thisYear(), kChurch, std::nullopt, &context, dues.done());
        QTRY_VERIFY(dues.result && dues.result->ok());
        // The dues are fetched through their own service and added up here, which gives a figure
        // that does not depend on the server's summing.
        core::format::Money sum;
        for (const auto& due : *dues.result->value)
            sum += due.montant;
        const QJsonObject year = bilan(thisYear(), std::nullopt);
        QCOMPARE(core::format::amountByValue(year.value(QStringLiteral("total_cotisations")))->hundredths(),
                 sum.hundredths());
        const qint64 spent =
            core::format::amountByValue(year.value(QStringLiteral("total_depenses")))->hundredths();
        // Makes the next comparison meaningful: with expenses of zero, a balance that ignored them
        // would pass as well.
        QVERIFY(spent > 0);
        // The remainder must be the dues less the expenses, compared in hundredths so that no
        // rounding enters.
        QCOMPARE(core::format::amountByValue(year.value(QStringLiteral("solde_restant")))->hundredths(),
                 sum.hundredths() - spent);
        // An empty period sums to zero; a due added to it shows at once.
        QCOMPARE(bilan(2099, QStringLiteral("Mai")), QJsonObject({{QStringLiteral("success"), true},
                                                                  {QStringLiteral("total_cotisations"), 0},
                                                                  {QStringLiteral("total_depenses"), 0},
                                                                  {QStringLiteral("solde_restant"), 0}}));
        const youth::cotisations::Cotisation any = dues.result->value->first();
        Captured<QList<youth::cotisations::Jeune>> jeunes;
        youth::cotisations::getJeunes(kChurch, &context, jeunes.done());
        QTRY_VERIFY(jeunes.result && jeunes.result->ok());
        youth::cotisations::NewCotisation due;
        due.annee = 2099;
        due.datePaiement = QDate(2099, 5, 2);
        due.church = kChurch;
        due.idJeune = jeunes.result->value->first().id;
        due.mois = QStringLiteral("Mai");
        // 250050 hundredths are 2500.50 francs, which is the 2500.5 expected in the replies below.
        due.montant = core::format::Money::fromHundredths(250050);
        due.nom = QStringLiteral("N");
        due.prenom = QStringLiteral("P");
        due.typeCotisation = any.typeCotisation;
        Captured<std::optional<QString>> added;
        youth::cotisations::addCotisation(due, &context, added.done());
        QTRY_VERIFY(added.result && added.result->ok());
        QCOMPARE(bilan(2099, QStringLiteral("Mai")).value(QStringLiteral("solde_restant")).toDouble(),
                 2500.5);
        // The same year but another month: the due added for May must not count in June, while the
        // query for the whole year must include it.
        QCOMPARE(bilan(2099, QStringLiteral("Juin")).value(QStringLiteral("total_cotisations")).toDouble(),
                 0.0);
        QCOMPARE(bilan(2099, std::nullopt).value(QStringLiteral("total_cotisations")).toDouble(), 2500.5);
    }

    void balanceRefusesBadPeriods_data()
    {
        QTest::addColumn<QByteArray>("query");

        // Each query lacks or spoils one part: the church, the year or the month. They are written
        // by hand because the page offers no way to produce them.
        QTest::newRow("no church") << QByteArray("annee=2025");
        QTest::newRow("year not a year") << QByteArray("eglise_locale=E&annee=20x5");
        QTest::newRow("unknown month") << QByteArray("eglise_locale=E&annee=2025&mois=Thermidor");
    }

    void balanceRefusesBadPeriods()
    {
        QFETCH(QByteArray, query);
        TestEnv env;
        std::optional<core::Reply> answer;
        // The query is passed on already encoded, so the server sees it exactly as the row gives
        // it.
        env.backend().get(env.backend().urlWithEncodedQuery(kBilan, query), &env.backend(),
                          [&](const core::Reply& r) { answer = r; });
        QTRY_VERIFY(answer);
        // A bad period is refused with 400 and success false. An answer of zeros would look like a
        // period without any dues.
        QCOMPARE(*answer->status, 400);
        QCOMPARE(QJsonDocument::fromJson(answer->body).object().value(QStringLiteral("success")),
                 QJsonValue(false));
    }
};

// Builds main() around the test class. The moc output included after it is needed because the
// Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(YouthDuesTest)
#include "tst_youth_dues.moc"
