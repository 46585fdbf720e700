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
