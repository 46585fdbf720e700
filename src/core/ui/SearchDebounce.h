#pragma once

#include <QTimer>

namespace core::ui {

// Waits for the user to stop typing before a search runs: every start() while it waits begins the
// wait again, and its timeout() comes once, an interval after the last keystroke. The page gives
// the interval with setInterval().
class SearchDebounce : public QTimer {
    Q_OBJECT
public:
    explicit SearchDebounce(QObject* parent = nullptr) : QTimer(parent) { setSingleShot(true); }
};

} // namespace core::ui
