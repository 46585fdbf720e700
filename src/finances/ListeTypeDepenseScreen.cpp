#include "finances/ListeTypeDepenseScreen.h"

#include "finances/SaisieTypeDepenseScreen.h"

namespace finances {

namespace {

// The failure text of a list or delete request that did not give a usable answer.
QString localTypesFailureText(const core::Problem& p)
{
    if (p.kind == core::ProblemKind::Status)
        return QStringLiteral("Erreur serveur: ") + p.statusText();
    return QStringLiteral("Erreur réseau ou inattendue: ") +
           (p.kind == core::ProblemKind::Transport ? p.errorText : p.description);
}

} // namespace

ListeTypeDepenseScreen::ListeTypeDepenseScreen(QWidget* parent)
    : shared::ExpenseCategoryListPage(
          {
              .objectName = QStringLiteral("ListeTypeDepenseScreen"),
              .listPath = QStringLiteral("lister_type_depense.php"),
              .deletePath = QStringLiteral("supprimer_type_depense.php"),
              .widensWithWindow = true,
              .dialogFollowsWindow = true,
              .noChurchText = QStringLiteral("Nom de l'église locale non trouvé. Veuillez vous reconnecter."),
              .deleteWithoutChurchText = QStringLiteral("Nom de l'église locale manquant."),
              .emptyText = QStringLiteral("Aucun type de dépense enregistré."),
              .noResultText =
                  [](const QString& search) {
                      return QStringLiteral("Aucun type de dépense trouvé pour \"") + search +
                             QStringLiteral("\".");
                  },
              .emptyAddText = QStringLiteral("Ajouter un type"),
              .unknownLibelle = QStringLiteral("N/A"),
              .confirmText = QStringLiteral("Êtes-vous sûr de vouloir supprimer ce type de dépense ?"),
              .loadRefusedText = QStringLiteral("Échec du chargement des types de dépense."),
              .loadFailureText = &localTypesFailureText,
              .deleteFailureText = &localTypesFailureText,
              .makeEntryForm = [] { return new SaisieTypeDepenseScreen; },
          },
          parent)
{
}

} // namespace finances
