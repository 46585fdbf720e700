#pragma once

#include <QColor>
#include <QWidget>

namespace core::ui {

// How the box around a field's input is drawn: its ground and corners, and its border at rest,
// while the focus is in it and while the field shows an error.
struct FieldBoxLook {
    QColor fill = Qt::white;
    qreal radius = 12;
    QColor border;
    qreal borderWidth = 1;
    QColor focusedBorder;
    qreal focusedBorderWidth = 2;
    QColor errorBorder;
    qreal errorBorderWidth = 2;
};

// A rounded box that holds a field's input (with its icon or prefix): its border turns thick and
// takes the focused colour while the focus is anywhere in the box, so that a user at the keyboard
// sees which field takes the keys; in error it keeps the error's colour, focused or not.
class FieldBox : public QWidget {
    Q_OBJECT
public:
    explicit FieldBox(const FieldBoxLook& look, QWidget* parent = nullptr);
    void setError(bool error);
    // The focus is in the box: its border is drawn as focused.
    bool holdsFocus() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    FieldBoxLook m_look;
    bool m_error = false;
};

} // namespace core::ui
