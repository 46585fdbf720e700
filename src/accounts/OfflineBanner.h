#pragma once

#include "core/ui/WindowOverlay.h"

namespace accounts {

// The orange banner laid over the top of the window while the machine is offline.
class OfflineBanner : public core::ui::WindowOverlay {
    Q_OBJECT
public:
    explicit OfflineBanner(QWidget* anyWidgetOfWindow);
};

} // namespace accounts
