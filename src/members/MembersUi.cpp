/*
 * Builds the small pieces that the member pages share: the two actions of a delete question, two
 * kinds of floating snackbar and a round icon button. Both snackbars start from one common look,
 * then set their own duration and go to the SnackbarHost found from the widget passed in. The
 * styled icon button is the unstyled one with a style sheet added.
 */
#include "members/MembersUi.h"

#include "core/ui/SnackbarHost.h"
#include "core/ui/Theme.h"

#include <QSize>
#include <QToolButton>

namespace members {

namespace theme = core::theme;
using core::theme::kPoppins;

namespace {

core::ui::Snackbar floatingSnackbar(const QString& message, const QColor& color)
{
    core::ui::Snackbar snackbar;
    snackbar.message = message;
    snackbar.background = color;
    snackbar.foreground = Qt::white;
    snackbar.floating = true;
    snackbar.margin = 16;
    snackbar.radius = 10;
    return snackbar;
}

} // namespace

// Cancel comes first and yields false, delete comes second and yields true, so the result can be
// read as the go-ahead to delete.
QList<core::ui::AlertAction> deleteConfirmationActions(const QColor& deleteFill)
{
    core::ui::AlertAction annuler;
    annuler.label = QStringLiteral("Annuler");
    annuler.result = false;
    annuler.font = theme::font(kPoppins, 14, QFont::Medium);
    annuler.color = QColor(0xFF757575);
    annuler.objectName = QStringLiteral("annulerSuppression");
    core::ui::AlertAction supprimer;
    supprimer.label = QStringLiteral("Supprimer");
    supprimer.result = true;
    supprimer.font = theme::font(kPoppins, 14, QFont::Medium);
    supprimer.color = Qt::white;
    supprimer.filled = true;
    supprimer.fill = deleteFill;
    supprimer.objectName = QStringLiteral("confirmerSuppression");
    return {annuler, supprimer};
}

void showIconSnackBar(QWidget* from, const QColor& color, const QString& icon, const QString& message)
{
    auto* host = core::ui::SnackbarHost::of(from);
    // When no host is found for the widget, the message is dropped silently.
    if (!host)
        return;
    core::ui::Snackbar snackbar = floatingSnackbar(message, color);
    snackbar.icon = icon;
    snackbar.iconGap = 10;
    snackbar.font = theme::font(kPoppins, 14, QFont::Medium);
    snackbar.durationMs = 3000;
    snackbar.behaviour = core::ui::Snackbar::Behaviour::ReplaceCurrent;
    host->show(snackbar);
}

void showFloatingSnackBar(QWidget* from, const QString& message, const QColor& color)
{
    auto* host = core::ui::SnackbarHost::of(from);
    if (!host)
        return;
    core::ui::Snackbar snackbar = floatingSnackbar(message, color);
    snackbar.durationMs = 4000;
    host->show(snackbar);
}

QToolButton* unstyledRoundIconButton(const QString& icon, const QColor& colour, const QString& tip,
                                     QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setIcon(theme::icon(icon, 24, colour));
    button->setIconSize(QSize(24, 24));
    button->setToolTip(tip);
    // The button shows an icon and no text, so assistive tools get the tip as its name.
    button->setAccessibleName(tip);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    // The fixed square leaves 8 px on each side of the 24 px icon: (40 - 24) / 2.
    button->setFixedSize(40, 40);
    return button;
}

QToolButton* roundIconButton(const QString& icon, const QColor& colour, const QString& tip, QWidget* parent)
{
    QToolButton* button = unstyledRoundIconButton(icon, colour, tip, parent);
    // A radius of 20 is half of the 40 px side, which makes the square a circle; change both
    // together. The hover wash is black at 20 of 255, about 8 %.
    button->setStyleSheet(
        QStringLiteral("QToolButton { border: none; border-radius: 20px; background: transparent; }"
                       "QToolButton:hover { background: rgba(0,0,0,20); }"));
    return button;
}

} // namespace members
