#pragma once

#include "shells/ShellFrame.h"

namespace shells {

// The youth organisation's national bureau: its statistics, the churches' youths and head counts,
// the two searches and the bureau's own members. Logout ends the program.
class DashboardScreenBN_YULMARO : public ShellFrame {
    Q_OBJECT
public:
    static constexpr int kPageCount = 6;

    explicit DashboardScreenBN_YULMARO(QWidget* parent = nullptr);

    static QString _getAppBarTitle(int index);
};

} // namespace shells
