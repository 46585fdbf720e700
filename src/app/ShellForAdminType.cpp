/*
 * Maps an administrator type to a newly built workspace by exact, case-sensitive comparison, so
 * "yulmaro" gives null. The screens are created without a parent, so the caller has to take
 * ownership.
 */
#include "app/ShellForAdminType.h"

#include "shells/DashboardScreen.h"
#include "shells/DashboardScreenBN.h"
#include "shells/DashboardScreenBN_YULMARO.h"
#include "shells/DashboardScreenYULMARO.h"

namespace app {

QWidget* shellForAdminType(const QString& typeAdmin)
{
    if (typeAdmin == QStringLiteral("YULMARO"))
        return new shells::DashboardScreenYULMARO;
    if (typeAdmin == QStringLiteral("ULMARO"))
        return new shells::DashboardScreen;
    if (typeAdmin == QStringLiteral("BN-ULMARO"))
        return new shells::DashboardScreenBN;
    if (typeAdmin == QStringLiteral("BN-YULMARO"))
        return new shells::DashboardScreenBN_YULMARO;
    return nullptr;
}

} // namespace app
