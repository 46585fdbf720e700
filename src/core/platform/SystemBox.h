#pragma once

#include "core/ui/WindowLayers.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QDialog;
class QWidget;

namespace core {

// Opens `box`, a box of the system's own (the print box, a file box), over the window of `parent`
// without a nested event loop, and lets it go once it has finished. While it stands, the window's
// layers hold that window as they hold the page under the kit's dialogs: nothing there answers a
// key, a click or a screen reader's press. `finished` gets the box's result once it has closed and
// the window is in reach again.
void openSystemBox(QDialog* box, QWidget* parent, std::function<void(int result)> finished);

// What a test double of such a box does in its place: the box "stands" from its opening until it
// answers, the window's layer up all that time, as with the real one. It answers from the event
// loop, as a closing box does; or, while `holdOpen`, only when the test closes it.
class FakeSystemBox {
public:
    // A box opened from now on stays open until closeHeld().
    bool holdOpen = false;
    bool isOpen() const { return !m_standing.empty(); }
    // The box opened last closes and gives the answer it was opened with. False when none stood.
    bool closeHeld();

protected:
    FakeSystemBox() = default;
    ~FakeSystemBox();
    FakeSystemBox(const FakeSystemBox&) = delete;
    FakeSystemBox& operator=(const FakeSystemBox&) = delete;
    // Stands a box over the window of `parent`, which closes with `answer`.
    void openOver(QWidget* parent, std::function<void()> answer);

private:
    struct Standing {
        std::uint64_t opening;
        std::unique_ptr<ui::SystemBoxLayer> layer;
        std::function<void()> answer;
    };
    void close(std::uint64_t opening);

    std::vector<Standing> m_standing;
    std::uint64_t m_openings = 0;
    // Told when the double goes, so that an answer waiting in the event loop finds it gone.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace core
