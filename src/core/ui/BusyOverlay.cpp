/*
 * Covers the parent with a veil, a ring and optional texts, and swallows the mouse presses,
 * releases and key presses it gets. It starts hidden; setBusy sizes it to the parent through
 * follow, then shows and raises it. Nothing here watches the parent's size, so the owner has to
 * call follow when the parent is resized while the veil is up.
 */
#include "core/ui/BusyOverlay.h"

#include "core/ui/Controls.h"
#include "core/ui/Progress.h"
#include "core/ui/Theme.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace core::ui {

BusyOverlay::BusyOverlay(const BusyOverlayLook& look, QWidget* parent) : QWidget(parent), m_veil(look.veil)
{
    setObjectName(QStringLiteral("busyOverlay"));
    setAttribute(Qt::WA_NoSystemBackground);
    auto* column = new QVBoxLayout(this);
    column->addStretch(1);
    column->addWidget(new CircularProgress(look.ring, look.stroke, look.diameter, this), 0, Qt::AlignCenter);
    if (!look.title.isEmpty()) {
        column->addSpacing(20);
        auto* title = plainLabel(look.title, this);
        title->setObjectName(QStringLiteral("busyTitle"));
        title->setFont(core::theme::font(core::theme::kPoppins, 18, QFont::Medium));
        title->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
        title->setAlignment(Qt::AlignCenter);
        column->addWidget(title);
    }
    if (!look.subtitle.isEmpty()) {
        auto* subtitle = plainLabel(look.subtitle, this);
        subtitle->setObjectName(QStringLiteral("busySubtitle"));
        subtitle->setFont(core::theme::font(core::theme::kPoppins, 14));
        subtitle->setStyleSheet(
            theme::sheet(QStringLiteral("color: rgba($white, 179); background: transparent;")));
        subtitle->setAlignment(Qt::AlignCenter);
        subtitle->setWordWrap(true);
        column->addWidget(subtitle);
    }
    column->addStretch(1);
    // Hidden explicitly, so that showing the parent does not show the veil with it.
    hide();
}

void BusyOverlay::setBusy(bool busy)
{
    follow();
    setVisible(busy);
    if (busy)
        raise();
}

void BusyOverlay::follow()
{
    if (parentWidget())
        setGeometry(parentWidget()->rect());
}

void BusyOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_veil);
}

// An empty handler leaves the event accepted; QWidget's own would ignore it and pass it to the
// parent. A double click lands here too, through QWidget's default handler.
void BusyOverlay::mousePressEvent(QMouseEvent*) {}

void BusyOverlay::mouseReleaseEvent(QMouseEvent*) {}

void BusyOverlay::keyPressEvent(QKeyEvent*) {}

} // namespace core::ui
