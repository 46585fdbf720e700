/*
 * Picks one document, either through openFileDialog or through a test double that answers with a
 * preset path.
 */
#include "core/platform/FilePicker.h"

#include "core/AppContext.h"
#include "core/platform/FileDialog.h"

#include <QStandardPaths>

namespace core {

FilePicker& filePicker()
{
    static FileDialogFilePicker fileDialog;
    return app().filePicker ? *app().filePicker : fileDialog;
}

void FileDialogFilePicker::pickFile(QWidget* parent, const QStringList& extensions, Done done)
{
    // Each extension comes without its dot: "pdf" and "txt" give the filter "Documents (*.pdf
    // *.txt)".
    QStringList patterns;
    for (const QString& extension : extensions)
        patterns.append(QStringLiteral("*.") + extension);
    openFileDialog(parent, QStringLiteral("Choisir un fichier"),
                   QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
                   QStringLiteral("Documents (") + patterns.join(u' ') + u')', false,
                   [done = std::move(done)](const std::optional<QStringList>& paths) {
                       // first() needs a non-empty list, which openFileDialog guarantees whenever
                       // it gives one.
                       if (done)
                           done(paths ? std::optional<QString>(paths->first()) : std::nullopt);
                   });
}

void FakeFilePicker::pickFile(QWidget* parent, const QStringList& extensions, Done done)
{
    ++opened;
    offered = extensions;
    // The answer is copied now, so changing nextPath while the box stands affects only later
    // openings.
    openOver(parent, [path = nextPath, done = std::move(done)] {
        if (done)
            done(path);
    });
}

} // namespace core
