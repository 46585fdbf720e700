#pragma once

#include <QTimer>

namespace core::ui {

// Waits for the user to stop typing before a search runs: every start() while it waits begins the
// wait again, and its timeout() comes once, an interval after the last keystroke. The page gives
// the interval with setInterval(). The pause is the interval itself: a coarse timer would end it up
// to a twentieth sooner or later, as the clock falls.
class SearchDebounce : public QTimer {
    Q_OBJECT
public:
    explicit SearchDebounce(QObject* parent = nullptr) : QTimer(parent)
    {
        setSingleShot(true);
        setTimerType(Qt::PreciseTimer);
    }
};

} // namespace core::ui
