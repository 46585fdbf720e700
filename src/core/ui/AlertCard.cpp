/*
 * Turns an AlertSpec into a fixed-width white card and reports which of its buttons was clicked.
 * The constructor reads the spec once, top to bottom: title row, message, extra lines, then the
 * row of buttons. A click only emits actionChosen with the result attached to that button, so
 * closing whatever holds the card is left to the listener. For deletions, deleteConfirmation fills
 * in such a spec with a false/true pair of actions, and the card treats it like any other.
 */
#include "core/ui/AlertCard.h"

#include "core/ui/Theme.h"
#include "core/ui/WrappingText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace core::ui {

// The button belongs to `parent`; with none, the caller owns it. The hover tint is the label's own
// colour at alpha 20 out of 255, which is why its red, green and blue are passed separately after
// the full colour.
QPushButton* makeTextButton(const QString& label, const QFont& font, const QColor& color, QWidget* parent)
{
    auto* button = new QPushButton(label, parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(font);
    button->setStyleSheet(
        theme::sheet(QStringLiteral("QPushButton { color: %1; border: none; padding: 8px 12px; "
                                    "background: transparent; border-radius: 18px; }"
                                    "QPushButton:hover { background: rgba(%2, %3, %4, 20); }"
                                    "QPushButton:disabled { color: rgba($black, 97); }"))
            .arg(color.name(QColor::HexArgb))
            .arg(color.red())
            .arg(color.green())
            .arg(color.blue()));
    theme::setFocusRingShape(button, 18);
    return button;
}

AlertCard::AlertCard(const AlertSpec& alert, QWidget* parent) : QFrame(parent), m_radius(alert.radius)
{
    setObjectName(QStringLiteral("alertCard"));
    // paintEvent fills only the rounded shape, so the corners outside it must stay transparent
    // rather than show a square background.
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedWidth(alert.width);
    auto* layout = new QVBoxLayout(this);
    // At the default width of 400, the side margins leave 352 pixels for the texts, which wrap
    // within that.
    layout->setContentsMargins(24, 24, 24, 16);
    layout->setSpacing(16);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(alert.titleGap);
    if (!alert.titleIcon.isEmpty()) {
        auto* icon = new QLabel(this);
        icon->setObjectName(QStringLiteral("alertIcon"));
        // An invalid icon colour falls back to the title's, so a spec that names only an icon
        // still gets a matching one.
        icon->setPixmap(theme::iconPixmap(
            alert.titleIcon, alert.titleIconSize,
            alert.titleIconColor.isValid() ? alert.titleIconColor : alert.titleColor, devicePixelRatioF()));
        titleRow->addWidget(icon);
    }
    // A long unbroken word (a name) breaks where the line ends rather than lose its end.
    auto* title = new WrappingLabel(alert.title, this);
    title->setObjectName(QStringLiteral("alertTitle"));
    title->setFont(theme::isUnset(alert.titleFont) ? theme::font(theme::kRoboto, 24) : alert.titleFont);
    title->setStyleSheet(QStringLiteral("color: %1;").arg(alert.titleColor.name(QColor::HexArgb)));
    titleRow->addWidget(title, 1);
    layout->addLayout(titleRow);

    // An empty message gets no label at all: an empty one would still take up a second 16-pixel
    // gap.
    if (!alert.message.isEmpty()) {
        auto* message = new WrappingLabel(alert.message, this);
        message->setObjectName(QStringLiteral("alertMessage"));
        message->setFont(theme::isUnset(alert.messageFont) ? theme::font(theme::kRoboto, 14)
                                                           : alert.messageFont);
        message->setStyleSheet(QStringLiteral("color: %1;").arg(alert.messageColor.name(QColor::HexArgb)));
        layout->addWidget(message);
    }
    for (const AlertLine& line : alert.lines) {
        auto* label = new WrappingLabel(line.text, this);
        label->setObjectName(QStringLiteral("alertLine"));
        label->setFont(line.font);
        label->setStyleSheet(QStringLiteral("color: %1;").arg(line.color.name(QColor::HexArgb)));
        layout->addWidget(label);
    }

    auto* actions = new QHBoxLayout;
    // The stretch comes before the buttons and takes the spare width, which pushes them to the end
    // of the row.
    actions->addStretch(1);
    actions->setSpacing(8);
    for (const AlertAction& action : alert.actions) {
        QFont font =
            theme::isUnset(action.font) ? theme::font(theme::kRoboto, 14, QFont::Medium) : action.font;
        QPushButton* button = makeTextButton(action.label, font, action.color, this);
        if (action.filled) {
            // A filled button replaces the whole sheet set by makeTextButton, including its hover
            // and disabled rules, but keeps its font and cursor. The first arg call fills %1 to %3
            // together, which leaves %4 for the radius.
            QString look = QStringLiteral("QPushButton { color: %1; background: %2; border: none; "
                                          "padding: %3; border-radius: %4px; }")
                               .arg(action.color.name(QColor::HexArgb), action.fill.name(QColor::HexArgb),
                                    action.padding)
                               .arg(action.radius);
            if (action.hoverFill.isValid())
                look += QStringLiteral("QPushButton:hover { background: %1; }")
                            .arg(action.hoverFill.name(QColor::HexArgb));
            // Without this rule nothing in the new sheet mentions the disabled state, so the
            // button keeps its fill and label colours.
            if (action.greyWhenDisabled)
                look += theme::sheet(QStringLiteral(
                    "QPushButton:disabled { background: rgba($black, 31); color: rgba($black, 97); }"));
            button->setStyleSheet(look);
        }
        if (!action.objectName.isEmpty())
            button->setObjectName(action.objectName);
        // Copied because `action` refers into the caller's spec, which may be gone by the time of
        // the click.
        const QVariant result = action.result;
        connect(button, &QPushButton::clicked, this, [this, result] { emit actionChosen(result); });
        actions->addWidget(button);
        // Kept in the order of alert.actions, so an index in buttons() matches the action's index
        // in the spec.
        m_buttons.append(button);
    }
    layout->addLayout(actions);
}

void AlertCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    painter.fillPath(path, Qt::white);
}

