#pragma once

#include "core/backend/BackendClient.h"

#include <QJsonObject>
#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <variant>

namespace core {

// Why a call to the backend gave no usable value.
enum class ProblemKind {
    Transport, // no answer: see failure and errorText
    Status,    // answered with a status the call does not accept
    NotJson,   // the body is not JSON: see description
    Shape,     // JSON, but not the expected shape: see description
    Refused,   // the backend said no (see saysRefused and accepts); its words are in answer
};

// Which part of a reply had the wrong shape, for the pages that word these apart: a page tells
// them by this reason, never by comparing descriptions.
enum class ShapeFault {
    Other,
    AnswerNotAnObject, // the reply is JSON, but not the object the call reads
    ListNotAList,      // the object's list (under the key the call reads) is something else
};

// Everything a page needs to word a problem. The answered fields (status, body) are set for every
// kind but Transport; answer holds the reply object whenever one was read.
struct Problem {
    ProblemKind kind = ProblemKind::Transport;
    Failure failure = Failure::None;
    QString errorText;     // the transport's description of the failure
    bool timedOut = false; // Transport: the request's time-out ended it
    std::optional<int> status;
    QString body;
    QString description;                       // what the parser or the decoder said (NotJson, Shape)
    ShapeFault shapeFault = ShapeFault::Other; // Shape: which part was wrong, where the call says
    QJsonObject answer;

    QString statusText() const { return status ? QString::number(*status) : QString(); }
};

// The value of a call whose accepted answer carries nothing the page reads (a deletion, say).
struct Accepted {};

// A value, or the problem that kept the call from giving one.
template <typename T> class Outcome {
public:
    Outcome(T value) : m_state(std::in_place_index<0>, std::move(value)) {}
    Outcome(Problem problem) : m_state(std::in_place_index<1>, std::move(problem)) {}

    bool ok() const { return m_state.index() == 0; }
    explicit operator bool() const { return ok(); }
    const T& value() const { return std::get<0>(m_state); }
    T& value() { return std::get<0>(m_state); }
    const Problem& problem() const { return std::get<1>(m_state); }

    // The next step on the value; a problem passes through unchanged.
    template <typename F> auto then(F&& step) const -> decltype(step(std::declval<const T&>()))
    {
        if (!ok())
            return problem();
        return step(value());
    }

private:
    std::variant<T, Problem> m_state;
};

// Only whether a call was accepted, for a caller that reads nothing of what it answered.
template <typename T> Outcome<Accepted> accepted(const Outcome<T>& outcome)
{
    if (!outcome)
        return outcome.problem();
    return Accepted{};
}

// The texts one page or service shows for each kind of problem: the wording differs from page to
// page, the dispatch does not. Filled by name, e.g. {.status = ..., .otherwise = ...}; an entry left
// empty falls back to `otherwise`.
struct FailureTexts {
    using Text = std::function<QString(const Problem&)>;
    Text transport = {};
    Text status = {};
    Text notJson = {};
    Text shape = {};
    Text refused = {};
    Text otherwise = {};
    // The texts of a save or delete: after a time-out they give writeFailureText()'s instead.
    bool write = false;

    QString text(const Problem& problem) const;
};

// Whether a failed save or delete may have been carried out all the same: its request timed out,
// and the server may have stored it before the answer was lost.
inline bool mayHaveBeenWritten(const Problem& problem)
{
    return problem.kind == ProblemKind::Transport && problem.timedOut;
}

// The text a failed save or delete shows: the page's own, except when the request timed out, as
// the server may have stored it all the same; then the user is told to check the list first.
inline QString writeFailureText(const Problem& problem, const QString& pageText)
{
    return mayHaveBeenWritten(problem) ? timedOutWriteText() : pageText;
}

} // namespace core
