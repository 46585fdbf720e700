/*
 * Holds the youth announcement addresses in one static object, built on the first call and shared
 * by reference afterwards.
 */
#include "youth/PublicationApiYULMARO.h"

namespace youth {

const shared::PublicationEndpoints& youthPublications()
{
    static const shared::PublicationEndpoints endpoints{
        QStringLiteral("YULMARO/listePublicationYULMARO.php"),
        QStringLiteral("YULMARO/supprimerPublicationYULMARO.php"),
        QStringLiteral("YULMARO/publicationAnnonceYULMARO.php"),
    };
    return endpoints;
}

} // namespace youth
