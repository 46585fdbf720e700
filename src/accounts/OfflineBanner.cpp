/*
 * Builds a row of icon and centred message, then gives the overlay a placement rule that turns the
 * available area into the banner's rectangle.
 */
#include "accounts/OfflineBanner.h"

#include "core/ui/Controls.h"
#include "core/ui/Theme.h"

#include <QBoxLayout>
#include <QLabel>

namespace accounts {

OfflineBanner::OfflineBanner(QWidget* anyWidgetOfWindow) : core::ui::WindowOverlay(anyWidgetOfWindow)
{
    setObjectName(QStringLiteral("offlineBanner"));
    // A plain QWidget subclass does not draw a style sheet background by itself; this attribute
    // makes it do so.
    setAttribute(Qt::WA_StyledBackground);
    // The id selector keeps the amber background on the banner and off its child labels.
    setStyleSheet(core::theme::sheet(QStringLiteral("#offlineBanner { background: $amber700; }")));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(15);
    auto* icon = new QLabel(this);
    icon->setPixmap(core::theme::iconPixmap(QStringLiteral("wifi_off"), 28, Qt::white, devicePixelRatioF()));
    row->addWidget(icon);
    auto* text = core::ui::plainLabel(
        QStringLiteral("Oups ! Votre connexion est inactive. Vérifiez votre réseau."), this);
    text->setObjectName(QStringLiteral("offlineText"));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    text->setFont(core::theme::font(core::theme::kMontserrat, 16, QFont::DemiBold));
    text->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    row->addWidget(text, 1);
    // The full width of the window, as tall as its wrapped text needs.
    setPlacement([](const QRect& area, const QWidget* self) {
        // The label wraps, so its height depends on the width: a narrower window may need more
        // lines. The size hint serves when the layout reports no such dependency.
        const int h = self->layout()->hasHeightForWidth() ? self->layout()->heightForWidth(area.width())
                                                          : self->sizeHint().height();
        return QRect(0, 0, area.width(), h);
    });
}

} // namespace accounts
