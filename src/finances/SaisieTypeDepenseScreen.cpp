/*
 * Sets up the shared expense category entry page for the local church. The constructor hands the
 * base its texts, icons and the PHP script that receives a new category, and this class itself
 * adds only the wording of a failed save.
 */
#include "finances/SaisieTypeDepenseScreen.h"

#include "core/backend/FailureEntries.h"
#include "core/backend/ReplyReader.h"

namespace finances {

// The designated initialisers must stay in the order in which the settings type declares its
// members, or the code no longer compiles.
SaisieTypeDepenseScreen::SaisieTypeDepenseScreen(QWidget* parent)
    : shared::ExpenseCategoryEntryPage(
          {
              .family = shared::Family::Local,
              .objectName = QStringLiteral("SaisieTypeDepenseScreen"),
              .addPath = QStringLiteral("ajouter_type_depense.php"),
              .title = QStringLiteral("Ajouter Type de Dépense"),
              .hint = QStringLiteral("Ex: Loyer, Électricité, Achats de matériel..."),
              .fieldIcon = QStringLiteral("category"),
              .emptyLabelText = QStringLiteral("Le libellé ne peut pas être vide"),
              .emptyLabelSnack = QStringLiteral("Veuillez saisir le libellé du type de dépense."),
              .saveText = QStringLiteral("Enregistrer"),
              .saveIcon = QStringLiteral("add"),
              .noChurchText = QStringLiteral("Nom de l'église locale non trouvé. Veuillez vous reconnecter."),
              .saveWithoutChurchText = QStringLiteral("Impossible d'ajouter : nom d'église locale manquant."),
          },
          parent)
{
}

QString SaisieTypeDepenseScreen::failureText(const core::Problem& p) const
{
    // Built once, on the first failure, and shared by later calls and other instances; its
    // functions therefore depend only on the problem they are given.
    static const core::FailureTexts texts{
        .status =
            core::statusWordsWithBody(QStringLiteral("Erreur serveur: "), QStringLiteral(". Réponse: ")),
        .otherwise =
            [](const core::Problem& problem) {
                // The transport's own error text wins; the description stands in only when that
                // text is empty.
                return QStringLiteral("Erreur réseau ou inattendue: ") +
                       (problem.errorText.isEmpty() ? problem.description : problem.errorText);
            },
        .write = true,
    };
    return texts.text(p);
}

} // namespace finances
