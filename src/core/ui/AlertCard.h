#pragma once

#include "core/ui/OverlayDialog.h"
#include "core/ui/Theme.h"

#include <QColor>
#include <QFont>
#include <QFrame>
#include <QList>
#include <QString>
#include <QVariant>

class QPushButton;

namespace core::ui {

struct AlertAction {
    QString label;
    QVariant result;
    QFont font;
    QColor color = theme::kDeepPurple;
    bool filled = false; // a filled button: `fill` behind the label
    QColor fill;
    int radius = 18; // the corners of a filled button: a pill by default
    // A filled button's padding as a style sheet writes it, its fill under the pointer (none while
    // invalid), and whether it turns the material grey while disabled or keeps its colours.
    QString padding = QStringLiteral("8px 16px");
    QColor hoverFill;
    bool greyWhenDisabled = true;
    QString objectName;
};

// A line of its own under an alert's message, in its own font and colour (an amount to check).
struct AlertLine {
    QString text;
    QFont font;
    QColor color;
};

struct AlertSpec {
    QString title;
    QFont titleFont;
    QColor titleColor = theme::kOnSurface;
    QString titleIcon; // Material Icons name before the title
    int titleIconSize = 24;
    QColor titleIconColor;
    int titleGap = 10;
    QString message;
    QFont messageFont;
    QColor messageColor = theme::kOnSurfaceVariant;
    QList<AlertLine> lines;
    qreal radius = 28;
    QList<AlertAction> actions;
    bool barrierDismissible = true;
    int width = 400;
};

// A material alert dialog: title, text, a row of actions; all texts plain.
class AlertCard : public QFrame {
    Q_OBJECT
public:
    explicit AlertCard(const AlertSpec& alert, QWidget* parent = nullptr);
    QList<QPushButton*> buttons() const { return m_buttons; }

signals:
    void actionChosen(const QVariant& result);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal m_radius;
    QList<QPushButton*> m_buttons;
};

// Shows an alert; an action closes it with its result, a click on the barrier with none.
OverlayDialog* showAlert(QWidget* anyWidgetOfWindow, const AlertSpec& alert,
                         OverlayDialog::CloseCallback onClose = {});

// A flat text button in the material style.
QPushButton* makeTextButton(const QString& label, const QFont& font, const QColor& color,
                            QWidget* parent = nullptr);

} // namespace core::ui
