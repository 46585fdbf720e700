#pragma once

#include <QWidget>

#include <functional>

namespace core::ui {

// A widget laid over the whole window (or a part of it that `placement` computes from the
// window's rect), kept in place when the window resizes. Dialogs, banners and snackbars build on it.
class WindowOverlay : public QWidget {
    Q_OBJECT
public:
    using Placement = std::function<QRect(const QRect& windowRect, const QWidget* self)>;

    explicit WindowOverlay(QWidget* anyWidgetOfWindow, Placement placement = {});
    // Laid over `area` alone (a form with a snackbar area of its own) rather than its window.
    struct OverArea {};
    WindowOverlay(OverArea, QWidget* area, Placement placement = {});
    void setPlacement(Placement placement);
    void reposition();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Placement m_placement;
};

} // namespace core::ui
