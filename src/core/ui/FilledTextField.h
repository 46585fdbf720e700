#pragma once

#include "core/ui/Theme.h"
#include <QColor>
#include <QFont>
#include <QWidget>

class QLabel;
class QLineEdit;
class QToolButton;

namespace core::ui {

struct FieldStyle {
    QFont labelFont;
    QColor labelColor = theme::blackAt(153);
    QFont textFont;
    QColor textColor = theme::kOnSurface;
    QColor fill = theme::blackAt(10);
    int paddingH = 12;
    int paddingV = 16;
    qreal radius = 4;
    QColor enabledBorder = Qt::transparent; // at rest, when the field is enabled
    qreal enabledBorderWidth = 1;
    QColor focusedBorder = theme::kDeepPurple;
    qreal focusedBorderWidth = 2;
    QColor iconColor = theme::blackAt(153);
    QColor errorColor = theme::kError;
    // While an error text shows: the outline in errorColor, this wide at rest and when focused.
    // 0: the outline keeps its usual colours.
    qreal errorBorderWidth = 0;
    qreal focusedErrorBorderWidth = 0;
    QFont errorFont;
};

// A filled text field with a floating label, an icon in front and an optional button behind;
// the error line under it is shown only while an error text is set.
class FilledTextField : public QWidget {
    Q_OBJECT
public:
    FilledTextField(const QString& label, const QString& prefixIcon, const FieldStyle& style,
                    QWidget* parent = nullptr);

    QLineEdit* edit() const { return m_edit; }
    QString text() const;
    void setText(const QString& text);
    QString label() const { return m_label; }
    // An example shown in the field while it is focused and empty (the label has floated above).
    void setHint(const QString& hint);
    QString hint() const { return m_hint; }

    // A trailing eye button that shows or hides the characters (hidden ones as "•").
    void enablePasswordToggle(const QColor& iconColor);
    bool isTextHidden() const;
    QToolButton* trailingButton() const { return m_trailing; }

    void setErrorText(const QString& error);
    QString errorText() const;

    QSize sizeHint() const override;
    // The width that shows the label whole once it has floated above the text.
    int floatingLabelWidth() const;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int boxHeight() const;
    void layoutChildren();
    void updateTrailingIcon();
    void updateHint();

    QString m_label;
    QString m_hint;
    QString m_prefixIcon;
    FieldStyle m_style;
    QLineEdit* m_edit = nullptr;
    QToolButton* m_trailing = nullptr;
    QColor m_trailingColor;
    QLabel* m_error = nullptr;
};

} // namespace core::ui
