/*
 * Builds a window whose route stack fills it without margins, with a snackbar host as a further
 * child outside the layout.
 */
#include "app/MainWindow.h"

#include "core/ui/Navigator.h"
#include "core/ui/SnackbarHost.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

namespace app {

MainWindow::MainWindow(QWidget* home, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("mainWindow"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_navigator = new core::ui::Navigator(this);
    layout->addWidget(m_navigator);
    m_snackbars = new core::ui::SnackbarHost(this);
    // A null home leaves the stack without a first page.
    if (home)
        m_navigator->push(home);
}

void MainWindow::applyWindowOptions()
{
    // Changing the flags hides a window already on screen, so show it after this call.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowState(windowState() & ~(Qt::WindowFullScreen | Qt::WindowMaximized | Qt::WindowMinimized));
    resize(1200, 800);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        // Relies on the resize above: half of 1200 × 800 puts the corner 600 left of and 400 above
        // the centre.
        move(available.center() - QPoint(width() / 2, height() / 2));
    }
    setWindowTitle(QStringLiteral("TAVIRO"));
}

} // namespace app
