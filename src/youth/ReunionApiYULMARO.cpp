/*
 * Keeps the youth meeting settings in one static object, built on the first call; the reference
 * returned stays valid until the program ends.
 */
#include "youth/ReunionApiYULMARO.h"

namespace youth {

const shared::ReunionEndpoints& youthReunions()
{
    static const shared::ReunionEndpoints endpoints{
        QStringLiteral("YULMARO/listeReunionsYULMARO.php"),
        QStringLiteral("YULMARO/supprimerReunionYULMARO.php"),
        QStringLiteral("YULMARO/enregistrer_reunionYULMARO.php"),
        QStringLiteral("YULMARO/reunion_YULMARO/"),
        QStringLiteral("ID_REUNION_YULMARO"),
    };
    return endpoints;
}

} // namespace youth
