#pragma once

#include "core/ui/ChoiceField.h"
#include "core/ui/FilledTextField.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <functional>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace core::ui {
class OverlayDialog;
} // namespace core::ui

// What the activity, attendance and programme pages of the youth shell share.
namespace youth {

// The kinds of activity the activity and programme forms offer, in their order.
QStringList youthActivityTypes();

// The page's own title bar, deep purple with its title centred in white; actions go in the row
// returned, at its right.
QHBoxLayout* activityTitleBar(QWidget* page, QVBoxLayout* column, const QString& title);

// The white, rounded (15), shadowed field of the entry forms, label and icon in deep purple.
core::ui::FilledTextField* activityField(const QString& label, const QString& icon, const QString& hint,
                                         QWidget* parent);
// The same box around a drop-down.
core::ui::ChoiceField* activityChoice(const QString& label, const QString& icon, const QStringList& choices,
                                      const QString& hint, QWidget* parent);
// Makes a field read-only; a click into it runs `onClick` (a picker).
void openOnClick(core::ui::FilledTextField* field, std::function<void()> onClick);

// A form in a dialog titled `title`, its content scrolling in a box of the given fractions of the
// window, with one action "Annuler" in `cancelColor` that closes it. A click beside it closes it too.
core::ui::OverlayDialog* openActivityFormDialog(QWidget* from, const QString& title, QWidget* form,
                                                qreal widthFraction, qreal heightFraction,
                                                const QColor& cancelColor);

// A label that holds outside text: plain, wrapped.
QLabel* activityText(const QString& text, const QFont& font, const QColor& color, QWidget* parent);

// The icon, label and value of a card row, for the cards of the activity and programme lists; its
// accessible name is the label followed by the value.
QWidget* activityInfoRow(const QString& icon, const QColor& iconColor, const QString& label,
                         const QString& value, bool summary, QWidget* parent);

} // namespace youth
