#pragma once

#include "core/ui/FilledTextField.h"

#include <QComboBox>
#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QStyleOptionComboBox;

namespace core::ui {

// The rule of every drop-down, spin box and date field of the program: it takes the mouse wheel only
// while it has the keyboard focus; otherwise the wheel goes on to what holds it, so that the page
// scrolls past the field and its value stays. A click or Tab still gives it the focus (the wheel no
// longer does).
void takeWheelOnlyWithFocus(QWidget* field);

// A drop-down whose choice shown keeps to one line: one longer than the box ends with "…", where
// Qt's own would cut it at the box's edge. Its text is the whole choice, as a screen reader says it.
// Its open list shows plainly, in the theme's highlight, the entry Return takes; the keys move from
// that entry, and with none highlighted (nothing chosen yet) the first Down reaches the first entry
// and Return closes the list, the choice left as it was.
class ElidingComboBox : public QComboBox {
    Q_OBJECT
public:
    // Takes the wheel only while it has the focus (takeWheelOnlyWithFocus).
    explicit ElidingComboBox(QWidget* parent = nullptr);
    // The choice as painted at the present width.
    QString shownText() const;
    void showPopup() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString shownText(const QStyleOptionComboBox& option) const;
};

// The program's drop-down on its own, beside a label of the page's (a filter): the keys, the
// highlight and the wheel of every drop-down (ElidingComboBox), read by a screen reader as `name`.
ElidingComboBox* dropDown(const QString& name, QWidget* parent = nullptr);

// How a choice field looks, next to the text fields of the same form (FieldStyle): the outline at
// rest, focused and in error follows the style as a text field's does.
struct ChoiceFieldLook {
    FieldStyle style;
    QColor arrowColor;
    QString comboSheet;         // added to the drop-down's bare sheet (its colours, its list)
    bool plainListView = false; // a plain list in place of the style's own pop-up
    // The label sits small above the choice at all times (in the focused colour while focused);
    // otherwise it fills the box until a choice is made and moves above it then.
    bool labelAlwaysAbove = false;
    int labelGap = 2;       // between the small label and the choice
    bool wrapError = false; // the error line wraps; otherwise it is one line, cut at the edge
    // Where the drop-down sits in the box, from the icon's right edge and the box's bottom padding.
    int comboShiftLeft = 0;
    int comboRightInset = 8;
    int comboExtraHeight = 2;
    int comboDrop = 2;
};

// A drop-down with a label, an icon in front, an optional hint while nothing is chosen, and its
// error line under it. Each choice is a shown text and the value sent for it. A value given that is
// none of the choices is kept (nothing shows as chosen) until the user picks one.
class ChoiceField : public QWidget {
    Q_OBJECT
public:
    using Choices = QList<QPair<QString, QString>>; // shown text, value

    ChoiceField(const QString& label, const QString& icon, const Choices& choices,
                const ChoiceFieldLook& look, const QString& hint = QString(), QWidget* parent = nullptr);
    // Choices whose value is their text.
    static Choices sameValues(const QStringList& texts);

    QComboBox* combo() const { return m_combo; }
    std::optional<QString> value() const { return m_value; }
    void setValue(const std::optional<QString>& value);
    void setErrorText(const QString& error);
    QString errorText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int boxHeight() const;
    void layoutChildren();

    QString m_label;
    QString m_icon;
    ChoiceFieldLook m_look;
    QComboBox* m_combo = nullptr;
    QLabel* m_error = nullptr;
    std::optional<QString> m_value;
};

} // namespace core::ui
