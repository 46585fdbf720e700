#include "committee/ListePublicationsDovuduzScreen.h"

#include "committee/PublicationAnnonceDialog.h"
#include "committee/PublicationCard.h"

namespace committee {

namespace {

shared::AnnouncementListSetup localPublicationList()
{
    shared::AnnouncementListSetup setup;
    setup.endpoints = localChurchPublications();
    setup.card = [](const Publication& publication, std::function<void()> onDeleted) {
        return new PublicationCard(publication, std::move(onDeleted));
    };
    setup.dialog = [] { return new PublicationAnnonceDialog; };
    return setup;
}

} // namespace

ListePublicationsDovuduzScreen::ListePublicationsDovuduzScreen(QWidget* parent)
    : shared::AnnouncementListPage(localPublicationList(), parent)
{
    setObjectName(QStringLiteral("ListePublicationsDovuduzScreen"));
}

} // namespace committee
