#pragma once

#include "shared/meetings/MeetingEntryPage.h"

class QPushButton;
class QScrollArea;

namespace youth {

// The youth organisation's meeting entry form: sent below YULMARO/, saved from its one button, which
// floats at the bottom centre over the form, the number of participants checked as a whole number.
class EnregistrerReunionPage : public shared::MeetingEntryPage {
    Q_OBJECT
public:
    explicit EnregistrerReunionPage(std::function<void()> onSaved, QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeSave();

    QPushButton* m_floatingSave = nullptr;
    QScrollArea* m_form = nullptr;
};

} // namespace youth
