#pragma once

// The outlined text field of the account forms, the filled button that shows a progress ring while
// its request runs, and the material check box.

#include <QCheckBox>
#include <QColor>
#include <QFont>
#include <QMargins>
#include <QPushButton>
#include <QWidget>

class QLabel;
class QLineEdit;
class QToolButton;

namespace core::ui {

class CircularProgress;

struct OutlinedFieldStyle {
    qreal radius = 4;
    int paddingH = 16;
    int paddingV = 16;
    QFont labelFont;  // default Roboto 16
    QFont textFont;   // default Roboto 16
    QColor iconColor; // the icon in front; default the outline's variant grey
};

// A material outlined text field: the label sits inside while the field is empty and unfocused and
// moves onto the outline otherwise; the hint shows in an empty focused field; an icon in front, an
// optional eye button behind; the error line under it is shown only while an error text is set.
class OutlinedField : public QWidget {
    Q_OBJECT
public:
    OutlinedField(const QString& label, const QString& hint, const QString& prefixIcon,
                  const OutlinedFieldStyle& style = {}, QWidget* parent = nullptr);

    QLineEdit* edit() const { return m_edit; }
    QString text() const;
    void setText(const QString& text);
    QString label() const { return m_label; }
    QString hint() const { return m_hint; }

    // Shows "•" for each character.
    void setMasked(bool masked);
    bool isMasked() const;
    // The eye button behind the text: `visibility` while masked, `visibility_off` while shown.
    void enableVisibilityToggle();
    QToolButton* visibilityToggle() const { return m_toggle; }

    // A text after the typed one ("F CFA"). Like the hint it shares the box with the resting label,
    // so it shows only while the label sits on the outline (a focused or filled field).
    void setSuffixText(const QString& suffix);
    QString suffixText() const { return m_suffixText; }
    bool isSuffixTextShown() const;
    // An icon at the end of the box (the magnifier of a field that opens a search).
    void setSuffixIcon(const QString& icon);

    void setErrorText(const QString& error);
    QString errorText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    int boxTop() const;
    int boxHeight() const;
    int textLeft() const;
    // From the right edge of the box to the end of the typed text: the toggle, the suffix icon and
    // the suffix text while shown.
    int textRightInset() const;
    void layoutChildren();
    void updateToggleIcon();
    void updatePlaceholder();

    QString m_label;
    QString m_hint;
    QString m_prefixIcon;
    QString m_suffixIcon;
    QString m_suffixText;
    OutlinedFieldStyle m_style;
    QLineEdit* m_edit = nullptr;
    QToolButton* m_toggle = nullptr;
    QLabel* m_error = nullptr;
    bool m_hovered = false;
};

// How a filled button looks. Hover and pressed fills left invalid are a little lighter and darker
// than the fill; a disabled fill left invalid keeps the fill (a busy button keeps its colour).
struct FilledButtonLook {
    QFont font;
    QColor foreground = Qt::white;
    QColor background;
    QColor hover;
    QColor pressed;
    QColor disabled;
    qreal radius = 4;
    int paddingH = 16;
    int fixedHeight = 0; // 0: the height follows minimumSize
    QSize minimumSize;   // with fixedHeight 0
    bool fullWidth = true;
    qreal ringStroke = 3;
    int ringDiameter = 24;
    QColor ring; // the busy ring's colour; invalid: the foreground's

    // The second look, for a save that says what it does while it runs: an icon before the label,
    // and while busy `busyText` with a small ring before it in place of both. Empty: the ring alone
    // replaces the label and its icon.
    QString busyText;
    QString icon;
    int iconSize = 0;
    QMargins padding;    // in place of paddingH alone
    int busyIndent = 0;  // more room on the left while busy, where the ring sits
    int ringGap = 0;     // between the ring and the busy text
    int ringMinLeft = 0; // the ring never sits further left
};

// A filled button. While busy it is disabled and shows a progress ring in place of its label; its
// accessible name stays the label, and it asks for no less room than it had, so that the layout
// around it does not move while the request runs.
class FilledButton : public QPushButton {
    Q_OBJECT
public:
    FilledButton(const QString& text, const FilledButtonLook& look, QWidget* parent = nullptr);
    // The full-width button of the account forms.
    FilledButton(const QString& text, const QFont& font, const QColor& foreground, const QColor& background,
                 qreal radius, int height, QWidget* parent = nullptr);
    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }
    // The ring shown while busy.
    CircularProgress* ring() const { return m_progress; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    bool busyTextLook() const { return !m_look.busyText.isEmpty(); }
    QString styleSheetFor(bool busy) const;
    void placeRing();
    QIcon idleIcon() const;

    FilledButtonLook m_look;
    QString m_label;
    bool m_busy = false;
    QSize m_idleHint;
    QSize m_idleMinimumHint;
    core::ui::CircularProgress* m_progress = nullptr;
};

// A material check box: a rounded square that fills with the primary colour and shows a check mark.
class MaterialCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit MaterialCheckBox(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {40, 40}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

} // namespace core::ui
