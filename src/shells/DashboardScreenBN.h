#pragma once

#include "shells/ShellFrame.h"

namespace shells {

// The association's national bureau: its statistics, the churches' members, committees, pastors
// and worship head counts, the two searches and the bureau's own members. Logout leads back to
// the login.
class DashboardScreenBN : public ShellFrame {
    Q_OBJECT
public:
    static constexpr int kPageCount = 9;

    explicit DashboardScreenBN(QWidget* parent = nullptr);

    static QString _getAppBarTitle(int index);
};

} // namespace shells
