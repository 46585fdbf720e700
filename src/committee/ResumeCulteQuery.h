#pragma once

#include "committee/ResumeCulte.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace committee {

// Which service summaries the list shows: a search text over their texts and an optional range of
// days. Holds no widget, so that the rules can be checked without a window.
struct ResumeCulteQuery {
    QString search;
    std::optional<QDate> startDate;
    std::optional<QDate> endDate;

    // A start after the end brings the end along, and the other way round.
    void setStartDate(const QDate& date);
    void setEndDate(const QDate& date);
    void clearDates();
    bool hasDates() const { return startDate || endDate; }
    bool hasCriteria() const { return !search.isEmpty() || hasDates(); }

    bool matches(const ResumeCulte& resume) const;
    QList<ResumeCulte> filter(const QList<ResumeCulte>& resumes) const;
};

} // namespace committee
