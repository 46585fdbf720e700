#pragma once

#include <QLabel>

class QFont;

namespace core::ui {

// `text` cut to lines of at most `width` pixels in `font`, on at most `lines` lines joined by "\n":
// broken at blanks, inside a word only when the word alone is wider than the line, the last line
// ending with "…" when some is left out.
QString elidedLines(const QFont& font, const QString& text, int width, int lines);

// A plain-text label that shows as much of its text as its width allows, on at most `lines`
// lines, and ends with an ellipsis when some is left out. It keeps the full text (its accessible
// name too) and cuts it again on every resize.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(const QString& text, int lines = 1, QWidget* parent = nullptr);
    ElidedLabel(const QString& text, QWidget* parent) : ElidedLabel(text, 1, parent) {}

    QString fullText() const { return m_full; }
    void setFullText(const QString& text);

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void elide();

    QString m_full;
    int m_lines;
};

// An ElidedLabel of one line with its font and colour, on a transparent background (as plainLabel).
ElidedLabel* elidedLabel(const QString& text, const QFont& font, const QColor& color,
                         QWidget* parent = nullptr);

} // namespace core::ui
