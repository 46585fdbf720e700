#pragma once

#include "core/ui/Theme.h"

#include <QColor>

namespace committee {

// The colours of the service summaries' list, its cards and its report run.
inline const QColor kResumePurple = core::theme::kPurpleDark;
inline const QColor kResumeAmber = core::theme::kAmber;
inline const QColor kResumeOrange = core::theme::kOrange;
inline const QColor kResumeRedAccent = core::theme::kRedAccent;
inline const QColor kResumeGreen = core::theme::kGreen;

} // namespace committee
