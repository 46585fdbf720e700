#pragma once

#include <QLabel>

namespace core::ui {

// A figure (a total, an amount with its currency) shown on one line and never broken inside: where
// the line is too narrow for it in its font, it is drawn in a smaller size of that font, down to
// half of it, rather than wrapped between two digits of a group; past that it ends with "…". Its
// text() and its accessible name stay the whole figure.
class FigureLabel : public QLabel {
    Q_OBJECT
public:
    FigureLabel(const QFont& font, const QColor& color, QWidget* parent = nullptr);

    // The font the figure is drawn in at the present width.
    QFont fittedFont() const;

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The room the text is drawn in.
    int room() const;
};

} // namespace core::ui
