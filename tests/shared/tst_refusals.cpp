#include "accounts/AccountsApi.h"
#include "committee/ComiteApi.h"
#include "committee/ProgrammeCulteApi.h"
#include "committee/ResumeCulteApi.h"
#include "finances/BilanApi.h"
#include "finances/CollectesSpecialesApi.h"
#include "finances/DimesOffrandesApi.h"
#include "finances/DonsApi.h"
#include "members/ApiCellule.h"
#include "members/FidelesApi.h"
#include "members/MembersApi.h"
#include "national/NationalApi.h"
#include "shared/announcements/AnnouncementApi.h"
#include "shared/expenses/ExpenseApi.h"
#include "shared/meetings/MeetingApi.h"
#include "shared/socialcases/SocialCaseApi.h"
#include "youth/ActivityApi.h"
#include "youth/CotisationsApi.h"
#include "youth/TableauDeBordScreenYULMARO.h"
#include "youth/YouthApi.h"

#include "committee/ComiteApi.h"
#include "core/backend/ReplyReader.h"
#include "core/ui/Navigator.h"
#include "shared/board/BoardMemberApi.h"
#include "support/TestEnv.h"
#include "youth/BureauApi.h"

#include <QtTest>

#include <functional>
#include <memory>
#include <optional>

using standin::ScriptedReply;

