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
    QString errorText;                // the transport's description of the failure
    bool timedOut = false;            // Transport: the request's time-out ended it
    bool redirectRefused = false;     // Transport: the client would not follow the answer's redirect
    bool droppedAfterSending = false; // Transport: a write's line broke once it had gone out
    std::optional<int> status;
    QString body;
    QString description;                       // what the parser or the decoder said (NotJson, Shape)
    ShapeFault shapeFault = ShapeFault::Other; // Shape: which part was wrong, where the call says
    QJsonObject answer;
    bool wordsUnreadable = false; // Refused: its `message` breaks the reply's contract (description says why)

    QString statusText() const { return status ? QString::number(*status) : QString(); }
    // A refusal in words that cannot be read: its `message` is neither a text, a flag nor null, or
    // the reader that built it found the message unreadable (readEnvelopeReply). A page words it as
    // a reply it could not read, never as a refusal.
    bool refusedUnreadably() const;
    // A refusal whose words a page can show (refusalWords reads them).
    bool refusedInWords() const { return kind == ProblemKind::Refused && !refusedUnreadably(); }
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

// How a refused answer's `message` is read when it is not a text: as none, or in its text form (a
// number as its digits), as a page that prints any value shows it. A boolean says nothing in either.
enum class MessageForm { TextOnly, AnyValue };

// The texts one page or service shows for each kind of problem: the wording differs from page to
// page, the dispatch does not. Filled by name, e.g. {.leadIn = ..., .status = ...}; an entry left
// empty falls back to `otherwise`, and without it to the client's and the reply reader's own words
// for that kind (failureWords): a page gives its lead-in, its general text for a refusal that said
// nothing, and its own text for a kind only where that kind has words of its own on the page (a
// status with its code, say). No page tells the kinds apart itself: this is where they are told.
struct FailureTexts {
    using Text = std::function<QString(const Problem&)>;
    // Put before the text of every kind, as the page leads into its failures ("Erreur: ").
    QString leadIn = {};
    // What a refusal without words of its own says in failureWords: the page's general text.
    QString general = {};
    // Put before a refusal's words (its own, or `general`), where the page leads into a refusal
    // apart from its other failures ("Erreur lors de la suppression: ").
    QString refusalLeadIn = {};
    // How the page reads a refusal's `message` that is not a text, as refusalWords does (TextOnly:
    // as no words, so that its `error` or `general` speaks). Unset, such a message makes a reply that
    // could not be read, worded by `otherwise` or failureWords.
    std::optional<MessageForm> messageForm = {};
    // The line at fault: refused, unknown host, dropped. A read that timed out is not told so (the
    // line works, the server was slow): it says timedOutText() in place of these words.
    Text connection = {};
    // The HTTP exchange itself failed (a protocol error, a refused redirect).
    Text protocol = {};
    // Any failure below an answer that the two above leave untold.
    Text transport = {};
    Text status = {};
    Text notJson = {};
    Text shape = {};
    Text refused = {};
    // Every kind left without an entry of its own. A refusal without an entry is told in its words
    // (refusalMessage), or in `general` when it said none: `otherwise` words only one that said
    // nothing on a page without a general text, or whose words cannot be read (no messageForm).
    Text otherwise = {};
    // The texts of a save: after a time-out or a refused redirect they give writeFailureText()'s.
    bool write = false;
    // The texts of a deletion: as a save's, in the words of a deletion (deleteFailureText()).
    bool deletion = false;
    // The request never went out, as the client refuses the backend's address. Unset, `transport`
    // words it as any other failure below an answer.
    Text notSent = {};
    // What a read that timed out says where the page words the line (`connection`): timedOutText()
    // unless the page puts the time-out in a sentence of its own.
    Text timeOut = {};

    QString text(const Problem& problem) const;

private:
    // The page's lead-in and the rules of a save or a deletion, around the words of a kind.
    QString finished(const Problem& problem, const QString& words) const;
};

// What a failure says in the words of the client and of the reply reader, after a page's lead-in:
// the transport's words (a time-out, a lost connection, a server out of reach, a refused redirect),
// the status the server answered, what made the reply unreadable, or a refusal's words (`general`
// when it said none, else unexplainedRefusalText()).
QString failureWords(const Problem& problem, const QString& general = QString());

// A failure's cause in a few words, to follow a page's own words in the middle of a sentence
// ("Indisponible : délai d'attente dépassé"): a time-out, the line, the status the server answered, a
// refusal's words (`general` when it said none), or a reply that could not be read.
QString briefFailureWords(const Problem& problem, const QString& general);

// Whether a failed save or delete may have been carried out all the same: its request timed out, or
// its line broke once it had gone out, and the server may have stored it before the answer was lost.
inline bool mayHaveBeenWritten(const Problem& problem)
{
    return problem.kind == ProblemKind::Transport && (problem.timedOut || problem.droppedAfterSending);
}

// The text a failed save shows: the page's own, except when the request timed out or its line broke
// once it had gone out, as the server may have stored it all the same (the user is told to check the
// list first), or when the client
// refused to follow a redirect of it (a write never is: it says so).
inline QString writeFailureText(const Problem& problem, const QString& pageText)
{
    if (mayHaveBeenWritten(problem))
        return problem.timedOut ? timedOutWriteText() : droppedWriteText();
    if (problem.kind == ProblemKind::Transport && problem.redirectRefused)
        return refusedWriteRedirectText();
    return pageText;
}

// The text a failed deletion shows: as writeFailureText, in the words of a deletion.
inline QString deleteFailureText(const Problem& problem, const QString& pageText)
{
    if (mayHaveBeenWritten(problem))
        return problem.timedOut ? timedOutDeleteText() : droppedDeleteText();
    return writeFailureText(problem, pageText);
}

// The text a failed read shows when its page words a lost connection as a line at fault: a read
// that timed out says so instead, as the line works and the server was slow to answer.
inline QString readFailureText(const Problem& problem, const QString& pageText)
{
    return problem.kind == ProblemKind::Transport && problem.timedOut ? timedOutText() : pageText;
}

} // namespace core
