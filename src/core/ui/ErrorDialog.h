#pragma once

#include "core/ui/OverlayDialog.h"
#include "core/ui/Theme.h"

#include <QColor>
#include <QFont>
#include <QString>

namespace core::ui {

// How the "OK" of an error dialog looks; forms colour it after their own accent.
struct ErrorDialogStyle {
    QColor okColor = theme::kDeepPurple;
    bool okBold = false;
};

// The alert titled "Erreur" in bold red, the message, and one "OK" (object name "errorDialogOk").
// "OK", a click outside it and Escape all close it; `onClose` runs once it has gone.
OverlayDialog* showErrorDialog(QWidget* anyWidgetOfWindow, const QString& message,
                               const ErrorDialogStyle& style = {}, OverlayDialog::CloseCallback onClose = {});

} // namespace core::ui
