#pragma once

#include "core/ui/Theme.h"

#include <QColor>
#include <QString>

#include <functional>
#include <optional>

class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace core::ui {
class DialogCard;
}

// Small pieces the youth pages share.
namespace youth {

// The sheet of a youth form dialog, the light surface colour with corners rounded by 24 pixels,
// `title` at the top of its column; the caller adds the rest to `column`.
core::ui::DialogCard* formDialogCard(const QString& title, QVBoxLayout** column);

// A form in a dialog titled `title`, 40 % of the window wide and 80 % high, with the action
// "Fermer" (result false); a click beside it closes it without a result. `done` gets true only when
// the form closed its dialog with true.
void openFormDialog(QWidget* from, const QString& title, QWidget* form, std::function<void(bool saved)> done);

// The scroll area that fills a youth page, in a column without margins: frameless, on a
// transparent ground, scrolling up and down only.
QScrollArea* pageScrollArea(QWidget* page);

} // namespace youth
