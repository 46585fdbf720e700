#include "youth/ListePublicationsDovuduzScreenYULMARO.h"

#include "youth/PublicationAnnonceDialogYULMARO.h"
#include "youth/PublicationApiYULMARO.h"

namespace youth {

namespace {

shared::AnnouncementListSetup youthPublicationList()
{
    shared::AnnouncementListSetup setup;
    setup.endpoints = youthPublications();
    shared::AnnouncementCardSetup card;
    card.endpoints = youthPublications();
    card.chipWithTime = true;
    setup.card = [card](const shared::Publication& publication, std::function<void()> onDeleted) {
        return new shared::AnnouncementCard(publication, card, std::move(onDeleted));
    };
    setup.dialog = [] { return new PublicationAnnonceDialogYULMARO; };
    return setup;
}

} // namespace

ListePublicationsDovuduzScreenYULMARO::ListePublicationsDovuduzScreenYULMARO(QWidget* parent)
    : shared::AnnouncementListPage(youthPublicationList(), parent)
{
    setObjectName(QStringLiteral("ListePublicationsDovuduzScreenYULMARO"));
}

} // namespace youth
