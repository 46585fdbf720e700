#include "youth/ListePublicationsDovuduzScreenYULMARO.h"

#include "youth/PublicationAnnonceDialogYULMARO.h"
#include "youth/PublicationApiYULMARO.h"

namespace youth {

namespace {

core::pages::AnnouncementListSetup youthPublicationList()
{
    core::pages::AnnouncementListSetup setup;
    setup.endpoints = youthPublications();
    core::pages::AnnouncementCardSetup card;
    card.endpoints = youthPublications();
    card.chipWithTime = true;
    setup.card = [card](const core::pages::Publication& publication, std::function<void()> onDeleted) {
        return new core::pages::AnnouncementCard(publication, card, std::move(onDeleted));
    };
    setup.dialog = [] { return new PublicationAnnonceDialogYULMARO; };
    return setup;
}

} // namespace

ListePublicationsDovuduzScreenYULMARO::ListePublicationsDovuduzScreenYULMARO(QWidget* parent)
    : core::pages::AnnouncementListPage(youthPublicationList(), parent)
{
    setObjectName(QStringLiteral("ListePublicationsDovuduzScreenYULMARO"));
}

} // namespace youth
