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

// What a deletion asked from a card of the meeting and announcement pages says.
struct CardDeletion {
    QString question; // the confirmation's text
    QString deleted;  // green, once deleted
    QString failed;   // red, for a failure the backend did not word itself
    QString failedIcon = QStringLiteral("error");
};
// Asks `deletion.question` (an orange warning, a red "Supprimer"); once confirmed "Suppression en
// cours..." shows on blue while `send` runs. Then `deleted` on green and `reload`; or the failure on
// red: a refusal in its own words (else `failed`), a time-out as such, and `reload` after a failure
// that may have deleted it all the same. The snackbars are the window's, shown while `page` lives.
void confirmCardDeletion(QWidget* page, const CardDeletion& deletion,
                         std::function<void(std::function<void(const core::Outcome<core::Accepted>&)>)> send,
                         std::function<void()> reload);

// Whether a page still waits for an answer (the one of its latest request): an answer it no longer
// waits for is dropped before a line about it is printed. Empty: always waited for.
using Wanted = std::function<bool()>;

// The answer of a save or delete, read by core's envelope reader (core::readActionReply,
// core::readEnvelopeReply); the shared pages call it by this name.
using ActionReply = core::ActionReply;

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
