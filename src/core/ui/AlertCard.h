#pragma once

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

// The question asked before a deletion: a title, the page's message and the "Annuler" (false) /
// "Supprimer" (true) pair. The defaults are the common look; a page that looks otherwise says how
// with the fields below, e.g. deleteConfirmation({.message = text, .deleteFill = theme::kRedAccent}).
struct DeleteConfirmation {
    QString title = QStringLiteral("Confirmer la suppression");
    QFont titleFont = theme::font(theme::kPoppins, 20, QFont::DemiBold); // QFont(): the alert's own
    QColor titleColor = AlertSpec().titleColor;
    QColor warningColor = QColor(); // a "warning" icon of this colour before the title; none while invalid
    QString message = QString();
    QFont messageFont = theme::font(theme::kPoppins, 14); // QFont(): the alert's own
    QColor messageColor = AlertSpec().messageColor;
    QList<AlertLine> lines = {}; // under the message
    qreal radius = AlertSpec().radius;
    int width = AlertSpec().width;
    bool barrierDismissible = true;
    QString confirmLabel = QStringLiteral("Supprimer");
    QColor deleteFill = theme::kRed;
    bool filled = true; // false: the confirming label in `deleteFill` letters, with no fill
    int deleteRadius = AlertAction().radius;                            // the corners of the filled button
    QString deletePadding = AlertAction().padding;                      // the filled button's padding
    QColor deleteHoverFill = AlertAction().hoverFill;                   // its fill under the pointer
    bool deleteGreyWhenDisabled = AlertAction().greyWhenDisabled;       // its look while the deletion runs
    QFont actionFont = theme::font(theme::kPoppins, 14, QFont::Medium); // QFont(): the alert's own
    QColor cancelColor = theme::kGrey600;
    QString cancelName = QStringLiteral("annulerSuppression");
    QString confirmName = QStringLiteral("confirmerSuppression");
};
AlertSpec deleteConfirmation(const DeleteConfirmation& confirmation);

// A flat text button in the material style.
QPushButton* makeTextButton(const QString& label, const QFont& font, const QColor& color,
                            QWidget* parent = nullptr);

} // namespace core::ui
