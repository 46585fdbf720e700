#include "core/platform/Downloads.h"

#include <QStandardPaths>

namespace core {

namespace {
std::optional<QString> g_override;
} // namespace

QString downloadsFolder()
{
    if (g_override)
        return *g_override;
    return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
}

void setDownloadsFolderForTests(const std::optional<QString>& folder)
{
    g_override = folder;
}

} // namespace core
