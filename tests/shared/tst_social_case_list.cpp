#include "app/MainWindow.h"
#include "app/MyApp.h"
#include "finances/ListeCasSocialDovuduzScreen.h"
#include "youth/ListeCasSocialDovuduzScreenYULMARO.h"

#include "core/ui/OutlinedField.h"
#include "core/ui/PaginatedTable.h"
#include "shared/socialcases/SocialCaseListPage.h"
#include "support/FamilyPages.h"
#include "support/LayoutChecks.h"
#include "support/PageDriver.h"
#include "support/TestEnv.h"

#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTableView>
#include <QtTest>

#include <functional>

using standin::ScriptedReply;

// The social case list both families show, the local church's ("local") and the youth's ("youth"):
// each behaviour they share is one table, a row per family. What only one family's page does stays
// with its tests (tst_social, tst_youth_finances).

namespace {

struct CaseFamily {
    QString admin;  // the session's kind of administrator
    QString liste;  // the list endpoint
    QString saisie; // the save endpoint
    QString idKey;  // the key of a case's id in a reply
    std::function<shared::SocialCaseListPage*()> page;
};

const CaseFamily& caseFamily(const QString& name)
{
    static const CaseFamily local{QStringLiteral("ULMARO"), QStringLiteral("liste_cas_sociaux.php"),
                                  QStringLiteral("saisie_cas_social.php"), QStringLiteral("ID_CAS_SOCIAUX"),
                                  [] { return new finances::ListeCasSocialDovuduzScreen; }};
    static const CaseFamily youth{
        QStringLiteral("YULMARO"), QStringLiteral("YULMARO/liste_cas_sociauxYULMARO.php"),
        QStringLiteral("YULMARO/saisie_cas_socialYULMARO.php"), QStringLiteral("ID_CAS_SOCIAUX_YULMARO"),
        [] { return new youth::ListeCasSocialDovuduzScreenYULMARO; }};
    return familyNamed(name, local, youth);
}

struct CaseScreen : PageDriver {
    shared::SocialCaseListPage* page;

    explicit CaseScreen(const CaseFamily& family)
        : PageDriver(std::make_unique<app::MainWindow>(family.page())),
          page(qobject_cast<shared::SocialCaseListPage*>(top()))
    {
    }
    QStringList people() const
    {
        QStringList names;
        for (const auto& cas : page->filteredCases())
            names.append(cas.personne_assistee);
        return names;
    }
};

} // namespace

class SocialCaseListTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { app::MyApp::prepare(*qApp); }

    void listFailures_data()
    {
        const QString decoding = QStringLiteral(
            "Erreur de décodage JSON. Vérifiez le format des données ou le modèle CasSocial: ");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("whole"); // the message is the whole text, not only its start
        const auto row = familyRow;
        row("local", "500") << 500 << QByteArray("[]")
                            << "Erreur de connexion au serveur: 500. Veuillez réessayer." << false;
        row("local", "not an array") << 200 << QByteArray("{}") << decoding << false;
        row("local", "bad id") << 200 << QByteArray(R"([{"ID_CAS_SOCIAUX":"abc"}])")
                               << decoding + "ID_CAS_SOCIAUX \"abc\" n'est pas un entier valide." << false;
        row("youth", "local id key") << 200 << QByteArray(R"([{"ID_CAS_SOCIAUX":3}])")
                                     << decoding + "Clé ID_CAS_SOCIAUX_YULMARO manquante ou nulle dans les "
                                                   "données JSON."
                                     << true;
        row("youth", "id not a number")
            << 200 << QByteArray(R"([{"ID_CAS_SOCIAUX_YULMARO":"x1"}])")
            << decoding + "ID_CAS_SOCIAUX_YULMARO \"x1\" n'est pas un entier valide." << true;
        row("youth", "503") << 503 << QByteArray("[]")
                            << "Erreur de connexion au serveur: 503. Veuillez réessayer." << true;
        // A status of 0 stands for a line that broke before any answer.
        row("local", "dropped") << 0 << QByteArray()
                                << "Erreur réseau: Impossible de se connecter au serveur. Vérifiez votre "
                                   "connexion Internet."
                                << true;
        row("youth", "refused in words")
            << 200 << QByteArray(R"({"success":false,"message":"Fermé"})") << "Fermé" << true;
        row("local", "refused without words") << 200 << QByteArray(R"({"success":false})")
                                              << decoding + "la réponse n'est pas une liste" << true;
    }

    // A failed load is a failure with "Réessayer", which loads again; a digit string reads as the id.
    void listFailures()
    {
        QFETCH(QString, family);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        QFETCH(bool, whole);
        const CaseFamily& f = caseFamily(family);
        TestEnv env;
        signInFamily(env, f.admin);
        env.server().scriptNext(f.liste,
                                status ? ScriptedReply::respond(status, body) : ScriptedReply::drop());
        CaseScreen screen(f);
        QTRY_VERIFY(!screen.page->isLoading());
        QCOMPARE(screen.view(), QStringLiteral("errorView"));
        if (whole)
            QCOMPARE(screen.error(), text);
        else
            QVERIFY2(screen.error().startsWith(text), qPrintable(screen.error()));
        env.server().scriptNext(
            f.liste,
            ScriptedReply::respond(
                200, QStringLiteral(R"([{"%1":"12","personne_assistee":"Afi","dateCas":"2024-03-10"}])")
                         .arg(f.idKey)
                         .toUtf8()));
        screen.click(QStringLiteral("retryButton"));
        QTRY_COMPARE(screen.people(), QStringList{QStringLiteral("Afi")});
        QCOMPARE(screen.page->filteredCases().size(), 1);
        QCOMPARE(screen.page->filteredCases().first().ID_CAS_SOCIAUX, 12);
        QCOMPARE(screen.view(), QStringLiteral("casTableCard"));
    }

    // From the page's narrowest width (beside the youth shell's side menu in an 800-px window, 520 px)
    // up, the header's fields and buttons, the delete buttons and the footer's count and total show
    // whole; the date (beside a wide enough page), amount and actions columns keep their own widths,
    // and the large columns share the rest, their headings whole: the delete buttons show without
    // scrolling sideways.
    void assistanceAmounts_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown"); // "_" stands for the narrow no-break space
        QTest::addColumn<QString>("error"); // empty: saved
        QTest::addColumn<QString>("sent");  // the JSON integer sent when saved
        const QString centimes = QStringLiteral(
            "Les centimes ne sont pas acceptés : veuillez entrer un montant en francs entiers.");
        const QString aboveZero = QStringLiteral("Veuillez entrer un montant supérieur à zéro.");
        for (const char* family : {"local", "youth"}) {
            familyRow(family, "grouped") << "25 000"
                                         << "25_000" << QString() << "25000";
            familyRow(family, "zero decimals") << "25000.00"
                                               << "25_000,00" << QString() << "25000";
            familyRow(family, "centimes") << "25000,50"
                                          << "25_000,50" << centimes << QString();
            familyRow(family, "negative") << "-5000"
                                          << "-5_000" << aboveZero << QString();
            familyRow(family, "zero") << "0"
                                      << "0" << aboveZero << QString();
            // No amount: kept as typed and refused, never sent as the digits left once the rest goes.
            const QString notANumber = QStringLiteral("Veuillez entrer un nombre valide.");
            familyRow(family, "an exponent") << "1e9"
                                             << "1e9" << notANumber << QString();
            familyRow(family, "a minus after") << "5000-"
                                               << "5000-" << notANumber << QString();
            familyRow(family, "a third decimal") << "5000,005"
                                                 << "5000,005" << notANumber << QString();
            familyRow(family, "empty")
                << ""
                << "" << QStringLiteral("Veuillez entrer la valeur de l'assistance.") << QString();
        }
    }

    // The assistance is typed into the whole-franc amount field and read by value; a negative or zero
    // assistance, centimes, or a text that is no amount is refused under the field and nothing is sent.
    void assistanceAmounts()
    {
        QFETCH(QString, family);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, error);
        QFETCH(QString, sent);
        const CaseFamily& f = caseFamily(family);
        TestEnv env;
        signInFamily(env, f.admin);
        env.server().scriptNext(f.liste, ScriptedReply::respond(200, "[]"));
        CaseScreen screen(f);
        QTRY_VERIFY(!screen.page->isLoading());
        screen.click(QStringLiteral("ajouterButton"));
        QTRY_VERIFY(screen.find<core::ui::OutlinedField>(QStringLiteral("valeurField")));
        PageDriver::settle(); // the dialog reads the session church
        QTest::keyClicks(screen.find<core::ui::OutlinedField>(QStringLiteral("personneField"))->edit(),
                         QStringLiteral("Ama"));
        auto* resume = screen.find<QWidget>(QStringLiteral("resumeField"));
        auto* resumeEdit = qobject_cast<QPlainTextEdit*>(resume);
        QVERIFY(resumeEdit || (resumeEdit = resume->findChild<QPlainTextEdit*>()));
        QTest::keyClicks(resumeEdit, QStringLiteral("Vivres"));
        auto* valeur = screen.find<core::ui::OutlinedField>(QStringLiteral("valeurField"));
        QTest::keyClicks(valeur->edit(), typed);
        QCOMPARE(valeur->text(), QString(shown).replace(u'_', QChar(0x202F)));
        env.server().scriptNext(f.saisie, ScriptedReply::respond(201, R"({"success":true})"));
        const int before = env.requestsStarted();
        screen.click(QStringLiteral("ajouterCasButton"));
        QCOMPARE(valeur->errorText(), error);
        if (!error.isEmpty()) {
            QCOMPARE(env.requestsStarted(), before);
            return;
        }
        const auto saved = env.waitForRequest(f.saisie);
        QVERIFY(saved);
        const QJsonValue amount = QJsonDocument::fromJson(saved->body).object().value("valeur_assistance");
        QVERIFY2(amount.isDouble(), saved->body.constData());
        QCOMPARE(QString::fromUtf8(QJsonDocument(QJsonArray{amount}).toJson(QJsonDocument::Compact)),
                 u'[' + sent + u']');
    }

    void keepsEveryPartWhole_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("width");
        for (const QString& family : {QStringLiteral("local"), QStringLiteral("youth")})
            for (const int width : {520, 550, 800, 950, 1200})
                QTest::newRow(qPrintable(family + QStringLiteral(" ") + QString::number(width)))
                    << family << width;
    }
    void keepsEveryPartWhole()
    {
        QFETCH(QString, family);
        QFETCH(int, width);
        const CaseFamily& f = caseFamily(family);
        TestEnv env;
        signInFamily(env, f.admin);
        QString cases;
        for (int i = 1; i <= 12; ++i)
            cases +=
                QStringLiteral(R"(%1{"%2":%3,"personne_assistee":"Koffi Mensah-Agbodjan %3",)"
                               R"("dateCas":"2025-05-12","valeur_assistance":"975000",)"
                               R"("resume_assistance":"Aide pour les frais de soins de toute la famille"})")
                    .arg(i == 1 ? QString() : QStringLiteral(","), f.idKey)
                    .arg(i);
        env.server().scriptNext(f.liste, ScriptedReply::respond(200, (u'[' + cases + u']').toUtf8()));
        CaseScreen screen(f);
        screen.window()->resize(width, 700);
        QTRY_VERIFY(!screen.page->isLoading());
        QTRY_COMPARE(screen.page->filteredCases().size(), 12);
        PageDriver::settle();

        auto* search = screen.find<QLineEdit>(QStringLiteral("searchField"));
        QVERIFY(showsWhole(search, search->placeholderText()));
        for (const QString& name : {QStringLiteral("dateDebutField"), QStringLiteral("dateFinField")}) {
            auto* field = screen.find<QLineEdit>(name);
            QVERIFY2(showsWhole(field, field->placeholderText()), qPrintable(name));
            QVERIFY2(showsWhole(field, QStringLiteral("28/11/2026")), qPrintable(name));
        }
        for (const QString& name : {QStringLiteral("ajouterButton"), QStringLiteral("imprimerButton")})
            QVERIFY2(showsWhole(screen.find<QAbstractButton>(name)), qPrintable(name));

        const QHeaderView* header = screen.page->table()->view()->horizontalHeader();
        // Only a narrow page leaves the date out, for the name and the summary to stay readable.
        const bool dated = !header->isSectionHidden(1);
        QVERIFY(dated || width < 800);
        if (dated)
            QCOMPARE(header->sectionSize(1), 120);
        QCOMPARE(header->sectionSize(2), 150);
        QCOMPARE(header->sectionSize(4), 80);
        // The name's and the summary's headings show whole on one line.
        const QFontMetrics headingMetrics(screen.page->table()->tableStyle().headingFont);
        QVERIFY2(header->sectionSize(0) >=
                     headingMetrics.horizontalAdvance(QStringLiteral("Personne Assistée")),
                 qPrintable(QString::number(header->sectionSize(0))));
        QVERIFY2(header->sectionSize(3) >= headingMetrics.horizontalAdvance(QStringLiteral("Résumé")),
                 qPrintable(QString::number(header->sectionSize(3))));
        // Each wears its own padding: where both have more than their least width, their shares are equal.
        if (width >= 800)
            QVERIFY2(
                qAbs(header->sectionSize(0) - header->sectionSize(3)) <= 8,
                qPrintable(QStringLiteral("%1 %2").arg(header->sectionSize(0)).arg(header->sectionSize(3))));
        const QTableView* view = screen.page->table()->view();
        QCOMPARE(view->horizontalScrollBar()->maximum(), 0);
        const QList<QAbstractButton*> removes =
            view->findChildren<QAbstractButton*>(QStringLiteral("supprimerCas"));
        QVERIFY(!removes.isEmpty());
        for (const QAbstractButton* remove : removes) {
            // Each delete button in view shows whole (a row below the fold is scrolled to, not cut).
            if (remove->isVisible() &&
                remove->mapTo(view->viewport(), QPoint(0, 0)).y() < view->viewport()->height())
                QVERIFY2(showsWhole(remove) &&
                             remove->mapTo(view->viewport(), QPoint(remove->width(), 0)).x() <=
                                 view->viewport()->width(),
                         qPrintable(QString::number(remove->x())));
        }

        for (const QString& name : {QStringLiteral("countLabel"), QStringLiteral("totalLabel")}) {
            const QLabel* label = screen.find<QLabel>(name);
            const int left = label->mapTo(label->window(), QPoint(0, 0)).x();
            QVERIFY2(label->isVisible() && label->width() >= label->sizeHint().width() && left >= 0 &&
                         left + label->width() <= label->window()->width(),
                     qPrintable(name));
        }
    }
};

QTEST_MAIN(SocialCaseListTest)
#include "tst_social_case_list.moc"