// Fonts left as QFont() pass through unchanged, and AlertCard puts its own in their place when it
// builds the labels and buttons.
AlertSpec deleteConfirmation(const DeleteConfirmation& confirmation)
{
    AlertSpec alert;
    alert.title = confirmation.title;
    alert.titleFont = confirmation.titleFont;
    alert.titleColor = confirmation.titleColor;
    // With no valid warning colour, titleIcon stays empty and the card leaves the icon out.
    if (confirmation.warningColor.isValid()) {
        alert.titleIcon = QStringLiteral("warning");
        alert.titleIconColor = confirmation.warningColor;
    }
    alert.message = confirmation.message;
    alert.messageFont = confirmation.messageFont;
    alert.messageColor = confirmation.messageColor;
    alert.lines = confirmation.lines;
    alert.radius = confirmation.radius;
    alert.width = confirmation.width;
    alert.barrierDismissible = confirmation.barrierDismissible;
    AlertAction annuler;
    annuler.label = QStringLiteral("Annuler");
    annuler.result = false;
    annuler.font = confirmation.actionFont;
    annuler.color = confirmation.cancelColor;
    annuler.objectName = confirmation.cancelName;
    AlertAction supprimer;
    supprimer.label = confirmation.confirmLabel;
    supprimer.result = true;
    supprimer.font = confirmation.actionFont;
    // deleteFill has two roles: the background behind white letters when filled, otherwise the
    // colour of the letters themselves. In the second case the radius, padding and hover settings
    // are not passed on.
    if (confirmation.filled) {
        supprimer.color = Qt::white;
        supprimer.filled = true;
        supprimer.fill = confirmation.deleteFill;
        supprimer.radius = confirmation.deleteRadius;
        supprimer.padding = confirmation.deletePadding;
        supprimer.hoverFill = confirmation.deleteHoverFill;
        supprimer.greyWhenDisabled = confirmation.deleteGreyWhenDisabled;
    } else {
        supprimer.color = confirmation.deleteFill;
    }
    supprimer.objectName = confirmation.confirmName;
    // The order sets both the layout and the indexes: buttons()[0] cancels and buttons()[1]
    // confirms.
    alert.actions = {annuler, supprimer};
    return alert;
}

} // namespace core::ui
