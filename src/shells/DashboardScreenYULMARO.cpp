/*
 * Describes the youth workspace as a table of pages and a look, both handed to ShellFrame, which
 * does the building and the navigation. All pages are made in the frame's constructor with a
 * church still loading; once the session's church is read, the frame passes it to the rows that
 * carry a tellChurch function. Row positions serve as page indexes throughout, so the table keeps
 * pageless rows to hold numbers in place. The balance is the one treasury entry handled here,
 * through the hook the frame calls after a treasury tap.
 */
#include "shells/DashboardScreenYULMARO.h"

#include "core/session/ChurchName.h"

#include "core/ui/OverlayDialog.h"
#include "core/ui/SnackbarHost.h"
#include "core/ui/Snackbars.h"
#include "core/ui/Theme.h"
#include "youth/BilanGeneralScreen.h"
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
#include "youth/TableauDeBordScreenYULMARO.h"

namespace shells {

namespace {

// Makes a page that takes the fixed text "admin" instead of the church. The unused parameter keeps
// the signature the table's factories share, and the page is made without a parent because the
// frame's stack adopts it.
template <typename Page> QWidget* youthAdmin(const core::SessionChurch&)
{
    return new Page(QStringLiteral("admin"));
}

constexpr auto kYouthTreasury = ShellPage::Treasury;
// Spelled out only in rows that also give a church setter, since the place comes before the setter
// in the row.
constexpr auto kYouthMenu = ShellPage::SideMenu;

// A churchPage row here needs its tellChurch partner: the page is made before the church is read,
// and without the setter it would keep the loading church it was made with. A row without a
// factory still gets an empty widget in the stack, so later indexes do not shift.
const ShellPage kYouthPages[] = {
    {u"Tableau de Bord", u"dashboard", u"Tableau de Bord Principal",
     churchPage<youth::TableauDeBordScreenYULMARO>, kYouthMenu,
     tellChurch<youth::TableauDeBordScreenYULMARO>},
    {u"Les Jeunes", u"people", u"Gestion des Jeunes", plainPage<youth::ListeJeunesPageYULMARO>},
    {u"Jeunes/Groupe", u"group_work", u"Jeunes par Groupe", churchPage<youth::ListeJeunesParGroupePage>,
     kYouthMenu, tellChurch<youth::ListeJeunesParGroupePage>},
    {u"Bureau de jeunesse", u"corporate_fare", u"Membres du Bureau de Jeunesse",
     plainPage<youth::ListeMembresBureauYULMARO>},
    {u"Les activités", u"event_note", u"Gestion des Activités",
     youthAdmin<youth::ListeActivitesJeunesseScreen>},
    {u"Fiches de Présence", u"fact_check", u"Fiches de Présence",
     plainPage<youth::ListeFichesPresenceScreen>},
    {u"Programmes", u"calendar_month", u"Gestion des Programmes", youthAdmin<youth::ListeProgrammesPage>},
    {u"Cas Sociaux", u"handshake", u"Gestion des Cas Sociaux",
     plainPage<youth::ListeCasSocialDovuduzScreenYULMARO>},
    {u"Groupes", u"groups", u"Gestion des Groupes", churchPage<youth::GroupListPage>, kYouthMenu,
     tellChurch<youth::GroupListPage>},
    {u"Publications", u"campaign", u"Gestion des Publications",
     plainPage<youth::ListePublicationsDovuduzScreenYULMARO>},
    {u"Réunions", u"meeting_room", u"Gestion des Réunions",
     plainPage<youth::ListeReunionsDovuduzScreenYULMARO>},
    {u"Types cotisation", u"payments", u"Types Cotisation",
     plainPage<youth::ListeTypesCotisationScreenYULMARODovuduz>, kYouthTreasury},
    {u"Cotisation", u"card_giftcard", u"Gestion des Cotisations", churchPage<youth::ListeCotisationsScreen>,
     kYouthTreasury, tellChurch<youth::ListeCotisationsScreen>},
    {u"Dépenses", u"money_off", u"Gestion des Dépenses", plainPage<youth::ListeDepensesScreenYULMARO>,
     kYouthTreasury},
    {u"Catégories de Dépenses", u"category", u"Catégories de Dépenses",
     plainPage<youth::ListeTypeDepenseScreenYULMARO>, kYouthTreasury},
    // No index 15; the balance (16) has no page of its own but a dialog.
    {u"", u"", u"", nullptr, ShellPage::Nowhere},
    {u"Bilan Général", u"account_balance", u"", nullptr, kYouthTreasury},
};
// The balance has to be the last row: index 16 means 17 rows, counting the empty one at 15.
// kPageCount is 15 because it leaves out both pageless rows.
static_assert(std::size(kYouthPages) == DashboardScreenYULMARO::kBilanIndex + 1);

ShellLook youthLook()
{
    ShellLook look;
    look.drawerWidth = 280;
    look.drawerTop = core::theme::kIndigo;       // indigo 500
    look.drawerBottom = core::theme::kIndigo900; // indigo 900
    look.appBar = core::theme::kOrange;          // orange 500
    look.logoutIconColor = core::theme::kRed;
    look.logoutTooltip = QStringLiteral("Se déconnecter");
    look.treasuryIcon = QStringLiteral("account_balance_wallet");
    look.treasuryTitle = QStringLiteral("Options de Trésorerie");
    look.treasuryWidth = 400;
    look.treasuryCard = core::theme::kIndigo800; // indigo 800
    look.logoutTitle = QStringLiteral("Confirmation de déconnexion");
    look.logoutMessage = QStringLiteral("Êtes-vous sûr de vouloir vous déconnecter de votre compte Taviro?");
    look.logoutFilled = true;
    // "Trésorerie" lights up while the selected row's place is Treasury: for the expenses at 13,
    // and also for the balance at 16, although it has no page.
    look.highlightTreasury = true;
    // Holds for the side menu only; the treasury dialog copies this entry look and turns the
    // outlined icons off again.
    look.menuEntry.outlinedIcons = true;
    look.menuEntry.highlightFill = core::theme::withOpacity(Qt::white, 0.15);
    look.menuEntry.highlightBorder = core::theme::withOpacity(Qt::white, 0.3);
    look.menuEntry.highlightIcon = core::theme::kAmber200; // amber 200
    look.menuEntry.highlightLabel = Qt::white;
    look.menuEntry.highlightWeight = QFont::Bold;
    look.menuEntry.highlightChevron = true;
    // Twelve entries in a window 800 px high without scrolling, and room for the labels beside the
    // chevron of the page shown.
    look.menuEntry.horizontalPadding = 12;
    look.menuEntry.verticalPadding = 10;
    // Pages are built before the church is known, which is why the table pairs its church pages
    // with setters.
    look.buildAtOnce = true;
    // Stands in the menu header until the church is read, and stays there if the session's church
    // text is missing or blank.
    look.churchPlaceholder = QStringLiteral("Nom de l'Église");
    // Prefix of a diagnostic line; the church text follows it, or "null" when the session has
    // none.
    look.churchReadLine = QStringLiteral("DashboardScreen - Nom de l'église récupéré: ");
    return look;
}

} // namespace

DashboardScreenYULMARO::DashboardScreenYULMARO(QWidget* parent) : ShellFrame(kYouthPages, youthLook(), parent)
{
    setObjectName(QStringLiteral("DashboardScreenYULMARO"));
}

// Rows 15 and 16 have no factory, so they give the product name just as an index out of range
// does; the empty title of the balance row is never shown.
QString DashboardScreenYULMARO::_getAppBarTitle(int index)
{
    return titleIn(kYouthPages, index);
}

// Runs last in a treasury tap: the frame has already selected the index and told the treasury
// dialog to finish, so the balance does not open from within that dialog.
void DashboardScreenYULMARO::treasuryEntryChosen(int index)
{
    // The other treasury entries have real pages, which the frame has already brought up.
    if (index != kBilanIndex)
        return;
    // The balance has no page of its own: the content area behind it stays empty under the product's
    // name, and stays so once its dialog is gone (or when it cannot open), until another entry is chosen.
    if (!church().isNamed()) {
        // Without a named church the balance screen is not created at all; the selection stays on
        // index 16.
        core::ui::showSnackbar(this, core::ui::failureSnackbar(QStringLiteral(
                                         "Nom de l'église non disponible pour afficher le bilan.")));
        return;
    }
    core::ui::OverlayDialog::show(this, new youth::BilanGeneralScreen(church()));
}

} // namespace shells
