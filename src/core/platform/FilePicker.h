#pragma once

#include "core/platform/SystemBox.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace core {

// Lets the user choose one document from the computer (a meeting's PDF minutes).
class FilePicker {
public:
    // The chosen file's path, or none when the user cancelled.
    using Done = std::function<void(const std::optional<QString>& path)>;

    virtual ~FilePicker() = default;
    // Opens the picker over the window of `parent`, offering the files whose extension is one of
    // `extensions` ("pdf"); `done` runs once, after it has closed.
    virtual void pickFile(QWidget* parent, const QStringList& extensions, Done done) = 0;
};

// QFileDialog on the given extensions, opened without a nested event loop.
class FileDialogFilePicker : public FilePicker {
public:
    void pickFile(QWidget* parent, const QStringList& extensions, Done done) override;
};

// Answers with the path a test gives it (none: the user cancels); its box stands over the window
// from the call until it answers (or until the test closes it, while held open).
class FakeFilePicker : public FilePicker, public FakeSystemBox {
public:
    void pickFile(QWidget* parent, const QStringList& extensions, Done done) override;

    std::optional<QString> nextPath;
    int opened = 0;
    QStringList offered; // the extensions of the last opening
};

// The picker the program uses: the file dialog, unless core::app() names another.
FilePicker& filePicker();

} // namespace core
