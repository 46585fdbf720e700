#pragma once

#include "core/backend/Outcome.h"
#include "core/ui/LoadView.h"
#include "core/ui/Theme.h"

#include <QColor>
#include <QString>

#include <optional>

class QHBoxLayout;
class QVBoxLayout;
class QWidget;

// The pieces the group pages (the groups, the youths by group, the assignment) build alike.
namespace youth {

// The colours of the group pages' snackbars.

// The blue band at the top of a group page, named `name`, with `title` centred, put into `column`.
// The page adds its buttons to the row returned, after the title.
QHBoxLayout* groupPageBar(QWidget* page, QVBoxLayout* column, const QString& name, const QString& title);

// The looks of a group page's load view: the ring in `accent`; the failure an `errorIcon` over the red
// text, with "Réessayer" (its `retryIcon`, in `accent`) under it.
core::ui::LoadViewLook groupLoadLook(const QColor& accent, const QString& errorIcon,
                                     const QString& retryIcon);

// Said in place of a group list when the session names no church: nothing is asked for.
inline const QString kGroupNoChurch =
    QStringLiteral("Nom de l'église locale non trouvé. Veuillez vous reconnecter.");

// Shows the loading ring, the failure (`errorLead` and the error) or the empty view, in that order of
// precedence; false when none applies and the page shows its content.
bool showGroupState(core::ui::LoadView* body, bool loading, const std::optional<QString>& error,
                    const QString& errorLead, bool empty);

// Which view `body` shows, for the tests: "loading", "error", "empty", or `other` for the rest.
QString shownGroupView(const core::ui::LoadView* body, const QString& other);

// A white rounded card of a group list, named "groupCard".
QWidget* groupCard();

// The words of a failure on a group page: a refusal's own (`refused` when it said none), a status as
// `status` words it, and anything else as `otherLead` followed by what went wrong.
core::FailureTexts groupFailureTexts(const QString& refused, core::FailureTexts::Text status,
                                     const QString& otherLead);

// The icon beside a failure of a group page's write: a refusal, a status, or the line.
QString groupFailureIcon(const core::Problem& problem);

// A status as most group pages word it: its code, then the body after a dash.
core::FailureTexts::Text groupStatusLine();

// A status as the group list's delete and the creation form word it: its code, then the body.
core::FailureTexts::Text groupStatusWithBody();

// How the group list's delete and the creation form show a failure: a refusal, a status or the
// line each in a colour and with an icon of its own.
struct GroupFailureLook {
    QColor colour;
    QString icon;
};
GroupFailureLook groupFormFailureLook(const core::Problem& problem);

// Empties a list of cards, keeping the stretch that ends it.
void removeCards(QVBoxLayout* cards);
} // namespace youth
