/*
 * Fits the shared announcement list page to the youth organisation by supplying its endpoints, its
 * cards and its publishing dialog. The page and each card get their endpoints from the same
 * function, so both address the same set.
 */
#include "youth/ListePublicationsDovuduzScreenYULMARO.h"

#include "youth/PublicationAnnonceDialogYULMARO.h"
#include "youth/PublicationApiYULMARO.h"

namespace youth {

ListePublicationsDovuduzScreenYULMARO::ListePublicationsDovuduzScreenYULMARO(QWidget* parent)
    : shared::AnnouncementListPage({.endpoints = youthPublications()}, parent)
{
    setObjectName(QStringLiteral("ListePublicationsDovuduzScreenYULMARO"));
}

// The deletion callback is moved straight into the new card; this method never calls it.
shared::AnnouncementCard*
ListePublicationsDovuduzScreenYULMARO::makeCard(const shared::Publication& publication,
                                                std::function<void()> onDeleted) const
{
    return new shared::AnnouncementCard(publication,
                                        {.family = shared::Family::Youth, .endpoints = youthPublications()},
                                        std::move(onDeleted));
}

QWidget* ListePublicationsDovuduzScreenYULMARO::makeDialog() const
{
    // Returned without a parent, so the caller has to take charge of it.
    return new PublicationAnnonceDialogYULMARO;
}

} // namespace youth
