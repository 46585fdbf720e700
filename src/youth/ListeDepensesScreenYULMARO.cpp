#include "youth/ListeDepensesScreenYULMARO.h"

#include "youth/SaisieDepenseScreenYULMARO.h"

namespace youth {

ListeDepensesScreenYULMARO::ListeDepensesScreenYULMARO(QWidget* parent)
    : shared::ExpenseListPage(
          {
              .objectName = QStringLiteral("ListeDepensesScreenYULMARO"),
              .listPath = QStringLiteral("YULMARO/lister_depensesYULMARO.php"),
              .deletePath = QStringLiteral("YULMARO/supprimer_depenseYULMARO.php"),
              .idKey = QStringLiteral("idDepense"),
              .detailedFailures = true,
              .refuseEmptyId = true,
              .makeEntryForm = [] { return new SaisieDepenseScreenYULMARO; },
          },
          parent)
{
}

} // namespace youth