namespace {

// Passed wherever a call wants a church name. The spaces and the accented capital mean that
// requests carry more than plain ASCII.
const QString kChurch = QStringLiteral("Église Locale de Bethel");
// Plays two parts: it is the fallback handed to core::refusalWords, and in the data rows it marks
// the shapes whose answer says nothing usable. It has to differ from the words scripted in those
// shapes, or a fallback could not be told from words that were really read.
const QString kGeneral = QStringLiteral("Texte général de la page");

// What a call ended on: no problem when it gave a value.
using Ended = std::function<void(std::optional<core::Problem>)>;

// What a load that words its own failure shows: its text, none when it gave a value.
using Shown = std::function<void(std::optional<QString>)>;

// One entry point of an Api: the path its request goes to, and the call itself. A load that hands
// its page the words to show (`shows`) is judged by them, a refusal that says nothing by its own
// general text (`general`).
struct EntryPoint {
    // Used twice by the test: the answer is scripted under this path and the requests are counted
    // under it. It has to match what the call really asks for, or the scripted answer is not the
    // one the call gets and the count of one fails.
    QString path;
    // Left empty in a row that sets `shows`. The test looks at `shows` first, so an entry needs
    // one of the two, and `call` is not touched when `shows` is there.
    std::function<void(QObject* context, Ended ended)> call;
    // Set for loads whose callback gives finished text instead of a core::Problem. Such a row is
    // judged by its text alone, since there is no problem kind to compare.
    std::function<void(QObject* context, Shown shown)> shows = {};
    // Read only in rows with `shows`, and there only when the shape expects kGeneral. The load
    // chooses its own fallback text, so the test cannot pass kGeneral in and has to know the
    // page's wording instead.
    QString general = {};
};

// A Done of any value type that hands on only the problem.
auto endedBy(Ended ended)
{
    // The parameter is `const auto&` so that one adapter fits the outcome type of each call; all
    // it asks of an outcome is a truth test and a problem(). The value itself is dropped, so these
    // rows say nothing about how a good answer is parsed.
    return [ended = std::move(ended)](const auto& outcome) {
        // The problem is copied into the optional, because the outcome is only borrowed for the
        // length of this call while the test reads the problem later. Naming the optional type on
        // one side gives both branches of the conditional a common type, as std::nullopt alone has
        // none to offer.
        ended(outcome ? std::nullopt : std::optional<core::Problem>(outcome.problem()));
    };
}

// A page in place in a navigator, as the account calls answer only such a page. The navigator
// goes with `context`.
QWidget* routedPage(QObject* context)
{
    // The navigator gets no parent here, so nothing frees it until the connection made below does.
    auto* navigator = new core::ui::Navigator;
    auto* page = new QWidget;
    // The push comes before the page is returned, so the page is already in place when an account
    // call receives it.
    navigator->push(page);
    // The context is a local of the test slot, so its destruction at the end of the row deletes
    // the navigator. Until then the page outlives the call and the wait for its answer. Without
    // this connection each account row would leave a navigator behind.
    QObject::connect(context, &QObject::destroyed, [navigator] { delete navigator; });
    return page;
}

// The nine values are matched to the entry's members by position, with the church fourth. Adding
// or reordering members of FideleEntry can shift values without a compile error, since the values
// are all strings. Both the member save and the member edit rows send this entry.
members::api::FideleEntry aFidele()
{
    return {QStringLiteral("Kodjo"), QStringLiteral("Ama"), QStringLiteral("Maçon"),  kChurch,
            QStringLiteral("0102"),  QStringLiteral("Bè"),  QStringLiteral("Aucune"), QStringLiteral("Oui"),
            QStringLiteral("M")};
}

// Both the data function and the test slot read this table, the first to name the rows and the
// second to find the call again. Names must be unique: the lookup stops at the first match, so a
// second entry with the same name would never be run, while the first would run twice. To cover a
// new call, add a name, the path it requests and a lambda that passes the context and
// `endedBy(e)`.
const QList<QPair<QString, EntryPoint>>& entryPoints()
{
    // Built once, on the first call, and kept for the whole run. The test slot calls this function
    // separately for begin(), end() and the check after the search, and those iterators can be
    // compared only because they belong to the same list.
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
              // Asks the same path as the row above through another function. It keeps its own row
              // because a refusal has to come through each function, not merely from each path.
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
              // The two empty optionals leave the period open. The same goes for the other list
              // calls here that take a pair of std::nullopt after the church.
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
        // The cell list page's own service, which words and prints what the cell calls give it.
        {QStringLiteral("cell list page service"),
         {QStringLiteral("lister_cellules.php"),
          [](QObject* c, Ended e) { members::ApiCellule::fetchCellules(kChurch, c, endedBy(e)); }}},
        {QStringLiteral("cell delete page service"),
         {QStringLiteral("supprimer_cellule.php"),
          [](QObject* c, Ended e) {
              // The same path is requested by the "cell delete" row, which goes to members::api
              // directly. Here the call goes through ApiCellule, so the refusal must also survive
              // that layer.
              members::ApiCellule::deleteCellule(QStringLiteral("5"), kChurch, c, endedBy(e));
          }}},
        // The youth statistics page's own service.
        {QStringLiteral("youth statistics page service"),
         {QStringLiteral("YULMARO/get_yulmaro_dashboard_data.php"),
          [](QObject* c, Ended e) {
              // This service hands back a variant, not an outcome with a problem(), so endedBy
              // does not fit and the lambda does its work by hand. std::get_if gives a null
              // pointer when the variant holds something other than a problem, and that becomes
              // std::nullopt, meaning success. The problem is copied out, since the pointer
              // reaches into a result that is only borrowed.
              youth::ApiService::fetchBasicDashboardData(kChurch, c, [e](const youth::ApiService::Result& result) {
                  const auto* problem = std::get_if<core::Problem>(&result);
                  e(problem ? std::optional<core::Problem>(*problem) : std::nullopt);
              });
          }}},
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
              // The expense is filled by position: church, 300 units, the day, an empty string,
              // then the label. The values only have to get the call as far as sending its
              // request, because the answer is scripted whatever is sent.
              shared::expenses::saveExpense(
                  QStringLiteral("enregistrer_depense.php"),
                  {kChurch, core::format::Money::fromUnits(300), QDate(2024, 3, 1), QString(), QStringLiteral("Eau")}, c,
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
              // The two amounts differ, 100 and 50 units, and go in by position. This test does
              // not look at what was sent, so swapping them would go unnoticed here.
              finances::dimes::saveDimesOffrandes(QDate(2024, 3, 1), core::format::Money::fromUnits(100),
                                                  core::format::Money::fromUnits(50), kChurch, c, endedBy(e));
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
        // --- accounts ---
        {QStringLiteral("account creation"),
         {QStringLiteral("creation_compte_dovuduz.php"),
          [](QObject* c, Ended e) {
              // The page takes the place of the context: the call is tied to a page in a
              // navigator, and `c` serves only to free that navigator. Passing `c` itself would
              // not give the account call the routed page it needs in order to answer.
              accounts::api::createAccount(
                  routedPage(c),
                  {QStringLiteral("admin"), QStringLiteral("admin@example.org"), QStringLiteral("secret")},
                  endedBy(e));
          }}},
        {QStringLiteral("church registration"),
         {QStringLiteral("finaliser_inscription.php"),
          [](QObject* c, Ended e) {
              // The inner braces hold the same three account values as the account creation row;
              // the church's own values follow them by position. The call goes through a routed
              // page, as in the row above.
              accounts::api::createChurch(routedPage(c),
                                          {{QStringLiteral("admin"), QStringLiteral("admin@example.org"),
                                            QStringLiteral("secret")},
                                           kChurch,
                                           12,
                                           QStringLiteral("0102"),
                                           QStringLiteral("Lomé")},
                                          endedBy(e));
          }}},
        {QStringLiteral("password reset request"),
         {QStringLiteral("recuperation_mot_de_passe/request_password_reset.php"),
          [](QObject* c, Ended e) {
              accounts::api::requestPasswordReset(routedPage(c), QStringLiteral("admin@example.org"), endedBy(e));
          }}},
        {QStringLiteral("password reset"),
         {QStringLiteral("recuperation_mot_de_passe/reset_password.php"),
          [](QObject* c, Ended e) {
              // The address, the code and the new password are three neighbouring strings, so
              // their order is not checked by the compiler. The answer is scripted, so the code
              // does not have to be a real one.
              accounts::api::resetPassword(routedPage(c), QStringLiteral("admin@example.org"),
                                           QStringLiteral("123456"), QStringLiteral("secret"), endedBy(e));
          }}},
        {QStringLiteral("church statistics"),
         {QStringLiteral("tableau_de_bord.php"),
          [](QObject* c, Ended e) {
              // The callback receives a Statistics, not an outcome, so the lambda picks its
              // `totals` member and passes that to a fresh endedBy adapter. Only the totals are
              // judged; other parts of the statistics could end differently without this row
              // noticing. The predicate answers true each time it is asked.
              accounts::api::fetchStatistics(
                  kChurch, c, [] { return true; },
                  [e](const accounts::api::Statistics& statistics) { endedBy(e)(statistics.totals); });
          }}},
        // --- boards and meetings ---
        {QStringLiteral("committee list"),
         {QStringLiteral("liste_des_membre_comite.php"),
          [](QObject* c, Ended e) {
              // The path is not an argument here but comes from the route set that comiteRoutes()
              // returns. The row's own path must therefore follow that set. The bureau rows below
              // run the same three shared functions with bureauRoutes(), so a change in the shared
              // code shows up in both groups.
              shared::listBoardMembers(committee::api::comiteRoutes(), kChurch, c, endedBy(e));
          }}},
        {QStringLiteral("committee member delete"),
         {QStringLiteral("supprimeComite.php"),
          [](QObject* c, Ended e) {
              shared::deleteBoardMember(committee::api::comiteRoutes(), 5, c, endedBy(e));
          }}},
        {QStringLiteral("committee member save"),
         {QStringLiteral("SaisieNouveau_MembreComite.php"),
          [](QObject* c, Ended e) {
              // The member is a list of field names and values, here a single one, and the empty
              // braces after it leave that argument with nothing in it. The bureau save below is
              // built the same way.
              shared::saveBoardMember(committee::api::comiteRoutes(), {{QStringLiteral("nom"), QStringLiteral("A")}},
                                      {}, c, endedBy(e));
          }}},
        {QStringLiteral("bureau list"),
         {QStringLiteral("YULMARO/liste_des_membre_bureau.php"),
          [](QObject* c, Ended e) { shared::listBoardMembers(youth::api::bureauRoutes(), kChurch, c, endedBy(e)); }}},
        {QStringLiteral("bureau member delete"),
         {QStringLiteral("YULMARO/supprimeBureau.php"),
          [](QObject* c, Ended e) { shared::deleteBoardMember(youth::api::bureauRoutes(), 5, c, endedBy(e)); }}},
        {QStringLiteral("bureau member save"),
         {QStringLiteral("YULMARO/EnregistreBureauDovuduz.php"),
          [](QObject* c, Ended e) {
              shared::saveBoardMember(youth::api::bureauRoutes(), {{QStringLiteral("nom"), QStringLiteral("A")}}, {},
                                      c, endedBy(e));
          }}},
        {QStringLiteral("meeting list"),
         {QStringLiteral("listeReunions.php"),
          [](QObject* c, Ended e) {
              shared::reunions::fetchReunions({}, kChurch, QStringLiteral("ULMARO"), c, endedBy(e));
          }}},
        {QStringLiteral("meeting save"),
         {QStringLiteral("enregistrer_reunion.php"),
          [](QObject* c, Ended e) {
              // The day and the times are passed as text, unlike the rows that hand over a QDate.
              // The std::nullopt is a separate argument after the meeting itself.
              shared::reunions::saveReunion({},
                                            {QStringLiteral("2024-03-01"), QStringLiteral("09:00"),
                                             QStringLiteral("10:00"), QStringLiteral("Budget"), QStringLiteral("12"),
                                             kChurch},
                                            std::nullopt, c, endedBy(e));
          }}},
        {QStringLiteral("announcement list"),
         {QStringLiteral("listePublication.php"),
          [](QObject* c, Ended e) { shared::publications::fetchPublications({}, kChurch, std::nullopt, c, endedBy(e)); }}},
        {QStringLiteral("announcement delete"),
         {QStringLiteral("supprimerPublication.php"),
          [](QObject* c, Ended e) { shared::publications::deletePublication({}, 5, c, endedBy(e)); }}},
        // --- committee ---
        {QStringLiteral("worship programme list"),
         {QStringLiteral("afficheProgrammeCulte.php"),
          [](QObject* c, Ended e) { committee::programmes::fetchProgrammes(kChurch, c, endedBy(e)); }}},
        {QStringLiteral("worship programme save"),
         {QStringLiteral("enregistrer.php"),
          [](QObject* c, Ended e) {
              committee::programmes::saveProgramme(QStringLiteral("Dimanche"), QStringLiteral("Culte"),
                                                   QStringLiteral("09:00"), kChurch, c, endedBy(e));
          }}},
        {QStringLiteral("worship summary list"),
         {QStringLiteral("listeResume_desCulteDovuduz.php"),
          [](QObject* c, Ended e) {
              committee::resumes::listResumes(kChurch, std::nullopt, std::nullopt, c, endedBy(e));
          }}},
        {QStringLiteral("worship summary save"),
         {QStringLiteral("enregistrer_resume_culte.php"),
          [](QObject* c, Ended e) {
              // The fields go in as name and value pairs, so this row does not break when the form
              // gains a field. The edit row below differs by sending an `id` and by its path.
              committee::resumes::saveResume({{QStringLiteral("theme"), QStringLiteral("Foi")}}, c, endedBy(e));
          }}},
        {QStringLiteral("worship summary edit"),
         {QStringLiteral("modifierResumeCulte.php"),
          [](QObject* c, Ended e) {
              committee::resumes::modifyResume({{QStringLiteral("id"), QStringLiteral("5")}}, c, endedBy(e));
          }}},
        // --- finances ---
        {QStringLiteral("special collection list"),
         {QStringLiteral("lister_collectes_speciales.php"),
          [](QObject* c, Ended e) {
              finances::collectes::listCollectes(kChurch, std::nullopt, std::nullopt, c, endedBy(e));
          }}},
        {QStringLiteral("special collection save"),
         {QStringLiteral("ajouter_collecte_speciale.php"),
          [](QObject* c, Ended e) {
              // A default-made Money is enough, since the amount plays no part in how the refusal
              // is read.
              finances::collectes::saveCollecte(kChurch, core::format::Money(), QDate(2024, 3, 1),
                                                QStringLiteral("Toit"), c, endedBy(e));
          }}},
        {QStringLiteral("tithe list"),
         {QStringLiteral("liste_dimes_offrandes.php"),
          [](QObject* c, Ended e) {
              finances::dimes::listDimesOffrandes(kChurch, std::nullopt, std::nullopt, c, endedBy(e));
          }}},
        {QStringLiteral("donation save"),
         {QStringLiteral("enregistrer_don.php"),
          [](QObject* c, Ended e) {
              finances::dons::saveDon({core::format::Money::fromUnits(500), QStringLiteral("Espèces"), kChurch, QString(),
                                       QStringLiteral("Anonyme"), QDate(2024, 3, 1)},
                                      c, endedBy(e));
          }}},
        // --- members and visitors ---
        {QStringLiteral("member list"),
         {QStringLiteral("listeFideles.php"),
          [](QObject* c, Ended e) { members::api::listFideles(kChurch, QStringLiteral("ULMARO"), c, endedBy(e)); }}},
        {QStringLiteral("member list as its page loads it"),
         {QStringLiteral("listeFideles.php"),
          {},
          [](QObject* c, Shown shown) {
              // This load turns a failure into text before the page sees it, so the row leaves
              // `call` empty and fills `shows`. A load with an error gives its message; one
              // without gives std::nullopt, which the test treats as a refusal taken for a
              // success. The plain "member list" row above covers the same path one layer lower,
              // where the problem is still visible.
              members::fetchFideles(kChurch, QStringLiteral("ULMARO"), c, [shown](const members::FidelesLoad& load) {
                  shown(load.error ? std::optional<QString>(load.error->message()) : std::nullopt);
              });
          },
          QStringLiteral("Réponse du serveur invalide. Format JSON attendu.")}},
        {QStringLiteral("member delete"),
         {QStringLiteral("supprimeFidele.php"),
          [](QObject* c, Ended e) { members::deleteFidele(QStringLiteral("5"), c, endedBy(e)); }}},
        {QStringLiteral("member save"),
         {QStringLiteral("enregistrerFidele.php"),
          [](QObject* c, Ended e) { members::api::saveFidele(aFidele(), {}, {}, c, endedBy(e)); }}},
        {QStringLiteral("member edit"),
         {QStringLiteral("modifierFidele.php"),
          [](QObject* c, Ended e) {
              // Sends the same entry as the save row, with the member's id in front. The id is a
              // string here, while some other calls in this table take a number.
              members::api::modifyFidele(QStringLiteral("5"), aFidele(), {}, c, endedBy(e));
          }}},
        {QStringLiteral("visitor list"),
         {QStringLiteral("liste_visiteurs.php"),
          [](QObject* c, Ended e) { members::api::listVisiteurs({kChurch, {}, {}, {}}, c, endedBy(e)); }}},
        {QStringLiteral("visitor save"),
         {QStringLiteral("enregistrer_visiteur.php"),
          [](QObject* c, Ended e) {
              // Eight values by position, seven of them strings, so the compiler would not notice
              // two strings that changed places.
              members::api::saveVisiteur({QStringLiteral("Kodjo Ama"), QStringLiteral("Kara"), QStringLiteral("0102"),
                                          QStringLiteral("Lomé"), QStringLiteral("F"), QStringLiteral("Oui"), kChurch,
                                          QDate(2024, 3, 1)},
                                         c, endedBy(e));
          }}},
        {QStringLiteral("cell save"),
         {QStringLiteral("enregistrer_cellule.php"),
          [](QObject* c, Ended e) {
              members::api::saveCellule({QStringLiteral("Béthanie"), QStringLiteral("Ama"), QStringLiteral("Bè"),
                                         QStringLiteral("Mardi"), QStringLiteral("18:00"), kChurch},
                                        c, endedBy(e));
          }}},
        // --- national ---
        {QStringLiteral("national churches"),
         {QStringLiteral("BN/getEglises.php"),
          [](QObject* c, Ended e) { national::api::getEglises({}, c, endedBy(e)); }}},
        {QStringLiteral("national local churches"),
         {QStringLiteral("BN/getEglises.php"),
          [](QObject* c, Ended e) { national::api::getEglisesLocales(c, endedBy(e)); }}},
        {QStringLiteral("national member list"),
         {QStringLiteral("BN/listeFidelesBN.php"),
          [](QObject* c, Ended e) {
              // The empty braces before the adapter leave an argument of the call at its default;
              // the outcome still comes through the last argument. Several national calls in this
              // table share this form.
              national::api::listeFideles(kChurch, QStringLiteral("BN-ULMARO"), c, {}, endedBy(e));
          }}},
        {QStringLiteral("national youth list"),
         {QStringLiteral("BN_YULMARO/listeJeunesBN.php"),
          [](QObject* c, Ended e) {
              national::api::listeJeunes(kChurch, QStringLiteral("BN-YULMARO"), c, {}, endedBy(e));
          }}},
        {QStringLiteral("national committee list"),
         {QStringLiteral("liste_des_membre_comite.php"),
          [](QObject* c, Ended e) { national::api::comiteLocal(kChurch, c, {}, endedBy(e)); }}},
        {QStringLiteral("national pastors"),
         {QStringLiteral("BN/liste_des_pasteurs.php"),
          [](QObject* c, Ended e) { national::api::listePasteurs(c, {}, endedBy(e)); }}},
        {QStringLiteral("national member search"),
         {QStringLiteral("rechercheFidele.php"),
          [](QObject* c, Ended e) { national::api::rechercheFidele(QStringLiteral("Ama"), c, endedBy(e)); }}},
        {QStringLiteral("national pastor search"),
         {QStringLiteral("recherchePasteur.php"),
          [](QObject* c, Ended e) { national::api::recherchePasteur(QStringLiteral("Ama"), c, endedBy(e)); }}},
        {QStringLiteral("national bureau list"),
         {QStringLiteral("BN/liste_membre_bureau_BN.php"),
          [](QObject* c, Ended e) {
              // The Bureau value decides the path: Ulmaro goes to the file under BN/ and Yulmaro,
              // in the next row, to the one under BN_YULMARO/. Both values need a row, because a
              // mix-up between them would show only as a wrong path.
              national::api::listeMembresBureau(national::api::Bureau::Ulmaro, c, {}, endedBy(e));
          }}},
        {QStringLiteral("national youth bureau list"),
         {QStringLiteral("BN_YULMARO/liste_membre_bureau_BN_YULMARO.php"),
          [](QObject* c, Ended e) {
              national::api::listeMembresBureau(national::api::Bureau::Yulmaro, c, {}, endedBy(e));
          }}},
        {QStringLiteral("national bureau delete"),
         {QStringLiteral("BN/supprimeMembreBureauBN.php"),
          [](QObject* c, Ended e) {
              national::api::supprimerMembreBureau(national::api::Bureau::Ulmaro, 5, c, endedBy(e));
          }}},
        {QStringLiteral("national bureau entry"),
         {QStringLiteral("BN/saisie_membre_comite.php"),
          [](QObject* c, Ended e) {
              // Entry follows the same split as the list rows: the Bureau value picks the path.
              // The two file names differ as well as their folders, so one path cannot be derived
              // from the other by changing the prefix.
              national::api::saisieMembreBureau(national::api::Bureau::Ulmaro, QStringLiteral("Kodjo Ama"),
                                                QStringLiteral("Trésorier"), {}, c, {}, endedBy(e));
          }}},
        {QStringLiteral("national youth bureau entry"),
         {QStringLiteral("BN_YULMARO/saisie_membre_bureau.php"),
          [](QObject* c, Ended e) {
              national::api::saisieMembreBureau(national::api::Bureau::Yulmaro, QStringLiteral("Kodjo Ama"),
                                                QStringLiteral("Trésorier"), {}, c, {}, endedBy(e));
          }}},
        // --- youth ---
        {QStringLiteral("youth activity save"),
         {QStringLiteral("YULMARO/saisie_activite_jeunesse.php"),
          [](QObject* c, Ended e) { youth::activities::saveActivity(R"({"titre":"Camp"})", c, endedBy(e)); }}},
        {QStringLiteral("attendance youths"),
         {QStringLiteral("YULMARO/lister_jeunes_yulmaro.php"),
          [](QObject* c, Ended e) { youth::activities::listAttendanceYouths(kChurch, c, endedBy(e)); }}},
        {QStringLiteral("attendance save"),
         {QStringLiteral("YULMARO/enregistrer_presence.php"),
          [](QObject* c, Ended e) {
              // The list holds a single name, so the request has someone present to report.
              youth::activities::saveAttendance(QStringLiteral("2024-03-01"), QStringLiteral("Culte"), kChurch,
                                                {QStringLiteral("Ama")}, c, endedBy(e));
          }}},
        {QStringLiteral("attendance sheet delete"),
         {QStringLiteral("YULMARO/supprimer_fiche_presence.php"),
          [](QObject* c, Ended e) {
              // A sheet has no id of its own in this call: the day, the title and the church
              // together say which one to delete.
              youth::activities::deleteAttendanceSheet(QStringLiteral("2024-03-01"), QStringLiteral("Culte"), kChurch,
                                                       c, endedBy(e));
          }}},
        {QStringLiteral("youth programme save"),
         {QStringLiteral("YULMARO/enregistrer_programme.php"),
          [](QObject* c, Ended e) { youth::activities::saveProgramme(R"({"titre":"Camp"})", c, endedBy(e)); }}},
        {QStringLiteral("due list"),
         {QStringLiteral("YULMARO/lister_cotisations_yulmaro.php"),
          [](QObject* c, Ended e) { youth::cotisations::getCotisations(2024, kChurch, std::nullopt, c, endedBy(e)); }}},
        {QStringLiteral("due youths"),
         {QStringLiteral("YULMARO/lister_jeunes_yulmaro.php"),
          [](QObject* c, Ended e) { youth::cotisations::getJeunes(kChurch, c, endedBy(e)); }}},
        {QStringLiteral("due type choices"),
         {QStringLiteral("YULMARO/lister_types_cotisationYULMARO.php"),
          [](QObject* c, Ended e) { youth::cotisations::getCotisationTypes(kChurch, c, endedBy(e)); }}},
        {QStringLiteral("due add"),
         {QStringLiteral("YULMARO/ajouter_cotisation_yulmaro.php"),
          [](QObject* c, Ended e) {
              // Filled member by member instead of by position, so a reordered NewCotisation does
              // not disturb this row. Members not set here keep what the type gives them.
              youth::cotisations::NewCotisation due;
              due.annee = 2024;
              due.datePaiement = QDate(2024, 3, 1);
              due.church = kChurch;
              due.idJeune = 5;
              due.mois = QStringLiteral("Mars");
              due.typeCotisation = QStringLiteral("Mensuelle");
              youth::cotisations::addCotisation(due, c, endedBy(e));
          }}},
        {QStringLiteral("due check"),
         {QStringLiteral("YULMARO/verifier_cotisation_existante_yulmaro.php"),
          [](QObject* c, Ended e) {
              // The four values before the context are positional, and three of them are numbers,
              // so a swap among them would compile. Only the outcome is judged, not the answer the
              // check would give on success.
              youth::cotisations::checkCotisationExists(2024, 5, 2, QStringLiteral("Mars"), c, endedBy(e));
          }}},
        {QStringLiteral("due type add"),
         {QStringLiteral("YULMARO/ajouter_type_cotisationYULMARO.php"),
          [](QObject* c, Ended e) {
              youth::cotisations::addTypeCotisation(QStringLiteral("Mensuelle"), core::format::Money(), kChurch, 2024,
                                                    c, endedBy(e));
          }}},
        {QStringLiteral("youth save"),
         {QStringLiteral("YULMARO/Saisie_jeune.php"),
          [](QObject* c, Ended e) {
              youth::api::saisieJeune({{QStringLiteral("nom"), QStringLiteral("Ama")}}, {}, c, endedBy(e));
          }}},
        {QStringLiteral("youth edit"),
         {QStringLiteral("YULMARO/Modifier_jeune.php"),
          [](QObject* c, Ended e) {
              youth::api::modifierJeune({{QStringLiteral("id_jeune"), QStringLiteral("5")}}, {}, c, endedBy(e));
          }}},
        {QStringLiteral("group list"),
         {QStringLiteral("YULMARO/liste_des_groupes.php"),
          [](QObject* c, Ended e) { youth::api::listeDesGroupes(kChurch, c, endedBy(e)); }}},
        {QStringLiteral("group choices"),
         {QStringLiteral("YULMARO/liste_des_groupes.php"),
          [](QObject* c, Ended e) { youth::api::listeDesGroupesPourAffectation(kChurch, c, endedBy(e)); }}},
        {QStringLiteral("youths by group"),
         {QStringLiteral("YULMARO/liste_jeunes_par_groupe.php"),
          [](QObject* c, Ended e) { youth::api::listeJeunesParGroupe(kChurch, c, endedBy(e)); }}},
        {QStringLiteral("all youths"),
         {QStringLiteral("YULMARO/liste_tous_les_jeunes.php"),
          [](QObject* c, Ended e) { youth::api::listeTousLesJeunes(kChurch, c, endedBy(e)); }}},
        {QStringLiteral("youth out of group"),
         {QStringLiteral("YULMARO/supprimer_jeune_du_groupe.php"),
          [](QObject* c, Ended e) { youth::api::supprimerJeuneDuGroupe(5, 7, c, endedBy(e)); }}},
        {QStringLiteral("group assignment"),
         {QStringLiteral("YULMARO/affecter_jeunes_aux_groupes.php"),
          [](QObject* c, Ended e) {
              // The ids travel as a list, here with one entry, and the group is given by name and
              // not by id.
              youth::api::affecterJeunes({QStringLiteral("5")}, QStringLiteral("EBENEZER"), kChurch, c, endedBy(e));
          }}},
        // --- social cases ---
        {QStringLiteral("social case list"),
         {QStringLiteral("YULMARO/liste_cas_sociauxYULMARO.php"),
          [](QObject* c, Ended e) {
              // The caller chooses the path, so one shared function can serve several pages. This
              // row uses the path under YULMARO/, while the save and delete rows use paths without
              // that prefix.
              shared::socialcases::listCases(QStringLiteral("YULMARO/liste_cas_sociauxYULMARO.php"),
                                             QStringLiteral("id"), kChurch, c, {}, endedBy(e));
          }}},
        {QStringLiteral("social case save"),
         {QStringLiteral("enregistrerCasSocial.php"),
          [](QObject* c, Ended e) {
              shared::socialcases::saveCase(QStringLiteral("enregistrerCasSocial.php"),
                                            {QStringLiteral("Ama"), QDate(2024, 3, 1), core::format::Money(),
                                             QStringLiteral("Soins"), kChurch},
                                            c, endedBy(e));
          }}},
        {QStringLiteral("login"),
         {QStringLiteral("connexion.php"),
          [](QObject* c, Ended e) {
              // Unlike account creation, registration and the two password calls, login takes the
              // plain context, so no routed page is built for it.
              accounts::api::login(QStringLiteral("admin"), QStringLiteral("secret"), c, endedBy(e));
          }}},
    };
    // Returned by reference, so callers share the one static list and its entries stay valid for
    // the rest of the run.
    return points;
}

} // namespace

