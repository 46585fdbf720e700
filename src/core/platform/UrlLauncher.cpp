#include "core/platform/UrlLauncher.h"

#include <QDesktopServices>
#include <QStandardPaths>

namespace core {

bool DesktopUrlLauncher::canLaunch(const QUrl& url) const
{
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("https") && scheme != QLatin1String("http"))
        return false;
#if defined(Q_OS_LINUX)
    // Qt opens web addresses through xdg-open; without it nothing can open them.
    return !QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty();
#else
    return true;
#endif
}

bool DesktopUrlLauncher::launch(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

} // namespace core
