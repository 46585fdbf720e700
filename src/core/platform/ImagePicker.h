#pragma once

#include "core/platform/SystemBox.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace core {

// Lets the user choose one picture from the computer.
class ImagePicker {
public:
    // The chosen file's path, or none when the user cancelled.
    using Done = std::function<void(const std::optional<QString>& path)>;

    virtual ~ImagePicker() = default;
    // Opens the picker over the window of `parent`, offering the files that match `patterns`
    // ("*.png"); `done` runs once, after it has closed.
    virtual void pickImage(QWidget* parent, const QStringList& patterns, Done done) = 0;

    // The chosen files' paths in the order the picker gives them, or none when the user cancelled.
    using DoneMany = std::function<void(const std::optional<QStringList>& paths)>;
    // The same for several pictures at once.
    virtual void pickImages(QWidget* parent, const QStringList& patterns, DoneMany done) = 0;
};

// QFileDialog on image files, opened without a nested event loop.
class FileDialogImagePicker : public ImagePicker {
public:
    void pickImage(QWidget* parent, const QStringList& patterns, Done done) override;
    void pickImages(QWidget* parent, const QStringList& patterns, DoneMany done) override;
};

// Answers with the path a test gives it (none: the user cancels); its box stands over the window
// from the call until it answers (or until the test closes it, while held open).
class FakeImagePicker : public ImagePicker, public FakeSystemBox {
public:
    void pickImage(QWidget* parent, const QStringList& patterns, Done done) override;
    void pickImages(QWidget* parent, const QStringList& patterns, DoneMany done) override;

    std::optional<QString> nextPath;
    std::optional<QStringList> nextPaths; // the answer of pickImages
    int opened = 0;
    QStringList offered; // the patterns of the last opening
};

// The picker the program uses: the file dialog, unless core::app() names another.
ImagePicker& imagePicker();

} // namespace core
