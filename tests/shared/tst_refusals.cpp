#include "accounts/AccountsApi.h"
#include "committee/ComiteApi.h"
#include "committee/ProgrammeCulteApi.h"
#include "committee/ResumeCulteApi.h"
#include "finances/BilanApi.h"
#include "finances/CollectesSpecialesApi.h"
#include "finances/DimesOffrandesApi.h"
#include "finances/DonsApi.h"
#include "members/FidelesApi.h"
#include "members/MembersApi.h"
#include "national/NationalApi.h"
#include "shared/announcements/AnnouncementApi.h"
#include "shared/expenses/ExpenseApi.h"
#include "shared/meetings/MeetingApi.h"
#include "shared/socialcases/SocialCaseApi.h"
#include "youth/ActivityApi.h"
#include "youth/CotisationsApi.h"
#include "youth/YouthApi.h"

#include "core/backend/ReplyReader.h"
#include "support/TestEnv.h"

#include <QtTest>

#include <functional>
#include <memory>
#include <optional>

using standin::ScriptedReply;

namespace {

const QString kChurch = QStringLiteral("Église Locale de Bethel");
const QString kGeneral = QStringLiteral("Texte général de la page");

// What a call ended on: no problem when it gave a value.
using Ended = std::function<void(std::optional<core::Problem>)>;

// One entry point of an Api: the path its request goes to, and the call itself.
struct EntryPoint {
    QString path;
    std::function<void(QObject* context, Ended ended)> call;
};

// A Done of any value type that hands on only the problem.
auto endedBy(Ended ended)
{
    return [ended = std::move(ended)](const auto& outcome) {
        ended(outcome ? std::nullopt : std::optional<core::Problem>(outcome.problem()));
    };
}

const QList<QPair<QString, EntryPoint>>& entryPoints()
{
    static const QList<QPair<QString, EntryPoint>> points = {
        {QStringLiteral("expense list"),
         {QStringLiteral("lister_depenses.php"),
          [](QObject* c, Ended e) {
              shared::expenses::listExpenses(QStringLiteral("lister_depenses.php"), QStringLiteral("id"),
                                             kChurch, std::nullopt, std::nullopt, c, endedBy(e));
          }}},
        {QStringLiteral("expense categories"),
         {QStringLiteral("lister_type_depense.php"),
          [](QObject* c, Ended e) {
              shared::expenses::listCategories(QStringLiteral("lister_type_depense.php"), kChurch, c,
                                               endedBy(e));
          }}},
        {QStringLiteral("expense category choices"),
         {QStringLiteral("lister_type_depense.php"),
          [](QObject* c, Ended e) {
              shared::expenses::listCategoryChoices(QStringLiteral("lister_type_depense.php"), kChurch, c,
                                                    endedBy(e));
          }}},
        {QStringLiteral("expense delete"),
         {QStringLiteral("supprimer_depense.php"),
          [](QObject* c, Ended e) {
              shared::expenses::deleteExpense(QStringLiteral("supprimer_depense.php"), QStringLiteral("3"), c,
                                              endedBy(e));
          }}},
        {QStringLiteral("general balance"),
         {QStringLiteral("bilan_api.php"),
          [](QObject* c, Ended e) {
              finances::bilan::bilanTotal(QStringLiteral("dimes"), kChurch, std::nullopt, std::nullopt, 30000,
                                          c, endedBy(e));
          }}},
        {QStringLiteral("donation list"),
         {QStringLiteral("lister_dons.php"),
          [](QObject* c, Ended e) {
              finances::dons::listDons(kChurch, std::nullopt, std::nullopt, c, endedBy(e));
          }}},
        {QStringLiteral("national dashboard"),
         {QStringLiteral("BN/tableau_de_bord_bn.php"),
          [](QObject* c, Ended e) {
              national::api::tableauDeBordBn(kChurch, QStringLiteral("BN-ULMARO"), c, {}, endedBy(e));
          }}},
        {QStringLiteral("national youth dashboard"),
         {QStringLiteral("get_dashboard_data_YULMARO.php"),
          [](QObject* c, Ended e) { national::api::dashboardDataYulmaro(c, {}, endedBy(e)); }}},
        {QStringLiteral("national church counts"),
         {QStringLiteral("BN/efectif_des_eglise_ppar_eglise.php"),
          [](QObject* c, Ended e) { national::api::effectifsFidelesParEglise(c, endedBy(e)); }}},
        {QStringLiteral("national youth church counts"),
         {QStringLiteral("BN_YULMARO/efectif_des_jeunes_par_eglise.php"),
          [](QObject* c, Ended e) { national::api::effectifsJeunesParEglise(c, {}, endedBy(e)); }}},
        {QStringLiteral("national head counts"),
         {QStringLiteral("BN/liste_effectifs_culteBN.php"),
          [](QObject* c, Ended e) { national::api::effectifsCulte(kChurch, QString(), c, {}, endedBy(e)); }}},
        {QStringLiteral("youth activities"),
         {QStringLiteral("YULMARO/lister_activites_jeunesse.php"),
          [](QObject* c, Ended e) {
              youth::activities::listActivities(kChurch, QString(), QString(), c, endedBy(e));
          }}},
        {QStringLiteral("attendance sheets"),
         {QStringLiteral("YULMARO/lister_fiches_presence.php"),
          [](QObject* c, Ended e) {
              youth::activities::listAttendanceRows(kChurch, QString(), QString(), c, endedBy(e));
          }}},
        {QStringLiteral("youth programmes"),
         {QStringLiteral("YULMARO/lister_programmes.php"),
          [](QObject* c, Ended e) { youth::activities::listProgrammes(kChurch, 2024, c, endedBy(e)); }}},
        {QStringLiteral("youth statistics"),
         {QStringLiteral("YULMARO/get_yulmaro_dashboard_data.php"),
          [](QObject* c, Ended e) { youth::api::dashboardData(kChurch, c, endedBy(e)); }}},
        {QStringLiteral("youth register"),
         {QStringLiteral("YULMARO/Liste_jeunes.php"),
          [](QObject* c, Ended e) { youth::api::listeJeunes(kChurch, c, endedBy(e)); }}},
        {QStringLiteral("due types"),
         {QStringLiteral("YULMARO/lister_types_cotisationYULMARO.php"),
          [](QObject* c, Ended e) {
              youth::cotisations::listTypesCotisation(kChurch, std::nullopt, c, endedBy(e));
          }}},
        {QStringLiteral("dues balance"),
         {QStringLiteral("YULMARO/bilan_par_periode_yulmaro.php"),
          [](QObject* c, Ended e) {
              youth::cotisations::bilanParPeriode(kChurch, 2024, std::nullopt, c, endedBy(e));
          }}},
        {QStringLiteral("cells"),
         {QStringLiteral("lister_cellules.php"),
          [](QObject* c, Ended e) { members::api::listCellules(kChurch, c, endedBy(e)); }}},
        {QStringLiteral("social case delete"),
         {QStringLiteral("supprimeCasSociaux.php"),
          [](QObject* c, Ended e) {
              shared::socialcases::deleteCase(QStringLiteral("supprimeCasSociaux.php"), 4, c, endedBy(e));
          }}},
        {QStringLiteral("announcement publish"),
         {QStringLiteral("publicationAnnonce.php"),
          [](QObject* c, Ended e) {
              shared::publications::publishAnnonce({}, QStringLiteral("Titre"), QStringLiteral("Texte"),
                                                   kChurch, {}, c, endedBy(e));
          }}},
        // --- saves and deletes ---
        {QStringLiteral("expense save"),
         {QStringLiteral("enregistrer_depense.php"),
          [](QObject* c, Ended e) {
              shared::expenses::saveExpense(
                  QStringLiteral("enregistrer_depense.php"),
                  {kChurch, QStringLiteral("300"), QDate(2024, 3, 1), QString(), QStringLiteral("Eau")}, c,
                  endedBy(e));
          }}},
        {QStringLiteral("expense category add"),
         {QStringLiteral("ajouter_type_depense.php"),
          [](QObject* c, Ended e) {
              shared::expenses::addCategory(QStringLiteral("ajouter_type_depense.php"), QStringLiteral("Eau"),
                                            kChurch, c, endedBy(e));
          }}},
        {QStringLiteral("expense category delete"),
         {QStringLiteral("supprimer_type_depense.php"),
          [](QObject* c, Ended e) {
              shared::expenses::deleteCategory(QStringLiteral("supprimer_type_depense.php"),
                                               QStringLiteral("2"), kChurch, c, endedBy(e));
          }}},
        {QStringLiteral("meeting delete"),
         {QStringLiteral("supprimerReunion.php"),
          [](QObject* c, Ended e) { shared::reunions::deleteReunion({}, 5, c, endedBy(e)); }}},
        {QStringLiteral("tithe delete"),
         {QStringLiteral("supprimer_dime_offrande.php"),
          [](QObject* c, Ended e) { finances::dimes::deleteDimeOffrande(5, c, endedBy(e)); }}},
        {QStringLiteral("tithe save"),
         {QStringLiteral("enregistrer_dimes_offrande.php"),
          [](QObject* c, Ended e) {
              finances::dimes::saveDimesOffrandes(QDate(2024, 3, 1), QStringLiteral("100"),
                                                  QStringLiteral("50"), kChurch, c, endedBy(e));
          }}},
        {QStringLiteral("special collection delete"),
         {QStringLiteral("supprimer_collecte_speciale.php"),
          [](QObject* c, Ended e) {
              finances::collectes::deleteCollecte(QStringLiteral("5"), c, endedBy(e));
          }}},
        {QStringLiteral("donation delete"),
         {QStringLiteral("supprimer_don.php"),
          [](QObject* c, Ended e) { finances::dons::deleteDon(QStringLiteral("5"), c, endedBy(e)); }}},
        {QStringLiteral("worship programme delete"),
         {QStringLiteral("supprimeProgrameCulte.php"),
          [](QObject* c, Ended e) {
              committee::programmes::deleteProgramme(QStringLiteral("5"), c, endedBy(e));
          }}},
        {QStringLiteral("worship summary delete"),
         {QStringLiteral("supprimeResumeCulte.php"),
          [](QObject* c, Ended e) { committee::resumes::deleteResume(5, c, endedBy(e)); }}},
        {QStringLiteral("committee member edit"),
         {QStringLiteral("modifComitelocal.php"),
          [](QObject* c, Ended e) {
              committee::api::modifyMembre({{QStringLiteral("id"), QStringLiteral("5")}}, c, endedBy(e));
          }}},
        {QStringLiteral("visitor delete"),
         {QStringLiteral("supprimer_visiteur.php"),
          [](QObject* c, Ended e) { members::api::deleteVisiteur(5, c, endedBy(e)); }}},
        {QStringLiteral("cell delete"),
         {QStringLiteral("supprimer_cellule.php"),
          [](QObject* c, Ended e) {
              members::api::deleteCellule(QStringLiteral("5"), kChurch, c, endedBy(e));
          }}},
        {QStringLiteral("youth delete"),
         {QStringLiteral("YULMARO/Supprimer_jeune.php"),
          [](QObject* c, Ended e) { youth::api::supprimerJeune(QStringLiteral("5"), c, endedBy(e)); }}},
        {QStringLiteral("group creation"),
         {QStringLiteral("YULMARO/creation_groupe.php"),
          [](QObject* c, Ended e) {
              youth::api::creationGroupe(QStringLiteral("EBENEZER"), kChurch, c, endedBy(e));
          }}},
        {QStringLiteral("group delete"),
         {QStringLiteral("YULMARO/supprimeGroupe.php"),
          [](QObject* c, Ended e) {
              youth::api::supprimeGroupe(QStringLiteral("5"), kChurch, c, endedBy(e));
          }}},
        {QStringLiteral("youth activity delete"),
         {QStringLiteral("YULMARO/supprimer_activite_jeunesse.php"),
          [](QObject* c, Ended e) {
              youth::activities::deleteActivity(QStringLiteral("5"), c, endedBy(e));
          }}},
        {QStringLiteral("youth programme delete"),
         {QStringLiteral("YULMARO/supprimer_programme.php"),
          [](QObject* c, Ended e) { youth::activities::deleteProgramme(5, c, endedBy(e)); }}},
        {QStringLiteral("due delete"),
         {QStringLiteral("YULMARO/supprimer_cotisation.php"),
          [](QObject* c, Ended e) { youth::cotisations::deleteCotisation(5, c, endedBy(e)); }}},
        {QStringLiteral("due type delete"),
         {QStringLiteral("YULMARO/supprimer_type_cotisationYULMARO.php"),
          [](QObject* c, Ended e) { youth::cotisations::deleteTypeCotisation(5, c, endedBy(e)); }}},
        {QStringLiteral("login"),
         {QStringLiteral("connexion.php"),
          [](QObject* c, Ended e) {
              accounts::api::login(QStringLiteral("admin"), QStringLiteral("secret"), c, endedBy(e));
          }}},
    };
    return points;
}

} // namespace

