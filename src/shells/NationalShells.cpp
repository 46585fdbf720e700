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

namespace shells {

namespace {

template <typename Page> QWidget* nationalPlain(const QString&)
{
    return new Page;
}

template <typename Page> QWidget* nationalOfChurch(const QString& church)
{
    return new Page(church);
}

template <typename Page> void nationalSetChurch(QWidget* page, const QString& church)
{
    static_cast<Page*>(page)->setChurchName(church);
}

// Back to a fresh login, the only route left; the farewell shows over it.
void backToLogin(QWidget* shell)
{
    QWidget* window = shell->window();
    core::ui::Navigator* navigator = core::ui::Navigator::of(shell);
    if (!navigator)
        return;
    navigator->resetTo(new accounts::ConnexionPage);
    core::ui::showSnackbar(window, core::ui::successSnackbar(QStringLiteral("Déconnexion réussie!")));
}

ShellLook nationalStyle(void (*afterLogout)(QWidget*))
{
    ShellLook style;
    style.drawerWidth = 280;
    style.drawerTop = core::theme::kIndigo;
    style.drawerBottom = QColor(0xFF283593);
    style.appBar = core::theme::kOrange;
    style.logoutIconColor = core::theme::kRed;
    style.logoutTooltip = QStringLiteral("Se déconnecter");
    style.buildAtOnce = true;
    style.pendingChurch = QStringLiteral("Chargement...");
    style.churchPlaceholder = QStringLiteral("Nom de l'Église");
    style.churchReadLine = QStringLiteral("DashboardScreen - Nom de l'église récupéré: ");
    style.logoutTitle = QStringLiteral("Confirmation de déconnexion");
    style.logoutMessage = QStringLiteral("Êtes-vous sûr de vouloir vous déconnecter de votre compte Taviro?");
    style.logoutFilled = true;
    style.afterLogout = afterLogout;
    return style;
}

const ShellPage kBureauPages[] = {
    {u"Tableau de Bord", u"dashboard", u"Tableau de Bord Principal",
     nationalOfChurch<national::TableauDeBordScreenBN>, ShellPage::SideMenu,
     nationalSetChurch<national::TableauDeBordScreenBN>},
    {u"Les Fidèles", u"people_outline", u"Gestion des Fidèles", nationalPlain<national::ListeFidelesPageBN>},
    {u"Comités locaux", u"group_work", u"Gestion des Membres du Comité",
     nationalPlain<national::ListeMembresComiteBN>},
    {u"Les pasteurs", u"corporate_fare", u"Liste des Pasteurs", nationalPlain<national::ListePasteurs>},
    {u"Effectifs cultes/Eglise", u"event_note", u"Effectifs de Cultes/Église",
     nationalPlain<national::ListeEffectifsScreenBN>},
    {u"Effectifs Fidèles/Eglise", u"fact_check", u"Effectifs Fidèles par Église",
     nationalPlain<national::EgliseListScreen>},
    {u"Rechercher fidèle", u"calendar_month", u"Rechercher un Fidèle",
     nationalPlain<national::SearchFideleDialog>},
    {u"Rechercher pasteur", u"search", u"Rechercher un Pasteur",
     nationalPlain<national::SearchPasteurDialog>},
    {u"Membres du Bureau National", u"supervised_user_circle", u"Gestion des Membres du Bureau National",
     nationalPlain<national::ListeMembresDuBureauBN>},
};
static_assert(std::size(kBureauPages) == DashboardScreenBN::kPageCount);

const ShellPage kYouthBureauPages[] = {
    {u"Tableau de Bord", u"dashboard", u"Tableau de Bord Principal",
     nationalOfChurch<national::TableauDeBord>, ShellPage::SideMenu,
     nationalSetChurch<national::TableauDeBord>},
    {u"Les Jeunes", u"people_outline", u"Gestion des Fidèles", nationalPlain<national::ListeJeunesPageBN>},
    {u"Effectifs Junes/Eglise", u"fact_check", u"Effectifs Fidèles par Église",
     nationalPlain<national::EgliseListScreenJeunes>},
    {u"Rechercher fidèle", u"calendar_month", u"Rechercher un Fidèle",
     nationalPlain<national::SearchFideleDialog>},
    {u"Rechercher pasteur", u"search", u"Rechercher un Pasteur",
     nationalPlain<national::SearchPasteurDialog>},
    {u"Membres du Bureau National", u"supervised_user_circle", u"Gestion des Membres du Bureau National",
     nationalPlain<national::ListeMembresDuBureauBN_YULMARO>},
};
static_assert(std::size(kYouthBureauPages) == DashboardScreenBN_YULMARO::kPageCount);

} // namespace

DashboardScreenBN::DashboardScreenBN(QWidget* parent)
    : ShellFrame(kBureauPages, nationalStyle(backToLogin), parent)
{
    setObjectName(QStringLiteral("DashboardScreenBN"));
}

QString DashboardScreenBN::_getAppBarTitle(int index)
{
    return titleIn(kBureauPages, index);
}

DashboardScreenBN_YULMARO::DashboardScreenBN_YULMARO(QWidget* parent)
    : ShellFrame(kYouthBureauPages, nationalStyle(nullptr), parent)
{
    setObjectName(QStringLiteral("DashboardScreenBN_YULMARO"));
}

QString DashboardScreenBN_YULMARO::_getAppBarTitle(int index)
{
    return titleIn(kYouthBureauPages, index);
}

} // namespace shells
