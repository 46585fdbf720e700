#pragma once

#include <QWidget>

namespace core::ui {
class Navigator;
class SnackbarHost;
} // namespace core::ui

namespace app {

// The program's one window: the route stack, and above it the snackbar area of the window. Closing
// it while a form holds typed input asks first, as the kit's route stack has every window do.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* home, QWidget* parent = nullptr);
    core::ui::Navigator* navigator() const { return m_navigator; }
    core::ui::SnackbarHost* snackbars() const { return m_snackbars; }

    // Normal title bar, a normal window of 1200 × 800 centred on its screen, titled "TAVIRO".
    void applyWindowOptions();

private:
    core::ui::Navigator* m_navigator = nullptr;
    core::ui::SnackbarHost* m_snackbars = nullptr;
};

} // namespace app