// Every refusal reaches its page as a Refused problem whose words are read by the one reader: the
// answer's `message`, else its `error`, else the page's general text; a word that is blank or no
// text says nothing. An `error` refuses on its own, whatever `success` says.
class RefusalsTest : public QObject {
    Q_OBJECT

private slots:
    void everyEntryPointReadsARefusal_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("words");
        const QList<std::pair<const char*, std::pair<QByteArray, QString>>> shapes = {
            {"error only",
             {R"({"success":false,"error":"Exercice comptable clos"})", "Exercice comptable clos"}},
            {"error without success", {R"({"error":"Exercice comptable clos"})", "Exercice comptable clos"}},
            {"error beside success true",
             {R"({"success":true,"error":"Exercice comptable clos"})", "Exercice comptable clos"}},
            {"message only", {R"({"success":false,"message":"Église inconnue"})", "Église inconnue"}},
            {"message and error",
             {R"({"success":false,"message":"Église inconnue","error":"E42"})", "Église inconnue"}},
            {"boolean error", {R"({"success":false,"error":true})", kGeneral}},
            {"blank message", {R"({"success":false,"message":"  ","error":"E42"})", QStringLiteral("E42")}},
            {"boolean message", {R"({"success":false,"message":true,"error":"E42"})", QStringLiteral("E42")}},
            {"nothing said", {R"({"success":false,"message":null})", kGeneral}},
        };
        for (const auto& [name, point] : entryPoints())
            for (const auto& [shape, reply] : shapes)
                QTest::addRow("%s, %s", qPrintable(name), shape) << name << reply.first << reply.second;
    }

    void everyEntryPointReadsARefusal()
    {
        QFETCH(QString, entry);
        QFETCH(QByteArray, answer);
        QFETCH(QString, words);
        const auto found = std::find_if(entryPoints().begin(), entryPoints().end(),
                                        [&](const auto& point) { return point.first == entry; });
        QVERIFY(found != entryPoints().end());
        TestEnv env;
        env.server().scriptNext(found->second.path, ScriptedReply::respond(200, answer));
        QObject context;
        bool ended = false;
        std::optional<core::Problem> problem;
        found->second.call(&context, [&](std::optional<core::Problem> given) {
            ended = true;
            problem = std::move(given);
        });
        QTRY_VERIFY(ended);
        QVERIFY2(problem, "the refusal was taken for a success");
        QCOMPARE(int(problem->kind), int(core::ProblemKind::Refused));
        QCOMPARE(core::refusalWords(*problem, kGeneral), words);
        QCOMPARE(env.requestCount(found->second.path), 1);
    }
};

QTEST_MAIN(RefusalsTest)
#include "tst_refusals.moc"
