#pragma once

#include "core/ui/Theme.h"

#include <QColor>

namespace committee {

// The colours of the service summaries' list, its cards and its report run.

} // namespace committee
