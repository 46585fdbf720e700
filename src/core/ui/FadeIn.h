#pragma once

#include <QEasingCurve>

class QWidget;

namespace core::ui {

// Fades `target` in from transparent over `milliseconds`. The opacity effect this puts on the widget
// lives only while the fade runs: an effect left on it afterwards, even disabled, keeps drawing an old
// picture of the parts that change after it (a table's headings and page bar, the placeholder cards
// of a list) until the widget is shown again. A fade started while another runs on the same widget
// takes its place.
void fadeIn(QWidget* target, int milliseconds, const QEasingCurve& curve);

// Keeps `target` transparent until its first fadeIn(), through an effect that the fade takes over.
void holdTransparent(QWidget* target);

} // namespace core::ui