// Every refusal reaches its page as a Refused problem whose words are read by the one reader: the
// answer's `message`, else its `error`, else the page's general text; a word that is blank or no
// text says nothing. An `error` refuses on its own, whatever `success` says.
class RefusalsTest : public QObject {
    Q_OBJECT

    // The rows of one entry point share a stand-in: each row scripts its own answer, and what the
    // rows before it sent is forgotten. A stand-in per row would spend most of the run starting them.
    std::unique_ptr<TestEnv> m_env;
    // Name of the entry that m_env was started for. It means something only while m_env is set.
    QString m_envEntry;

    // Gives the environment for a row, with no scripted answers and no counted requests left in
    // it. It must be called before the row scripts its answer, because it wipes what is scripted.
    // The returned reference holds until a call with another entry name replaces the environment.
    TestEnv& envFor(const QString& entry)
    {
        // True for the first row of the run and whenever the entry changes. The data function adds
        // the nine rows of an entry one after the other, so a full run starts one environment per
        // entry; if the rows were mixed, it would start one at nearly each row.
        if (!m_env || m_envEntry != entry) {
            m_env.reset(); // the old environment empties the app context, so it goes first
            // Assigning over a live pointer would build the new environment before destroying the
            // old one, which is the order the reset above prevents.
            m_env = std::make_unique<TestEnv>();
            // Recorded once the new environment stands, so that the entry's next rows find a match
            // and reuse it.
            m_envEntry = entry;
        }
        // A row that failed before its answer was fetched leaves that answer waiting. Without
        // this, the next row could be served the words of the row before it.
        m_env->server().clearScripted();
        // The test expects a count of exactly one. With old requests kept, the second row of an
        // entry would already count two.
        m_env->server().clearRequests();
        return *m_env;
    }

private slots:
    // envFor drops an environment only when another entry asks for one, so the last entry's
    // environment is still up after the last row. Qt Test calls this slot once at the end, which
    // takes it down before the test object itself goes.
    void cleanupTestCase() { m_env.reset(); }

