/*
 * Sets up the shared expense category list for the youth family. Endpoints, icons and fixed texts
 * go to the base constructor, while the overrides supply what depends on a failure or needs a
 * youth type. Both failure methods turn a core::Problem into a sentence through a table of texts
 * that is built once and then looked up with text().
 */
#include "youth/ListeTypeDepenseScreenYULMARO.h"

#include "youth/SaisieTypeDepenseScreenYULMARO.h"

#include "core/backend/FailureEntries.h"
#include "core/backend/Outcome.h"

namespace youth {

// The settings are designated initialisers, so they must stay in the order in which their fields
// are declared. The %1 in noResultText is a placeholder: a new wording has to keep it.
ListeTypeDepenseScreenYULMARO::ListeTypeDepenseScreenYULMARO(QWidget* parent)
    : shared::ExpenseCategoryListPage(
          {
              .family = shared::Family::Youth,
              .objectName = QStringLiteral("ListeTypeDepenseScreenYULMARO"),
              .listPath = QStringLiteral("YULMARO/lister_type_depenseYULMARO.php"),
              .deletePath = QStringLiteral("YULMARO/supprimer_type_depenseYULMARO.php"),
              .noResultIcon = QStringLiteral("search_off"),
              .noChurchText = QStringLiteral(
                  "L'identifiant de l'église locale n'a pas été trouvé. Lancez l'application principale."),
              .loadWithoutChurchText =
                  QStringLiteral("Impossible de charger les types de dépense : nom d'église manquant."),
              .emptyText = QStringLiteral("Aucun type de dépense trouvé."),
              .noResultText = QStringLiteral("Aucun résultat pour \"%1\"."),
              .emptyAddText = QStringLiteral("Ajouter un type de dépense"),
              .unknownLibelle = QStringLiteral("Libellé inconnu"),
              .confirmText = QStringLiteral(
                  "Êtes-vous sûr de vouloir supprimer ce type de dépense ? Cette action est irréversible."),
              .confirmFilled = true,
              .loadRefusedText = QStringLiteral("Erreur lors du chargement des types de dépense."),
              .notListText = QStringLiteral("Erreur: Format de données des types de dépense inattendu."),
          },
          parent)
{
}

QString ListeTypeDepenseScreenYULMARO::loadFailureText(const core::Problem& p) const
{
    // The lambdas capture nothing and get the problem as an argument, which is what lets one
    // static table serve every call.
    static const core::FailureTexts texts{
        .status =
            [](const core::Problem& problem) {
                return QStringLiteral("Erreur de connexion au serveur: Code ") + problem.statusText();
            },
        .notJson =
            [](const core::Problem& problem) {
                // An empty body is no valid JSON either, so it is told apart here: "" gives the
                // sentence about an empty reply, "<html>" the one about invalid JSON.
                return problem.body.isEmpty()
                           ? QStringLiteral("Réponse vide du serveur. Pas de données de types de dépense.")
                           : QStringLiteral("Erreur: La réponse du serveur n'est pas un JSON valide.");
            },
        .shape =
            [](const core::Problem&) {
                return QStringLiteral("Erreur lors du traitement des données du serveur.");
            },
        .otherwise =
            [](const core::Problem&) {
                return QStringLiteral("Impossible de communiquer avec le serveur. Vérifiez votre connexion.");
            },
    };
    return texts.text(p);
}

QString ListeTypeDepenseScreenYULMARO::deleteFailureText(const core::Problem& p) const
{
    // Only a status has words of its own here; the table sets no separate texts for an unreadable
    // reply, unlike the one for loading.
    static const core::FailureTexts texts{
        .status = core::statusWords(QStringLiteral("Erreur serveur lors de la suppression: ")),
        .otherwise =
            [](const core::Problem&) {
                return QStringLiteral("Erreur réseau ou inattendue lors de la suppression.");
            },
    };
    return texts.text(p);
}

QWidget* ListeTypeDepenseScreenYULMARO::makeEntryForm() const
{
    return new SaisieTypeDepenseScreenYULMARO;
}

} // namespace youth
