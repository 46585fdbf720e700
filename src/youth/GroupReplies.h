#pragma once

#include "core/backend/BackendClient.h"

#include <QColor>
#include <QString>

class QWidget;

namespace youth {

// The colours of the group pages' snackbars.
inline const QColor kGroupGreen = QColor(0xFF66BB6A);   // green 400
inline const QColor kGroupRed = QColor(0xFFEF5350);     // red 400
inline const QColor kGroupDarkRed = QColor(0xFFD32F2F); // red 700
inline const QColor kGroupOrange = QColor(0xFFF57C00);  // orange 700
inline const QColor kGroupWarning = QColor(0xFFFF9800); // orange 500

// An answer to a group save, delete or assignment, sorted. `success` counts only when it is JSON
// true; a success without a `message` is still a success and shows `savedText` (RULINGS F6).
struct GroupAnswer {
    enum Kind { Saved, Refused, Status, Broken };
    Kind kind = Broken;
    QString message; // Saved: the reply's message or savedText; Refused: the message, empty when none
    QString error;   // Broken: the transport's or the decoder's text
};
GroupAnswer readGroupAnswer(const core::Reply& reply, const QString& savedText);

// The diagnostic lines of a reply: its status and raw body.
void printGroupReply(const QString& what, const core::Reply& reply);

// "`head`<status> - <body>": the text of a reply whose status is not 200.
QString statusLine(const QString& head, const core::Reply& reply);

} // namespace youth
