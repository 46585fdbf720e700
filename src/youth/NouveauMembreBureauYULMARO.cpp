/*
 * Fills in a shared board entry form for the youth bureau: its wording, icons, routes and family
 * go into one setup, from which the shared base form is constructed.
 */
#include "youth/NouveauMembreBureauYULMARO.h"

#include "youth/BureauApi.h"

namespace youth {

namespace {

// A free function, because the setup must be complete before the base class is constructed from
// it.
shared::BoardEntrySetup bureauEntrySetup()
{
    shared::BoardEntrySetup setup;
    setup.objectName = QStringLiteral("NouveauMembreBureauYULMARO");
    setup.title = QStringLiteral("Ajouter un Membre du bureau");
    setup.intro = QStringLiteral("Entrez les détails du nouveau membre du bureau.");
    setup.nameHint = QStringLiteral("Ex: Marc Kouadio");
    setup.nameIcon = QStringLiteral("person_outline");
    setup.postIcon = QStringLiteral("assignment_ind");
    setup.incomplete = QStringLiteral("Veuillez remplir tous les champs obligatoires.");
    setup.routes = api::bureauRoutes();
    setup.family = shared::Family::Youth;
    return setup;
}

} // namespace

NouveauMembreBureauYULMARO::NouveauMembreBureauYULMARO(QWidget* parent)
    : shared::BoardMemberEntryForm(bureauEntrySetup(), parent)
{
}

} // namespace youth
