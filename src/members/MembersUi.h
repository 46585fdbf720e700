#pragma once

#include "core/ui/AlertCard.h"

#include <QColor>
#include <QList>
#include <QString>

class QToolButton;
class QWidget;

namespace members {

// The "Annuler" / "Supprimer" pair every member list asks before it deletes; only the fill of the
// destructive button differs between the lists.
QList<core::ui::AlertAction> deleteConfirmationActions(const QColor& deleteFill);

// The floating snackbar with a leading icon that replaces the one on screen.
void showIconSnackBar(QWidget* from, const QColor& color, const QString& icon, const QString& message);

// The floating snackbar without an icon, queued behind the one on screen.
void showFloatingSnackBar(QWidget* from, const QString& message, const QColor& color);

// A round 40 px icon button that shows a light wash on hover.
QToolButton* roundIconButton(const QString& icon, const QColor& colour, const QString& tip, QWidget* parent);
// The same button without a style sheet of its own, for places whose parent's sheet styles it.
QToolButton* unstyledRoundIconButton(const QString& icon, const QColor& colour, const QString& tip,
                                     QWidget* parent);

} // namespace members
