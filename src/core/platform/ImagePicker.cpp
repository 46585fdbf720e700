#include "core/platform/ImagePicker.h"

#include "core/AppContext.h"

#include <QApplication>
#include <QFileDialog>
#include <QStandardPaths>

namespace core {

ImagePicker& imagePicker()
{
    static FileDialogImagePicker fileDialog;
    return app().imagePicker ? *app().imagePicker : fileDialog;
}

void FileDialogImagePicker::pickImage(QWidget* parent, const QStringList& patterns, Done done)
{
    QString start = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    auto* dialog = new QFileDialog(parent ? parent->window() : nullptr, QStringLiteral("Choisir une photo"),
                                   start, QStringLiteral("Images (") + patterns.join(u' ') + u')');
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

void FileDialogImagePicker::pickImages(QWidget* parent, const QStringList& patterns, DoneMany done)
{
    QString start = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    auto* dialog = new QFileDialog(parent ? parent->window() : nullptr, QStringLiteral("Choisir des photos"),
                                   start, QStringLiteral("Images (") + patterns.join(u' ') + u')');
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFiles);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, done = std::move(done)](int result) {
        const QStringList files = dialog->selectedFiles();
        if (!done)
            return;
        if (result == QDialog::Accepted && !files.isEmpty())
            done(files);
        else
            done(std::nullopt);
    });
    dialog->open();
}

void FakeImagePicker::pickImages(QWidget*, const QStringList& patterns, DoneMany done)
{
    ++opened;
    offered = patterns;
    const std::optional<QStringList> paths = nextPaths;
    QMetaObject::invokeMethod(
        qApp,
        [paths, done = std::move(done)] {
            if (done)
                done(paths);
        },
        Qt::QueuedConnection);
}

void FakeImagePicker::pickImage(QWidget*, const QStringList& patterns, Done done)
{
    ++opened;
    offered = patterns;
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
