#pragma once

#include "accounts/LoginDecorations.h"

#include <QElapsedTimer>
#include <QObject>
#include <QRegion>

#include <functional>

class QPainter;
class QTimer;

namespace accounts {

// The motion behind the login screen: one frame clock drives the moving colour, the drifting dots
// and both light sweeps. It runs only while the screen is shown.
class LoginMotion : public QObject {
    Q_OBJECT
public:
    // `layer` is the widget the backdrop fills; `covered` tells the part of it where the dots are
    // hidden and need no redraw.
    LoginMotion(QWidget* layer, std::function<QRegion()> covered);

    const LoginBackdrop* backdrop() const { return &m_backdrop; }
    void start();
    void stop();
    // Brings the backdrop to the current time at the layer's size.
    void sync();
    // Paints the backdrop over `shown`, brought to the current time first.
    void paint(QPainter& painter, const QRegion& shown);

signals:
    // Where the light sweeps stand, 0 to 1.
    void highlightMoved(qreal phase);

private:
    void onFrame();

    QWidget* m_layer;
    std::function<QRegion()> m_covered;
    LoginBackdrop m_backdrop;
    QTimer* m_frameTimer = nullptr;
    QElapsedTimer m_clock;
};

} // namespace accounts
