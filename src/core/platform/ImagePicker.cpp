/*
 * Picks one or several pictures, either through openFileDialog in the Pictures folder or through a
 * test double that answers with preset paths. Both routes report after the box has closed, and an
 * absent value means cancelled.
 */
#include "core/platform/ImagePicker.h"

#include "core/AppContext.h"
#include "core/platform/FileDialog.h"

#include <QStandardPaths>

namespace core {

namespace {

// The patterns already carry their wildcard, unlike the extensions of FilePicker: "*.png" and
// "*.gif" give "Images (*.png *.gif)".
QString imagePickerFilter(const QStringList& patterns)
{
    return QStringLiteral("Images (") + patterns.join(u' ') + u')';
}

} // namespace

ImagePicker& imagePicker()
{
    static FileDialogImagePicker fileDialog;
    return app().imagePicker ? *app().imagePicker : fileDialog;
}

void FileDialogImagePicker::pickImage(QWidget* parent, const QStringList& patterns, Done done)
{
    openFileDialog(parent, QStringLiteral("Choisir une photo"),
                   QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
                   imagePickerFilter(patterns), false,
                   [done = std::move(done)](const std::optional<QStringList>& paths) {
                       // Single selection still comes back as a list, never an empty one, so its
                       // first entry is the choice.
                       if (done)
                           done(paths ? std::optional<QString>(paths->first()) : std::nullopt);
                   });
}

void FileDialogImagePicker::pickImages(QWidget* parent, const QStringList& patterns, DoneMany done)
{
    // The callback has the type openFileDialog expects and goes through unwrapped; an empty one is
    // checked for there.
    openFileDialog(parent, QStringLiteral("Choisir des photos"),
                   QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
                   imagePickerFilter(patterns), true, std::move(done));
}

void FakeImagePicker::pickImage(QWidget* parent, const QStringList& patterns, Done done)
{
    ++opened;
    offered = patterns;
    openOver(parent, [path = nextPath, done = std::move(done)] {
        if (done)
            done(path);
    });
}

void FakeImagePicker::pickImages(QWidget* parent, const QStringList& patterns, DoneMany done)
{
    ++opened;
    offered = patterns;
    // Answers from nextPaths, not nextPath, as it stands at this call.
    openOver(parent, [paths = nextPaths, done = std::move(done)] {
        if (done)
            done(paths);
    });
}

} // namespace core
