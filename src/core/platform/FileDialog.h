#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace core {

// The platform's open-file dialog over the window of `parent`, without a nested event loop: `done`
// gets the chosen paths once it has closed, or none when it closed without a choice.
void openFileDialog(QWidget* parent, const QString& title, const QString& startFolder, const QString& filter,
                    bool several, std::function<void(const std::optional<QStringList>& paths)> done);

// Hands a test double's answer to `done` from the event loop, as a closing dialog would.
template <typename Answer> void answerLater(std::function<void(const Answer&)> done, Answer answer)
{
    QMetaObject::invokeMethod(
        qApp,
        [answer = std::move(answer), done = std::move(done)] {
            if (done)
                done(answer);
        },
        Qt::QueuedConnection);
}

} // namespace core
