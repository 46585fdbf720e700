/*
 * Configures the shared expense category entry page for the youth family: the constructor hands
 * over the path, texts and icons, and the override words the failures. The entry form itself comes
 * from the base class.
 */
#include "youth/SaisieTypeDepenseScreenYULMARO.h"

#include "core/backend/FailureEntries.h"
#include "core/backend/ReplyReader.h"

namespace youth {

// Designated initialisers must follow the order in which the struct declares its fields, so put a
// new one in its declared place.
SaisieTypeDepenseScreenYULMARO::SaisieTypeDepenseScreenYULMARO(QWidget* parent)
    : shared::ExpenseCategoryEntryPage(
          {
              .family = shared::Family::Youth,
              .objectName = QStringLiteral("SaisieTypeDepenseScreenYULMARO"),
              .addPath = QStringLiteral("YULMARO/ajouter_type_depenseYULMARO.php"),
              .title = QStringLiteral("Ajouter un nouveau type de dépense"),
              .hint = QStringLiteral("Ex: Loyer, Nourriture, Transport..."),
              .fieldIcon = QStringLiteral("label"),
              .emptyLabelText = QStringLiteral("Veuillez entrer un libellé"),
              .saveText = QStringLiteral("Enregistrer le type de dépense"),
              .saveIcon = QStringLiteral("save"),
              .noChurchText = QStringLiteral("Erreur: Le nom de l'église locale n'est pas configuré."),
              .saveWithoutChurchText = QStringLiteral("Impossible d'ajouter: Nom d'église manquant."),
          },
          parent)
{
}

QString SaisieTypeDepenseScreenYULMARO::failureText(const core::Problem& problem) const
{
    // Built at the first failure and then shared by later calls. Problems with no wording of their
    // own fall to the general network sentence.
    static const core::FailureTexts texts{
        .status = core::statusWords(QStringLiteral("Erreur serveur: Code ")),
        .otherwise =
            [](const core::Problem&) {
                return QStringLiteral("Erreur réseau ou inattendue lors de l'ajout.");
            },
    };
    return texts.text(problem);
}

} // namespace youth