    // Qt Test pairs this with the slot of the same name without `_data` and runs that slot once
    // per row added here. A row carries the entry's name, the raw answer and the words expected
    // from it; the call itself is looked up again by name.
    void everyEntryPointReadsARefusal_data()
    {
        // The column names and types must match the QFETCH lines in the test slot, as Qt Test
        // checks them only when the row runs.
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("words");
        // Each shape is a label, the JSON body and the words it must yield. In "message and error"
        // the message wins, so "E42" is not shown. In "blank message" the two spaces count as
        // nothing said and the reader moves on to "E42"; in "boolean message" the value true is no
        // text and the result is the same. In "boolean error" and "nothing said" no usable word is
        // left, so the general text is expected. "error beside success true" shows that success
        // does not cancel an error.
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
        // The entries form the outer loop, so rows of one entry stay together, which envFor relies
        // on to reuse its environment. Row names join both parts, for example "donation list,
        // blank message", so a failure names the call and the shape at once.
        for (const auto& [name, point] : entryPoints())
            for (const auto& [shape, reply] : shapes)
                QTest::addRow("%s, %s", qPrintable(name), shape) << name << reply.first << reply.second;
    }

    // Runs one entry with one answer shape. Both branches check the same things in their own
    // terms: the callback came, it reported a failure, the words are the expected ones, and a
    // single request went out.
    void everyEntryPointReadsARefusal()
    {
        QFETCH(QString, entry);
        QFETCH(QByteArray, answer);
        QFETCH(QString, words);
        // The row holds only the entry's name, as an EntryPoint with its std::function members is
        // not a type made for a data column. The search brings back the path and the call that
        // belong to that name.
        const auto found = std::find_if(entryPoints().begin(), entryPoints().end(),
                                        [&](const auto& point) { return point.first == entry; });
        // Stops the row here when the name is unknown; the lines below dereference the iterator.
        QVERIFY(found != entryPoints().end());
        // Comes before scriptNext, since envFor clears the scripted answers.
        TestEnv& env = envFor(entry);
        // The status is 200 on purpose: the refusal is carried by the body alone, so the call has
        // to read the JSON to notice it. The answer must be in place before the call below sends
        // its request.
        env.server().scriptNext(found->second.path, ScriptedReply::respond(200, answer));
        // A new context for each row. When it leaves scope it is destroyed, and with it goes the
        // navigator that routedPage may have tied to it.
        QObject context;
        // Tested before `call` is used, because a row with `shows` has an empty `call`, and
        // invoking an empty std::function throws.
        if (found->second.shows) {
            // Two layers answer two questions. The outer optional says whether the callback has
            // come at all, the inner one whether it brought an error text. An outer value holding
            // an empty inner one therefore means that the load reported success.
            std::optional<std::optional<QString>> shown;
            found->second.shows(&context, [&](std::optional<QString> given) { shown = std::move(given); });
            // Keeps the event loop turning so that the reply can arrive, and gives false if
            // nothing has come when its time runs out. A call that never answers thus fails the
            // row instead of blocking the run.
            QVERIFY(QTest::qWaitFor([&] { return shown.has_value(); }));
            // Looks at the inner optional; the outer one is known to be filled after the wait. It
            // also protects the double dereference in the next line.
            QVERIFY2(shown->has_value(), "the refusal was taken for a success");
            // kGeneral in the row only marks "nothing usable said", so it is exchanged for the
            // text this load uses itself. For "boolean error" the expected text becomes the
            // entry's `general`; for "message only" it stays "Église inconnue".
            QCOMPARE(**shown, words == kGeneral ? found->second.general : words);
            // One request means that the call went to the path in the table and did not ask again
            // after being refused.
            QCOMPARE(env.requestCount(found->second.path), 1);
            return;
        }
        // A flag of its own is needed because an empty problem already has a meaning: the call
        // gave a value. Without the flag, a success could not be told from a callback that has not
        // come yet.
        bool ended = false;
        std::optional<core::Problem> problem;
        // The lambda writes to locals of this slot by reference, and the wait below keeps the slot
        // alive while the answer is on its way. It accepts the problem by value, so it can move it
        // into place.
        found->second.call(&context, [&](std::optional<core::Problem> given) {
            ended = true;
            problem = std::move(given);
        });
        // Waits for the flag and not for the problem, so a call that wrongly reports success is
        // caught at once by the next check, with its own message, and does not run into the
        // timeout.
        QVERIFY(QTest::qWaitFor([&] { return ended; }));
        // Must stay ahead of the comparisons below, which dereference the problem.
        QVERIFY2(problem, "the refusal was taken for a success");
        // The kind matters as well as the words: a refusal reported as another kind of failure
        // would fail here even if its text were right. The casts to int let a mismatch be printed
        // as two plain numbers.
        QCOMPARE(int(problem->kind), int(core::ProblemKind::Refused));
        // The test hands kGeneral to the reader as the fallback, so the expected words need no
        // exchange here, unlike in the branch above. For "nothing said" the reader returns
        // kGeneral itself; for "blank message" it returns "E42".
        QCOMPARE(core::refusalWords(*problem, kGeneral), words);
        // Guards against a second request after the refusal, which matters most for the saves and
        // deletes in the table. It relies on envFor having cleared the requests of earlier rows.
        QCOMPARE(env.requestCount(found->second.path), 1);
    }
};

// Supplies main() with an application object, which must exist before routedPage creates its first
// QWidget. The moc include after it is needed because the Q_OBJECT class is defined in this source
// file and not in a header.
QTEST_MAIN(RefusalsTest)
#include "tst_refusals.moc"
