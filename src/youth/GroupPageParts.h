#pragma once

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

// Empties a list of cards, keeping the stretch that ends it.
void removeCards(QVBoxLayout* cards);
} // namespace youth
