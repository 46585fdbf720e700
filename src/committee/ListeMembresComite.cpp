#include "committee/ListeMembresComite.h"

#include "committee/ComiteApi.h"
#include "committee/MembreComiteForms.h"

namespace committee {

namespace {

shared::BoardListSetup comiteListSetup()
{
    shared::BoardListSetup setup;
    setup.objectName = QStringLiteral("ListeMembresComite");
    setup.routes = api::comiteRoutes();
    setup.newEntryForm = [] { return new NouveauMembreComite; };
    setup.newEditForm = [](const shared::BoardMember& membre) {
        return new ModifierMembreEcran(MembreComite(membre));
    };
    setup.fetchedLine = QStringLiteral("Membres récupérés : ");
    setup.removedLine = QStringLiteral("Suppression: ");
    return setup;
}

} // namespace

ListeMembresComite::ListeMembresComite(QWidget* parent)
    : shared::BoardMemberListPage(comiteListSetup(), parent)
{
}

QList<MembreComite> ListeMembresComite::membres() const
{
    const QList<shared::BoardMember>& all = BoardMemberListPage::membres();
    return {all.cbegin(), all.cend()};
}

QList<MembreComite> ListeMembresComite::membresAffiches() const
{
    const QList<shared::BoardMember>& shown = BoardMemberListPage::membresAffiches();
    return {shown.cbegin(), shown.cend()};
}

} // namespace committee
