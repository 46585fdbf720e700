#include "core/platform/SystemBox.h"

#include <QCoreApplication>
#include <QDialog>

#include <algorithm>

namespace core {

void openSystemBox(QDialog* box, QWidget* parent, std::function<void(int result)> finished)
{
    box->setAttribute(Qt::WA_DeleteOnClose);
    auto layer = std::make_shared<ui::SystemBoxLayer>(parent, box);
    // Connected before anything the caller connects: the window is in reach again before they hear
    // of the end. A box destroyed without finishing takes its layer with it.
    QObject::connect(box, &QDialog::finished, box, [layer, finished = std::move(finished)](int result) {
        layer->close();
        if (finished)
            finished(result);
    });
    box->open();
}

FakeSystemBox::~FakeSystemBox()
{
    *m_alive = false;
}

void FakeSystemBox::openOver(QWidget* parent, std::function<void()> answer)
{
    const std::uint64_t opening = ++m_openings;
    m_standing.push_back({opening, std::make_unique<ui::SystemBoxLayer>(parent), std::move(answer)});
    if (holdOpen)
        return;
    QMetaObject::invokeMethod(
        qApp,
        [this, alive = m_alive, opening] {
            if (*alive)
                close(opening);
        },
        Qt::QueuedConnection);
}

bool FakeSystemBox::closeHeld()
{
    if (m_standing.empty())
        return false;
    close(m_standing.back().opening);
    return true;
}

void FakeSystemBox::close(std::uint64_t opening)
{
    const auto found = std::find_if(m_standing.begin(), m_standing.end(),
                                    [opening](const Standing& box) { return box.opening == opening; });
    if (found == m_standing.end())
        return;
    // The box has closed, and the window is in reach again, before its answer is heard.
    std::function<void()> answer = std::move(found->answer);
    m_standing.erase(found);
    if (answer)
        answer();
}

} // namespace core
