#pragma once

#include "national/NationalApi.h"
#include "national/NationalKit.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace national {

// The words a page uses about the church list: its diagnostic lines, and the texts of its failures.
struct ChurchListTexts {
    api::AnswerLines lines;
    ListReadTexts failures;
};

// The texts of the person lists (members and youths), and those of the local committees' page.
ChurchListTexts personChurchTexts();
ChurchListTexts committeeChurchTexts();

// Loads the church names of the pickers (strings only). `done` gets the names, or none and the
// failure text.
using ChurchNamesDone = std::function<void(const std::optional<QStringList>& names, const QString& error)>;
void loadChurchNames(QObject* context, const ChurchListTexts& texts, ChurchNamesDone done);

} // namespace national
