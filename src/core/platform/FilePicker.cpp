#include "core/platform/FilePicker.h"

#include "core/AppContext.h"

#include <QApplication>
#include <QFileDialog>
#include <QStandardPaths>

namespace core {

FilePicker& filePicker()
{
    static FileDialogFilePicker fileDialog;
    return app().filePicker ? *app().filePicker : fileDialog;
}

void FileDialogFilePicker::pickFile(QWidget* parent, const QStringList& extensions, Done done)
{
    QStringList patterns;
    for (const QString& extension : extensions)
        patterns.append(QStringLiteral("*.") + extension);
    const QString start = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    auto* dialog = new QFileDialog(parent ? parent->window() : nullptr, QStringLiteral("Choisir un fichier"),
                                   start, QStringLiteral("Documents (") + patterns.join(u' ') + u')');
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, done = std::move(done)](int result) {
        const QStringList files = dialog->selectedFiles();
        if (!done)
            return;
        if (result == QDialog::Accepted && !files.isEmpty())
            done(files.first());
        else
            done(std::nullopt);
    });
    dialog->open();
}

void FakeFilePicker::pickFile(QWidget*, const QStringList& extensions, Done done)
{
    ++opened;
    offered = extensions;
    const std::optional<QString> path = nextPath;
    QMetaObject::invokeMethod(
        qApp,
        [path, done = std::move(done)] {
            if (done)
                done(path);
        },
        Qt::QueuedConnection);
}

} // namespace core
