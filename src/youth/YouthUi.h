#pragma once

#include <QColor>
#include <QString>

#include <functional>
#include <optional>

class QScrollArea;
class QWidget;

// Small pieces the youth pages share.
namespace youth {

inline const QColor kSnackGreen = QColor(0xFF4CAF50);
inline const QColor kSnackRed = QColor(0xFFF44336);

// A form in a dialog titled `title`, 40 % of the window wide and 80 % high, with the action
// "Fermer" (result false); a click beside it closes it without a result. `done` gets true only when
// the form closed its dialog with true.
void openFormDialog(QWidget* from, const QString& title, QWidget* form, std::function<void(bool saved)> done);

// The scroll area that fills a youth page, in a column without margins: frameless, on a
// transparent ground, scrolling up and down only.
QScrollArea* pageScrollArea(QWidget* page);

} // namespace youth
