/*
 * Configures the shared expense entry page for the local church: where the types come from, where
 * the expense is saved, and how tall the comment box is.
 */
#include "finances/SaisieDepenseScreen.h"

namespace finances {

SaisieDepenseScreen::SaisieDepenseScreen(QWidget* parent)
    : shared::ExpenseEntryPage(
          {
              .objectName = QStringLiteral("SaisieDepenseScreen"),
              .typesPath = QStringLiteral("lister_type_depense.php"),
              .savePath = QStringLiteral("ajouter_depense.php"),
              .commentLines = 10,
              .narrowCommentLines = 6,
              .noChurchOnSave = QStringLiteral("Nom d'église locale non trouvé. Veuillez vous connecter."),
          },
          parent)
{
}

} // namespace finances
