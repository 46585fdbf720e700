/*
 * Adapts the shared board member list to the committee. The setup gives the base page its routes,
 * log lines and cancel colour, and the overrides supply the forms for adding and changing a
 * member. The base page holds shared::BoardMember values, so the accessors convert them on the way
 * out.
 */
#include "committee/ListeMembresComite.h"

#include "committee/ComiteApi.h"
#include "committee/MembreComiteForms.h"

#include "core/ui/Theme.h"

namespace committee {

namespace {

shared::BoardListSetup comiteListSetup()
{
    shared::BoardListSetup setup;
    setup.objectName = QStringLiteral("ListeMembresComite");
    setup.routes = api::comiteRoutes();
    setup.fetchedLine = QStringLiteral("Membres récupérés : ");
    setup.removedLine = QStringLiteral("Suppression: ");
    setup.cancelColor = core::theme::kBlueAccent;
    return setup;
}

} // namespace

ListeMembresComite::ListeMembresComite(QWidget* parent)
    : shared::BoardMemberListPage(comiteListSetup(), parent)
{
}

QWidget* ListeMembresComite::makeEntryForm() const
{
    return new NouveauMembreComite;
}

QWidget* ListeMembresComite::makeEditForm(const shared::BoardMember& membre) const
{
    return new ModifierMembreEcran(MembreComite(membre));
}

QList<MembreComite> ListeMembresComite::membres() const
{
    // The result is a new list, so changing it leaves the page's own members as they are.
    const QList<shared::BoardMember>& all = BoardMemberListPage::membres();
    return {all.cbegin(), all.cend()};
}

QList<MembreComite> ListeMembresComite::membresAffiches() const
{
    const QList<shared::BoardMember>& shown = BoardMemberListPage::membresAffiches();
    return {shown.cbegin(), shown.cend()};
}

} // namespace committee
