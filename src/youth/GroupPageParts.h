#pragma once

#include "core/backend/Outcome.h"
#include "core/ui/Theme.h"

#include <QColor>
#include <QString>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class QWidget;

// The pieces the group pages (the groups, the youths by group, the assignment) build alike.
namespace youth {

// The colours of the group pages' snackbars.
inline const QColor kGroupGreen = QColor(0xFF66BB6A); // green 400
inline const QColor kGroupRed = QColor(0xFFEF5350);   // red 400
inline const QColor kGroupDarkRed = core::theme::kRed;
inline const QColor kGroupOrange = core::theme::kOrange700;
inline const QColor kGroupWarning = core::theme::kWarning;

// The blue band at the top of a group page, named `name`, with `title` centred, put into `column`.
// The page adds its buttons to the row returned, after the title.
QHBoxLayout* groupPageBar(QWidget* page, QVBoxLayout* column, const QString& name, const QString& title);

// The loading ring and the failure view (an icon over the red text, "Réessayer" under it) of a group
// page, made children of `body`; the page adds them to `body` in its own order and wires the button.
struct GroupStateViews {
    QWidget* loading = nullptr;
    QWidget* error = nullptr;
    QLabel* errorLabel = nullptr;
    QPushButton* retry = nullptr;
};
GroupStateViews groupStateViews(QStackedWidget* body, const QColor& accent, const QString& errorIcon,
                                const QString& retryIcon);

// Which view `body` shows, for the tests: "loading", "error", "empty", or `other` for the rest.
QString shownGroupView(const QStackedWidget* body, const QWidget* loading, const QWidget* error,
                       const QWidget* empty, const QString& other);

// A white rounded card of a group list, named "groupCard".
QWidget* groupCard();

// The `message` of a refused save, delete or assignment; `fallback` when it gave none or an empty one.
QString groupRefusalText(const core::Problem& problem, const QString& fallback);

// Empties a list of cards, keeping the stretch that ends it.
void removeCards(QVBoxLayout* cards);
} // namespace youth
