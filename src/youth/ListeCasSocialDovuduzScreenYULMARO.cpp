/*
 * Sets up the shared social case page with its list and delete paths, its id key and its entry
 * dialog; the rest of the behaviour is inherited.
 */
#include "youth/ListeCasSocialDovuduzScreenYULMARO.h"

#include "youth/SaisieCasSocialDialogYULMARO.h"

namespace youth {

ListeCasSocialDovuduzScreenYULMARO::ListeCasSocialDovuduzScreenYULMARO(QWidget* parent)
    : shared::SocialCaseListPage(
          {
              .objectName = QStringLiteral("ListeCasSocialDovuduzScreenYULMARO"),
              .listPath = QStringLiteral("YULMARO/liste_cas_sociauxYULMARO.php"),
              .deletePath = QStringLiteral("YULMARO/supprimeCasSociauxYULMARO.php"),
              .idKey = QStringLiteral("ID_CAS_SOCIAUX_YULMARO"),
          },
          parent)
{
}

QWidget* ListeCasSocialDovuduzScreenYULMARO::makeEntryDialog(std::function<void()> onSuccess) const
{
    // Created without a parent: the caller takes it over, along with the callback.
    return new SaisieCasSocialDialogYULMARO(std::move(onSuccess));
}

} // namespace youth
