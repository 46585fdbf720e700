#include "core/platform/Downloads.h"

#include <QDir>
#include <QStandardPaths>

namespace core {

namespace {
std::optional<QString> g_override;
} // namespace

QString downloadsFolder()
{
    const QString folder =
        g_override ? *g_override : QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    // A new account may have none yet: it is made, as a desktop program makes it. When it cannot be,
    // the save into it fails and says why.
    if (!folder.isEmpty() && !QDir(folder).exists())
        QDir().mkpath(folder);
    return folder;
}

void setDownloadsFolderForTests(const std::optional<QString>& folder)
{
    g_override = folder;
}

} // namespace core
