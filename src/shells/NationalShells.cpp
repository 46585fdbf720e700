/*
 * Builds the shells of the two national bureaus from one shared look and one shared page recipe.
 * Each bureau's table is assembled at compile time by the same template, with its own page types,
 * labels and extra pages, and is then handed to ShellFrame with the look. The dashboard is made
 * before the church is known and is told it afterwards through its setter. The bureaus also part
 * at logout: one returns to the login through a callback, the other passes none and the frame ends
 * the process.
 */
#include "shells/DashboardScreenBN.h"
#include "shells/DashboardScreenBN_YULMARO.h"

#include "accounts/ConnexionPage.h"
#include "core/ui/Navigator.h"
#include "core/ui/SnackbarHost.h"
#include "core/ui/Snackbars.h"
#include "core/ui/Theme.h"
#include "national/EgliseListScreen.h"
#include "national/EgliseListScreenJeunes.h"
#include "national/ListeEffectifsScreenBN.h"
#include "national/ListeMembresComiteBN.h"
#include "national/ListeMembresDuBureau.h"
#include "national/ListePasteurs.h"
#include "national/PersonListPage.h"
#include "national/SearchPage.h"
#include "national/TableauDeBord.h"
#include "national/TableauDeBordScreenBN.h"

#include <array>

namespace shells {

namespace {

// Back to a fresh login, the only route left; the farewell shows over it.
void backToLogin(QWidget* shell)
{
    // Taken before the reset because the message is shown on the window afterwards, when the shell
    // may already have been replaced.
    QWidget* window = shell->window();
    core::ui::Navigator* navigator = core::ui::Navigator::of(shell);
    // Without a navigator neither the login page nor the farewell appears.
    if (!navigator)
        return;
    navigator->resetTo(new accounts::ConnexionPage);
    core::ui::showSnackbar(window, core::ui::successSnackbar(QStringLiteral("Déconnexion réussie!")));
}

// The argument decides what follows a confirmed logout: the frame calls it with the shell if that
// still exists, while a null pointer makes it exit the process with code 0.
ShellLook nationalStyle(void (*afterLogout)(QWidget*))
{
    ShellLook style;
    style.drawerWidth = 280;
    style.drawerTop = core::theme::kIndigo;
    style.drawerBottom = core::theme::kIndigo800;
    style.appBar = core::theme::kOrange;
    style.logoutIconColor = core::theme::kRed;
    style.logoutTooltip = QStringLiteral("Se déconnecter");
    // The frame makes all pages in its constructor with a loading church and later calls the
    // setters, so a page that needs the church must have one in its row.
    style.buildAtOnce = true;
    style.churchPlaceholder = QStringLiteral("Nom de l'Église");
    style.churchReadLine = QStringLiteral("DashboardScreen - Nom de l'église récupéré: ");
    style.logoutTitle = QStringLiteral("Confirmation de déconnexion");
    style.logoutMessage = QStringLiteral("Êtes-vous sûr de vouloir vous déconnecter de votre compte Taviro?");
    style.logoutFilled = true;
    // Draws a thin line in the menu header between the brand and the church name.
    style.brandDivider = true;
    // The entry of the page shown has a bold label and ends with a chevron pointing at the page.
    style.menuEntry.highlightWeight = QFont::Bold;
    style.menuEntry.highlightChevron = true;
    style.afterLogout = afterLogout;
    return style;
}

// The pages of a national bureau's shell. The two bureaus differ by their dashboard, their
// persons, church counts and members pages, the labels of two entries and the pages only the
// local churches' bureau has (`own`, after the persons).
template <typename Dashboard, typename Persons, typename Counts, typename Members, std::size_t OwnCount>
constexpr std::array<ShellPage, OwnCount + 6> bureauPages(const char16_t* personsLabel,
                                                          const char16_t* countsLabel,
                                                          const std::array<ShellPage, OwnCount>& own)
{
    // The size counts six shared rows plus the bureau's own. The rows below must fill it exactly:
    // one too few would leave an empty row at the end, which the size checks further down cannot
    // notice.
    std::array<ShellPage, OwnCount + 6> pages{};
    std::size_t at = 0;
    // The only row with a church setter, so the place has to be written out before it.
    pages[at++] = {u"Tableau de Bord",    u"dashboard",        u"Tableau de Bord Principal",
                   churchPage<Dashboard>, ShellPage::SideMenu, tellChurch<Dashboard>};
    pages[at++] = {personsLabel, u"people_outline", u"Gestion des Fidèles", plainPage<Persons>};
    // The own pages start at index 2 and push the rest back: with three of them the counts page is
    // at 5, with none it is at 2.
    for (const ShellPage& page : own)
        pages[at++] = page;
    pages[at++] = {countsLabel, u"fact_check", u"Effectifs Fidèles par Église", plainPage<Counts>};
    pages[at++] = {u"Rechercher fidèle", u"calendar_month", u"Rechercher un Fidèle",
                   plainPage<national::SearchFideleDialog>};
    pages[at++] = {u"Rechercher pasteur", u"search", u"Rechercher un Pasteur",
                   plainPage<national::SearchPasteurDialog>};
    pages[at++] = {u"Membres du Bureau National", u"supervised_user_circle",
                   u"Gestion des Membres du Bureau National", plainPage<Members>};
    return pages;
}

// Gives nine rows: dashboard 0, persons 1, own pages 2 to 4, counts 5, the two searches 6 and 7,
// members 8.
constexpr auto kBureauPages = bureauPages<national::TableauDeBordScreenBN, national::ListeFidelesPageBN,
                                          national::EgliseListScreen, national::ListeMembresDuBureauBN>(
    u"Les Fidèles", u"Effectifs Fidèles/Eglise",
    std::array<ShellPage, 3>{{
        {u"Comités locaux", u"group_work", u"Gestion des Membres du Comité",
         plainPage<national::ListeMembresComiteBN>},
        {u"Les pasteurs", u"corporate_fare", u"Liste des Pasteurs", plainPage<national::ListePasteurs>},
        {u"Effectifs cultes/Eglise", u"event_note", u"Effectifs de Cultes/Église",
         plainPage<national::ListeEffectifsScreenBN>},
    }});
// Checks only the size fixed by the type, 3 + 6, against the count the header declares.
static_assert(std::size(kBureauPages) == DashboardScreenBN::kPageCount);

// The empty array leaves just the six shared rows, so the searches are at 3 and 4 and the members
// at 5. Only the labels passed in differ; the app bar titles of the shared rows are the same for
// both bureaus.
constexpr auto kYouthBureauPages =
    bureauPages<national::TableauDeBord, national::ListeJeunesPageBN, national::EgliseListScreenJeunes,
                national::ListeMembresDuBureauBN_YULMARO>(u"Les Jeunes", u"Effectifs Junes/Eglise",
                                                          std::array<ShellPage, 0>{});
static_assert(std::size(kYouthBureauPages) == DashboardScreenBN_YULMARO::kPageCount);

} // namespace

DashboardScreenBN::DashboardScreenBN(QWidget* parent)
    : ShellFrame(kBureauPages, nationalStyle(backToLogin), parent)
{
    setObjectName(QStringLiteral("DashboardScreenBN"));
}

// Valid indexes are 0 to 8; others give the frame's product name.
QString DashboardScreenBN::_getAppBarTitle(int index)
{
    return titleIn(kBureauPages, index);
}

// The null callback makes a confirmed logout end the program instead of opening the login.
DashboardScreenBN_YULMARO::DashboardScreenBN_YULMARO(QWidget* parent)
    : ShellFrame(kYouthBureauPages, nationalStyle(nullptr), parent)
{
    setObjectName(QStringLiteral("DashboardScreenBN_YULMARO"));
}

// The same index can name another page than in the other bureau: 2 is the head counts here, the
// local committees there.
QString DashboardScreenBN_YULMARO::_getAppBarTitle(int index)
{
    return titleIn(kYouthBureauPages, index);
}

} // namespace shells
