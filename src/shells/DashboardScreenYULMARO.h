#pragma once

#include "shells/ShellFrame.h"

namespace shells {

// The youth organisation's workspace: its statistics, its register and groups, the pages of its
// dues, activities and administration, the finance pages in the treasury dialog and the general
// balance in a dialog of its own. Every page is built at once; the church reaches them once read.
class DashboardScreenYULMARO : public ShellFrame {
    Q_OBJECT
public:
    static constexpr int kPageCount = 15;
    static constexpr int kBilanIndex = 16;

    explicit DashboardScreenYULMARO(QWidget* parent = nullptr);

    static QString _getAppBarTitle(int index);

protected:
    void treasuryEntryChosen(int index) override;
};

} // namespace shells
