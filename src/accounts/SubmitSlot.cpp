/*
 * Switches between a button and a centred progress ring inside a stack of fixed height, so the
 * form around it does not move when the state changes.
 */
#include "accounts/SubmitSlot.h"

#include "core/ui/OutlinedField.h"
#include "core/ui/Progress.h"
#include "core/ui/Theme.h"

#include <QVBoxLayout>

namespace accounts {

SubmitSlot::SubmitSlot(core::ui::FilledButton* button, int height, const QString& ringName, QWidget* parent)
    : QStackedWidget(parent), m_button(button)
{
    setFixedHeight(height);
    // Order matters: setBusy relies on the button being index 0 and the ring index 1.
    addWidget(button);
    auto* ringSlot = new QWidget(this);
    auto* ringLayout = new QVBoxLayout(ringSlot);
    ringLayout->setContentsMargins(0, 0, 0, 0);
    auto* ring = new core::ui::CircularProgress(core::theme::kPrimary, 4, 36, ringSlot);
    ring->setObjectName(ringName);
    ringLayout->addWidget(ring, 0, Qt::AlignCenter);
    addWidget(ringSlot);
}

void SubmitSlot::setBusy(bool busy)
{
    m_busy = busy;
    setCurrentIndex(busy ? 1 : 0);
}

} // namespace accounts
