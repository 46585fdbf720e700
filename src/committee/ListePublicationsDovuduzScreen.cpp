#include "committee/ListePublicationsDovuduzScreen.h"

#include "committee/PublicationAnnonceDialog.h"
#include "committee/PublicationCard.h"

namespace committee {

namespace {

core::pages::AnnouncementListSetup localPublicationList()
{
    core::pages::AnnouncementListSetup setup;
    setup.endpoints = localChurchPublications();
    setup.card = [](const Publication& publication, std::function<void()> onDeleted) {
        return new PublicationCard(publication, std::move(onDeleted));
    };
    setup.dialog = [] { return new PublicationAnnonceDialog; };
    return setup;
}

} // namespace

ListePublicationsDovuduzScreen::ListePublicationsDovuduzScreen(QWidget* parent)
    : core::pages::AnnouncementListPage(localPublicationList(), parent)
{
    setObjectName(QStringLiteral("ListePublicationsDovuduzScreen"));
}

} // namespace committee
