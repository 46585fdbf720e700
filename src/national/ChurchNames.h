#pragma once

#include "national/NationalApi.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace national {

// The words a page uses about the church list: its diagnostic lines, the message of a refused
// status and of a reply without churches, and the text of each kind of failure.
struct ChurchListTexts {
    api::AnswerLines lines;
    QString statusError; // + the status
    QString noChurch;    // a reply without success, and without a message
    QString connection;  // no connection
    QString protocol;    // the exchange failed after connecting
    QString malformed;   // the body is not JSON
    QString unexpected;  // + the text form of any other failure
};

// The texts of the person lists (members and youths), and those of the local committees' page.
ChurchListTexts personChurchTexts();
ChurchListTexts committeeChurchTexts();

// Loads the church names of the pickers (strings only). `done` gets the names, or none and the
// failure text.
using ChurchNamesDone = std::function<void(const std::optional<QStringList>& names, const QString& error)>;
void loadChurchNames(QObject* context, const ChurchListTexts& texts, ChurchNamesDone done);

} // namespace national
