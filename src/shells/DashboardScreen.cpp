/*
 * Supplies the page table that turns the shared shell frame into the local church's workspace. The
 * constructor hands the table to ShellFrame, which builds the menu, the treasury dialog and the
 * page stack from it, so a row's position is the index used by all three. The title lookup reads
 * the same table and needs no shell.
 */
#include "shells/DashboardScreen.h"

#include "accounts/TableauDeBordScreen.h"
#include "committee/ListeMembresComite.h"
#include "committee/ListeProgrammesCultePage.h"
#include "committee/ListePublicationsDovuduzScreen.h"
#include "committee/ListeResumeCulte.h"
#include "committee/ListeReunionsDovuduzScreen.h"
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

namespace shells {

namespace {

constexpr auto kTreasury = ShellPage::Treasury;

// Moving a row renumbers its page: "Dons" is row 11, so its dialog entry is named treasuryEntry11
// and opens the widget at stack position 11. No row gives a setter for the church, so a churchPage
// page has to receive it when it is made.
const ShellPage kPages[] = {
    {u"Tableau de Bord", u"dashboard", u"Tableau de Bord Principal",
     churchPage<accounts::TableauDeBordScreen>},
    {u"Les Fidèles", u"people", u"Gestion des Fidèles", plainPage<members::ListeFidelesPage>},
    {u"Prog de Culte", u"date_range", u"Programmes de Culte", plainPage<committee::ListeProgrammesCultePage>},
    {u"Comité Dirigeant", u"group", u"Membres du Comité Dirigeant", plainPage<committee::ListeMembresComite>},
    {u"Résumés Cultes", u"description", u"Résumés des Cultes", plainPage<committee::ListeResumeCulte>},
    {u"Visiteurs", u"person_pin_circle", u"Gestion des Visiteurs",
     plainPage<members::ListeVisiteursDovuduzScreen>},
    {u"Cas Sociaux", u"handshake", u"Gestion des Cas Sociaux",
     plainPage<finances::ListeCasSocialDovuduzScreen>},
    {u"Cellules", u"location_city", u"Gestion des Cellules", churchPage<members::ListeCellulesDovuduzScreen>},
    {u"Publications", u"campaign", u"Gestion des Publications",
     plainPage<committee::ListePublicationsDovuduzScreen>},
    {u"Réunions", u"meeting_room", u"Gestion des Réunions", plainPage<committee::ListeReunionsDovuduzScreen>},
    {u"Dîmes et Offrandes", u"payments", u"Dîmes et Offrandes", plainPage<finances::ListeDimesOfrandes>,
     kTreasury},
    {u"Dons", u"card_giftcard", u"Gestion des Dons", plainPage<finances::ListeDonsScreen>, kTreasury},
    {u"Collecte Spéciale", u"local_atm", u"Collectes Spéciales",
     plainPage<finances::ListeCollectesSpecialesScreen>, kTreasury},
    {u"Dépenses", u"money_off", u"Gestion des Dépenses", plainPage<finances::ListeDepensesScreen>, kTreasury},
    {u"Catégories de Dépenses", u"category", u"Catégories de Dépenses",
     plainPage<finances::ListeTypeDepenseScreen>, kTreasury},
    {u"Bilan Général", u"account_balance", u"Bilan Général", plainPage<finances::BilanGeneralTabbedScreen>,
     kTreasury},
};
// Ten menu rows and six treasury rows make 16; a row added or dropped without changing kPageCount
// stops the build.
static_assert(std::size(kPages) == DashboardScreen::kPageCount);

} // namespace

// The frame is given a span over kPages, not a copy, so the table needs the static storage it has
// here.
DashboardScreen::DashboardScreen(QWidget* parent) : ShellFrame(kPages, parent)
{
    setObjectName(QStringLiteral("DashboardScreen"));
}

// An index outside 0 to 15 gives the frame's fallback, "Taviro Dovuduz"; 11 gives "Gestion des
// Dons", the title rather than the menu label.
QString DashboardScreen::_getAppBarTitle(int index)
{
    return titleIn(kPages, index);
}

} // namespace shells
