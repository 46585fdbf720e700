/*
 * Fits the shared board-member list page to the youth bureau: the routes and French wording go to
 * the base class constructor as one finished setup, and an override supplies the form for a new
 * member. Nothing here loads, filters or deletes members itself.
 */
#include "youth/ListeMembresBureauYULMARO.h"

#include "youth/BureauApi.h"
#include "youth/NouveauMembreBureauYULMARO.h"

namespace youth {

namespace {

// Called while the base class is still being constructed, so it is a free function that needs no
// page instance.
shared::BoardListSetup bureauListSetup()
{
    shared::BoardListSetup setup;
    setup.objectName = QStringLiteral("ListeMembresBureauYULMARO");
    setup.routes = api::bureauRoutes();
    setup.fetchedLine = QStringLiteral("Nombre de membres récupérés : ");
    setup.filteredLine = QStringLiteral("Nombre de membres filtrés : ");
    setup.filterLine = QStringLiteral("Filtered Membres length after filter: ");
    setup.removedLine = QStringLiteral("Membre supprimé avec succès: ");
    setup.refusedLine = QStringLiteral("Erreur lors de la suppression du membre: ");
    return setup;
}

} // namespace

ListeMembresBureauYULMARO::ListeMembresBureauYULMARO(QWidget* parent)
    : shared::BoardMemberListPage(bureauListSetup(), parent)
{
}

QWidget* ListeMembresBureauYULMARO::makeEntryForm() const
{
    return new NouveauMembreBureauYULMARO;
}

} // namespace youth
