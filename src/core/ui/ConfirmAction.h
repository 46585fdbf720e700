#pragma once

#include "core/backend/Outcome.h"
#include "core/ui/AlertCard.h"
#include "core/ui/OverlayDialog.h"

#include <QString>

#include <functional>

namespace core::ui {

// A deletion is asked with deleteConfirmation (the alert's look) and confirmThenRun (the dialog's way
// to ask and wait), both brought in here; this file holds what a page does once a write has ended.

// Whether a write stores a record or deletes one: the words of a time-out differ.
enum class WriteKind { Save, Deletion };

// What a page says and does once a save or a delete has ended; everything but the wording and the
// reload is the same on every page, so the page gives only those.
template <typename T> struct WriteSteps {
    WriteKind kind = WriteKind::Deletion;
    // Done: the page says so, and shows the list as it now is.
    std::function<void(const T& value)> succeeded = {};
    // The page's words for a failure (a refusal in its own words or the page's text); after a
    // time-out or a refused redirect the client's own words are shown in their place.
    std::function<QString(const core::Problem& problem)> failureText = {};
    // How the page shows a failure's words.
    std::function<void(const QString& text, const core::Problem& problem)> sayFailure = {};
    // Shows what the server holds: run after a failure that may have been carried out all the same.
    std::function<void()> reload = {};
    // Run in place of `reload` after a failure that left the server as it was.
    std::function<void()> unchanged = {};
    // false: a write whose redirect the client refused is told in the page's own words.
    bool wordsRefusedRedirect = true;
};

// Says what became of a write, as `steps` word it: a failure whose request timed out is told as
// such, and the list is reloaded, as the server may have stored or deleted it before the answer
// was lost.
template <typename T> void reportWrite(const core::Outcome<T>& outcome, const WriteSteps<T>& steps)
{
    if (outcome) {
        if (steps.succeeded)
            steps.succeeded(outcome.value());
        return;
    }
    const core::Problem& problem = outcome.problem();
    const QString pageText = steps.failureText ? steps.failureText(problem) : QString();
    const bool pageWords = !steps.wordsRefusedRedirect && !core::mayHaveBeenWritten(problem);
    const QString text = pageWords                           ? pageText
                         : steps.kind == WriteKind::Deletion ? core::deleteFailureText(problem, pageText)
                                                             : core::writeFailureText(problem, pageText);
    if (steps.sayFailure)
        steps.sayFailure(text, problem);
    if (core::mayHaveBeenWritten(problem)) {
        if (steps.reload)
            steps.reload();
    } else if (steps.unchanged) {
        steps.unchanged();
    }
}

// What a confirmed write does once its request has ended: closes the confirmation (finished true
// when it succeeded), then reportWrite says what became of it.
template <typename T>
std::function<void(const core::Outcome<T>&)> closeAndReport(CloseConfirmation close, WriteSteps<T> steps)
{
    return [close = std::move(close), steps = std::move(steps)](const core::Outcome<T>& outcome) {
        close(outcome.ok());
        reportWrite(outcome, steps);
    };
}

// The call a confirmed write makes: it sends the request and hands its outcome to `done`.
template <typename T>
using SendWrite = std::function<void(std::function<void(const core::Outcome<T>&)> done)>;

// Asks `alert` as confirmThenRun does; once confirmed, `send` makes the request and closeAndReport
// ends it.
template <typename T>
OverlayDialog* confirmWrite(QWidget* anyWidgetOfWindow, const AlertSpec& alert, SendWrite<T> send,
                            WriteSteps<T> steps)
{
    return confirmThenRun(anyWidgetOfWindow, alert,
                          [send = std::move(send), steps = std::move(steps)](const CloseConfirmation& close) {
                              send(closeAndReport(close, steps));
                          });
}

} // namespace core::ui
