/*
 * Decides which summaries stay listed. The two date setters keep the start on or before the end
 * when both are set, and filter() keeps, in their order, the summaries that matches() accepts on
 * both text and days.
 */
#include "committee/ResumeCulteQuery.h"

namespace committee {

void ResumeCulteQuery::setStartDate(const QDate& date)
{
    // With a range of 3 to 10 May, a start of 12 May gives 12 to 12 May.
    startDate = date;
    if (endDate && date > *endDate)
        endDate = date;
}

void ResumeCulteQuery::setEndDate(const QDate& date)
{
    endDate = date;
    if (startDate && date < *startDate)
        startDate = date;
}

void ResumeCulteQuery::clearDates()
{
    startDate.reset();
    endDate.reset();
}

bool ResumeCulteQuery::matches(const ResumeCulte& r) const
{
    const QString needle = search.toLower();
    const bool found = needle.isEmpty() || r.dirigeant.toLower().contains(needle) ||
                       r.predicateur.toLower().contains(needle) || r.theme.toLower().contains(needle) ||
                       r.resumer.toLower().contains(needle) || r.passage_biliques.toLower().contains(needle);
    if (!found)
        return false;
    // A service of unknown day lies outside any range.
    if (hasDates() && !r.date_culte)
        return false;
    // Both bounds are inclusive. The date is read only when a bound is set, and the return above
    // has then ruled out an unknown day.
    return !((startDate && *r.date_culte < *startDate) || (endDate && *r.date_culte > *endDate));
}

QList<ResumeCulte> ResumeCulteQuery::filter(const QList<ResumeCulte>& resumes) const
{
    QList<ResumeCulte> kept;
    for (const ResumeCulte& r : resumes) {
        if (matches(r))
            kept.append(r);
    }
    return kept;
}

} // namespace committee
