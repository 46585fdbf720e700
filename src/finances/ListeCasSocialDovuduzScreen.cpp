/*
 * Sets up the shared list page with its object name, list and delete paths and id key, and
 * supplies the dialog in which a case is entered.
 */
#include "finances/ListeCasSocialDovuduzScreen.h"

#include "finances/SaisieCasSocialDialog.h"

namespace finances {

ListeCasSocialDovuduzScreen::ListeCasSocialDovuduzScreen(QWidget* parent)
    : shared::SocialCaseListPage(
          {
              .objectName = QStringLiteral("ListeCasSocialDovuduzScreen"),
              .listPath = QStringLiteral("liste_cas_sociaux.php"),
              .deletePath = QStringLiteral("supprimeCasSociaux.php"),
              .idKey = QStringLiteral("ID_CAS_SOCIAUX"),
          },
          parent)
{
}

QWidget* ListeCasSocialDovuduzScreen::makeEntryDialog(std::function<void()> onSuccess) const
{
    // Built without a parent; onSuccess is moved on to the dialog.
    return new SaisieCasSocialDialog(std::move(onSuccess));
}

} // namespace finances
