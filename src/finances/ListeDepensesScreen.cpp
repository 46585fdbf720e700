#include "finances/ListeDepensesScreen.h"

#include "finances/SaisieDepenseScreen.h"

namespace finances {

ListeDepensesScreen::ListeDepensesScreen(QWidget* parent)
    : shared::ExpenseListPage(
          {
              .objectName = QStringLiteral("ListeDepensesScreen"),
              .listPath = QStringLiteral("lister_depenses.php"),
              .deletePath = QStringLiteral("supprimer_depense.php"),
              .idKey = QStringLiteral("ID_DEPENSE"),
              .makeEntryForm = [] { return new SaisieDepenseScreen; },
          },
          parent)
{
}

} // namespace finances
