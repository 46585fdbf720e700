/*
 * Sets up the shared expense list page for the local family: backend paths, id key and entry form
 * are given here, the rest is inherited.
 */
#include "finances/ListeDepensesScreen.h"

#include "finances/SaisieDepenseScreen.h"

namespace finances {

ListeDepensesScreen::ListeDepensesScreen(QWidget* parent)
    : shared::ExpenseListPage(
          {
              .family = shared::Family::Local,
              .objectName = QStringLiteral("ListeDepensesScreen"),
              .listPath = QStringLiteral("lister_depenses.php"),
              .deletePath = QStringLiteral("supprimer_depense.php"),
              .idKey = QStringLiteral("ID_DEPENSE"),
          },
          parent)
{
}

QWidget* ListeDepensesScreen::makeEntryForm() const
{
    // Created without a parent, so the caller must take ownership.
    return new SaisieDepenseScreen;
}

} // namespace finances
