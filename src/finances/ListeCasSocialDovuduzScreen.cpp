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
              .makeEntryDialog = [](std::function<void()> onSuccess) -> QWidget* {
                  return new SaisieCasSocialDialog(std::move(onSuccess));
              },
          },
          parent)
{
}

} // namespace finances
