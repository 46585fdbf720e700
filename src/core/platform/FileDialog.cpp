/*
 * Runs a QFileDialog through openSystemBox and turns its result code and selection into an
 * optional list of paths.
 */
#include "core/platform/FileDialog.h"

#include "core/platform/SystemBox.h"

#include <QFileDialog>

namespace core {

void openFileDialog(QWidget* parent, const QString& title, const QString& startFolder, const QString& filter,
                    bool several, std::function<void(const std::optional<QStringList>& paths)> done)
{
    auto* dialog = new QFileDialog(parent ? parent->window() : nullptr, title, startFolder, filter);
    dialog->setFileMode(several ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    openSystemBox(dialog, parent, [dialog, done = std::move(done)](int result) {
        const QStringList files = dialog->selectedFiles();
        if (!done)
            return;
        // An accepted dialog without a file counts as cancelled, so a list given to `done` has at
        // least one path and callers may take its first().
        if (result == QDialog::Accepted && !files.isEmpty())
            done(files);
        else
            done(std::nullopt);
    });
}

} // namespace core
