#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace core {

// The platform's open-file dialog over the window of `parent`, without a nested event loop, the
// window out of reach while it stands: `done` gets the chosen paths once it has closed, or none when
// it closed without a choice.
void openFileDialog(QWidget* parent, const QString& title, const QString& startFolder, const QString& filter,
                    bool several, std::function<void(const std::optional<QStringList>& paths)> done);

} // namespace core
