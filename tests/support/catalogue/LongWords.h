#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;
class TestEnv;
namespace standin {
struct RecordedRequest;
}

namespace catalogue {

// A text of a row given a long word: its own text, a blank, then its letters run together and
// repeated into one word of some sixty letters, which no card line holds whole.
QString withLongWord(const QString& text);

// The reply `body` of a list with every text of its rows given a long word (withLongWord): the texts a
// page shows of a row, not those it reads as a number, a date, a time, a phone number, a file, an
// address, a church (what the rows are filtered by) or one of a closed set of values (a civility,
// a status, a kind). A body that is no JSON is given back as it is.
QByteArray withLongWords(const QByteArray& body);

// Has the next reply to each of `reads` (the requests a page's load sent, as the stand-in recorded
// them) be the stand-in's own reply to it, its rows given long words (withLongWords). Gives the routes
// it scripted so.
QStringList scriptLongWords(TestEnv& env, const QList<standin::RecordedRequest>& reads);

// What a long word did to a card of `root` (a page, or the dialog on top): its kind ("action out of
// its card" sideways, "action off the window", "card off the window", "text out of its card", "text
// cut" mid-letter), the control or
// text, and where it stands. A card is the kit's raised card, an item of a recycling list, a cell of
// a card grid and a widget named as a card ("typeCard"), the innermost holding a control being its own.
struct LongWordFault {
    QString kind;
    QString control;
    QString detail;
};
QList<LongWordFault> longWordFaultsIn(const QWidget* root);

} // namespace catalogue
