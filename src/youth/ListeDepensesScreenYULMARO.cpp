/*
 * Configures the shared expense list page for the Youth family: the constructor hands the base
 * class its paths and id key, and makeEntryForm supplies the form.
 */
#include "youth/ListeDepensesScreenYULMARO.h"

#include "youth/SaisieDepenseScreenYULMARO.h"

namespace youth {

ListeDepensesScreenYULMARO::ListeDepensesScreenYULMARO(QWidget* parent)
    : shared::ExpenseListPage(
          {
              .family = shared::Family::Youth,
              .objectName = QStringLiteral("ListeDepensesScreenYULMARO"),
              .listPath = QStringLiteral("YULMARO/lister_depensesYULMARO.php"),
              .deletePath = QStringLiteral("YULMARO/supprimer_depenseYULMARO.php"),
              .idKey = QStringLiteral("idDepense"),
          },
          parent)
{
}

QWidget* ListeDepensesScreenYULMARO::makeEntryForm() const
{
    // Created without a parent, so the caller has to take ownership.
    return new SaisieDepenseScreenYULMARO;
}

} // namespace youth
