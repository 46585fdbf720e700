#include "youth/SaisieTypeDepenseScreenYULMARO.h"

#include "core/backend/ReplyReader.h"

namespace youth {

SaisieTypeDepenseScreenYULMARO::SaisieTypeDepenseScreenYULMARO(QWidget* parent)
    : shared::ExpenseCategoryEntryPage(
          {
              .objectName = QStringLiteral("SaisieTypeDepenseScreenYULMARO"),
              .addPath = QStringLiteral("YULMARO/ajouter_type_depenseYULMARO.php"),
              .title = QStringLiteral("Ajouter un nouveau type de dépense"),
              .hint = QStringLiteral("Ex: Loyer, Nourriture, Transport..."),
              .fieldIcon = QStringLiteral("label"),
              .emptyLabelText = QStringLiteral("Veuillez entrer un libellé"),
              .blanksPass = true,
              .saveText = QStringLiteral("Enregistrer le type de dépense"),
              .saveIcon = QStringLiteral("save"),
              .cancelButton = true,
              .defaultSnackbars = true,
              .noChurchText = QStringLiteral("Erreur: Le nom de l'église locale n'est pas configuré."),
              .saveWithoutChurchText = QStringLiteral("Impossible d'ajouter: Nom d'église manquant."),
              .statusFailureText =
                  [](const core::Problem& problem) {
                      return QStringLiteral("Erreur serveur: Code ") + problem.statusText();
                  },
              .failureText =
                  [](const core::Problem&) {
                      return QStringLiteral("Erreur réseau ou inattendue lors de l'ajout.");
                  },
          },
          parent)
{
}

} // namespace youth
