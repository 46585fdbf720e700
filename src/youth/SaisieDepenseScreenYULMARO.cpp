/*
 * Configures the shared expense entry page for the youth organisation: the two backend paths, the
 * comment heights and the message for a missing church name are passed to the base, and no
 * behaviour is added here.
 */
#include "youth/SaisieDepenseScreenYULMARO.h"

namespace youth {

SaisieDepenseScreenYULMARO::SaisieDepenseScreenYULMARO(QWidget* parent)
    : shared::ExpenseEntryPage(
          {
              .objectName = QStringLiteral("SaisieDepenseScreenYULMARO"),
              .typesPath = QStringLiteral("YULMARO/lister_type_depenseYULMARO.php"),
              .savePath = QStringLiteral("YULMARO/ajouter_depenseYULMARO.php"),
              .commentLines = 5,
              .narrowCommentLines = 3,
              .noChurchOnSave = QStringLiteral("Erreur: Nom d'église locale manquant."),
          },
          parent)
{
}

} // namespace youth
