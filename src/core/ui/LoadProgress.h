#pragma once

#include <QString>
#include <QtGlobal>

namespace core::ui {

class LoadView;

// "12,5 Mo reçus", and " sur 75,0 Mo (17 %)" after it when the whole size is known.
QString receivedText(qint64 received, qint64 total);

// Tells a long load's progress on the loading view of `view`, under what it shows: "12,5 Mo reçus",
// with the share of the whole when its size is known. A load under a megabyte tells nothing; the
// line goes when the view shows something else, and starts again empty on the next load.
void showLoadProgress(LoadView* view, qint64 received, qint64 total);

} // namespace core::ui
