#pragma once

// Small pieces the expense, category, social-case and balance pages share.

#include "core/backend/BackendClient.h"
#include "core/backend/Outcome.h"
#include "core/backend/ReplyReader.h"

#include "core/ui/AlertCard.h"

#include <QColor>
#include <QJsonObject>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPlainTextEdit;

namespace shared {

// The plain deletion question of the expense, category and social-case pages: the alert's own
// fonts, "Supprimer" in red letters, the buttons named annulerButton and supprimerButton.
core::ui::AlertSpec plainDeleteConfirmation(const QString& message);

// Whether a page still waits for an answer (the one of its latest request): an answer it no longer
// waits for is dropped before a line about it is printed. Empty: always waited for.
using Wanted = std::function<bool()>;

// A reply's `message` when it is text; none when it is missing or null; a Shape problem when it is
// any other type (a reply that breaks the contract).
core::Outcome<std::optional<QString>> replyMessage(const core::Reply& reply, const QJsonObject& object);

// What an accepted save or delete reply says: its message. A refusal is never one: it is a Refused
// problem, whose words core::refusalWords reads.
struct ActionReply {
    std::optional<QString> message;
};
// The reply's object read as an ActionReply when it accepts the call (core::accepts, with `success`
// JSON true as the endpoint's own flag), else a Refused problem; a problem when it is no object or
// breaks the contract.
core::Outcome<ActionReply> readActionReply(const core::Reply& reply,
                                           core::StatusCheck check = core::StatusCheck::Before);
// An envelope of a 200 answer read as readActionReply reads it. On an accepted answer a `message`
// that is not text reads as none; on a refused one the Refused problem's description says why its
// words cannot be read.
core::Outcome<ActionReply> readEnvelopeReply(const core::Reply& reply);

// A labelled multi-line text with an error line under it, for FormRules.
class TextAreaField : public QWidget {
    Q_OBJECT
public:
    TextAreaField(const QString& label, const QString& hint, const QString& icon, int lines,
                  QWidget* parent = nullptr);
    QPlainTextEdit* edit() const { return m_edit; }
    // The box's height, in lines of its text.
    void setLines(int lines);
    QString text() const;
    void setText(const QString& text);
    void setErrorText(const QString& error);
    QString errorText() const;

private:
    QPlainTextEdit* m_edit = nullptr;
    QLabel* m_error = nullptr;
};

} // namespace shared
