#include "youth/PublicationApiYULMARO.h"

namespace youth {

const core::pages::PublicationEndpoints& youthPublications()
{
    static const core::pages::PublicationEndpoints endpoints{
        QStringLiteral("YULMARO/listePublicationYULMARO.php"),
        QStringLiteral("YULMARO/supprimerPublicationYULMARO.php"),
        QStringLiteral("YULMARO/publicationAnnonceYULMARO.php"),
    };
    return endpoints;
}

} // namespace youth
