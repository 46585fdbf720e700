#pragma once

#include "core/ui/ChoiceField.h"
#include "core/ui/FilledTextField.h"

#include <QColor>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QToolButton>

#include <QSize>

#include <functional>
#include <optional>

class QBoxLayout;
class QHBoxLayout;
class QStackedWidget;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace core::ui {
class LoadView;
struct LoadViewLook;
class OverlayDialog;
} // namespace core::ui

// What the activity, attendance and programme pages of the youth shell share.
namespace youth {

// The kinds of activity the activity and programme forms offer, in their order.
QStringList youthActivityTypes();

// The page's own title bar, deep purple with its title centred in white; actions go in the row
// returned, at its right.
QHBoxLayout* activityTitleBar(QWidget* page, QVBoxLayout* column, const QString& title);

// The title bar's translucent "Ajouter" button and its round refresh button (`refreshTip` as its
// tooltip), added to `bar` in that order; the page names and connects them.
struct ActivityBarActions {
    QPushButton* add;
    QToolButton* refresh;
};
ActivityBarActions activityBarActions(QHBoxLayout* bar, const QString& refreshTip);

// The white, rounded (15), shadowed field of the entry forms, label and icon in deep purple.
core::ui::FilledTextField* activityField(const QString& label, const QString& icon, const QString& hint,
                                         QWidget* parent);
// The same box around a drop-down.
core::ui::ChoiceField* activityChoice(const QString& label, const QString& icon, const QStringList& choices,
                                      const QString& hint, QWidget* parent);

// A form in a dialog titled `title`, its content scrolling in a box of the given fractions of the
// window, with one action "Annuler" in `cancelColor` that closes it. A click beside it closes it too.
// `reload` reads the list behind again when it closes after a save that may have been stored.
core::ui::OverlayDialog* openActivityFormDialog(QWidget* from, const QString& title, QWidget* form,
                                                qreal widthFraction, qreal heightFraction,
                                                const QColor& cancelColor, std::function<void()> reload);

// A label that holds outside text: plain, wrapped.
QLabel* activityText(const QString& text, const QFont& font, const QColor& color, QWidget* parent);

// The icon, label and value of a card row, for the cards of the activity and programme lists; its
// accessible name is the label followed by the value.
QWidget* activityInfoRow(const QString& icon, const QColor& iconColor, const QString& label,
                         const QString& value, bool summary, QWidget* parent);

// A centred deep purple progress ring, alone in its view.
QWidget* activityLoadingView(QWidget* parent);
// The load view of the list pages: the deep purple ring while loading; a failure shows its text in
// `errorFont` and `errorColor`, with the style's margins and spacing between its parts.
core::ui::LoadViewLook activityLoadLook(const QFont& errorFont, const QColor& errorColor);
// "loading", "error", "empty" or "list" after the state the view shows.
QString activityShownView(const core::ui::LoadView* view, const QWidget* empty);
// Shows loading, the failure or the empty state, in that order of precedence; false when the
// content is due, which the page then fills and shows.
bool showActivityState(core::ui::LoadView* view, bool loading, const std::optional<QString>& error,
                       bool empty);
// Removes the cards of a column whose last item is its stretch.
void clearActivityCards(QBoxLayout* cards);

// A white rounded card of a list, its bold deep purple title (named `titleName`) and a rule under
// it; the rows go in `column`.
QWidget* activityCard(const QString& objectName, const QString& title, const QString& titleName,
                      QVBoxLayout** column);

// A page pushed over the whole window: a centred card at most `maxSize`, a close button (it pops
// the page) and the title. The content goes in the column returned.
QVBoxLayout* fullPageCard(QWidget* page, const QString& title, QSize maxSize);

// The floating snackbar of the programme pages: white bold text on `color`, corners of 12, and an
// action "OK" that hides it at once.
void boldSnackBar(QWidget* from, const QString& message, const QColor& color);

} // namespace youth
