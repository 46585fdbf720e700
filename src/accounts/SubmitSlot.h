#pragma once

#include <QStackedWidget>

namespace core::ui {
class FilledButton;
} // namespace core::ui

namespace accounts {

// The submit button of the church step of the sign-up and of the recovery forms. While busy the
// button gives way to a progress ring in the page's primary colour, on the card itself rather than
// on the button's fill (index 0: the button, 1: the ring).
class SubmitSlot : public QStackedWidget {
    Q_OBJECT
public:
    // Takes `button`, and names the ring `ringName`.
    SubmitSlot(core::ui::FilledButton* button, int height, const QString& ringName,
               QWidget* parent = nullptr);

    core::ui::FilledButton* button() const { return m_button; }
    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }

private:
    core::ui::FilledButton* m_button = nullptr;
    bool m_busy = false;
};

} // namespace accounts
