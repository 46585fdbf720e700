#pragma once

#include "shells/ShellFrame.h"

namespace shells {

// The local church's workspace: the sixteen pages of the church, ten in the side menu and the six
// finance pages in the treasury dialog.
class DashboardScreen : public ShellFrame {
    Q_OBJECT
public:
    static constexpr int kPageCount = 16;

    explicit DashboardScreen(QWidget* parent = nullptr);

    static QString _getAppBarTitle(int index);
};

} // namespace shells
