#pragma once

#include <QPlainTextEdit>

namespace core::ui {

// The text box of every form where a text runs over several lines (an agenda, a summary, a comment).
// Return starts a new line; Tab and Shift+Tab move to the next and the previous control, as in every
// other field, so that no tab character gets into the text and the form's buttons stay in reach of
// the keyboard. Its look is the page's: it takes the font, style sheet and height the page gives it.
class MultiLineField : public QPlainTextEdit {
    Q_OBJECT
public:
    // `name` is what a screen reader calls it; the hint shows while it is empty.
    explicit MultiLineField(const QString& name, const QString& hint = QString(), QWidget* parent = nullptr);
};

} // namespace core::ui
