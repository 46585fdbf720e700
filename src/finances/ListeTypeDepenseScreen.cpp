/*
 * Sets up the expense category list of the local church by handing its PHP paths and French texts
 * to the shared list page, and supplies the parts that differ through overrides. Failed loads and
 * failed deletions end in the same wording, and the entry form is a new SaisieTypeDepenseScreen.
 */
#include "finances/ListeTypeDepenseScreen.h"

#include "finances/SaisieTypeDepenseScreen.h"

#include "core/backend/FailureEntries.h"
#include "core/backend/Outcome.h"

namespace finances {

ListeTypeDepenseScreen::ListeTypeDepenseScreen(QWidget* parent)
    : shared::ExpenseCategoryListPage(
          {
              .family = shared::Family::Local,
              .objectName = QStringLiteral("ListeTypeDepenseScreen"),
              .listPath = QStringLiteral("lister_type_depense.php"),
              .deletePath = QStringLiteral("supprimer_type_depense.php"),
              .noChurchText = QStringLiteral("Nom de l'église locale non trouvé. Veuillez vous reconnecter."),
              .deleteWithoutChurchText = QStringLiteral("Nom de l'église locale manquant."),
              .emptyText = QStringLiteral("Aucun type de dépense enregistré."),
              .noResultText = QStringLiteral("Aucun type de dépense trouvé pour \"%1\"."),
              .emptyAddText = QStringLiteral("Ajouter un type"),
              .unknownLibelle = QStringLiteral("N/A"),
              .confirmText = QStringLiteral("Êtes-vous sûr de vouloir supprimer ce type de dépense ?"),
              .loadRefusedText = QStringLiteral("Échec du chargement des types de dépense."),
          },
          parent)
{
}

// A list or delete request that gave no usable answer.
QString ListeTypeDepenseScreen::loadFailureText(const core::Problem& p) const
{
    // Built on the first call and reused by later ones, which works because the lambda captures
    // nothing and gets its problem as an argument.
    static const core::FailureTexts texts{
        .status = core::statusWords(QStringLiteral("Erreur serveur: ")),
        .otherwise =
            [](const core::Problem& problem) {
                // The description stands in only when errorText is empty, so the prefix is
                // followed by the more direct text first.
                return QStringLiteral("Erreur réseau ou inattendue: ") +
                       (problem.errorText.isEmpty() ? problem.description : problem.errorText);
            },
    };
    return texts.text(p);
}

QString ListeTypeDepenseScreen::deleteFailureText(const core::Problem& p) const
{
    // Changing the load wording changes the deletion wording too.
    return loadFailureText(p);
}

QWidget* ListeTypeDepenseScreen::makeEntryForm() const
{
    // Created without a parent, so the caller has to take ownership.
    return new SaisieTypeDepenseScreen;
}

} // namespace finances
