/*
 * Turns a JSON reply into the youth organisation's figures: one list of keys fixes which are read
 * and their order, and a reply fills a list that starts out empty.
 */
#include "national/YouthDashboardData.h"

#include "core/backend/Json.h"

namespace national {

namespace {

std::optional<qint64> youthFigure(const QJsonValue& value)
{
    const std::optional<QString> text = core::textForm(value);
    if (!text)
        return std::nullopt;
    // The flag is needed because toLongLong gives 0 both for the text "0" and for a text that is
    // no number.
    bool ok = false;
    const qint64 number = text->toLongLong(&ok);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

} // namespace

QStringList YouthDashboardData::keys()
{
    return {QStringLiteral("effectif_eglise"),  QStringLiteral("total_fideles"),
            QStringLiteral("effectif_homme"),   QStringLiteral("effectif_femme"),
            QStringLiteral("effectif_enfant"),  QStringLiteral("total_baptise"),
            QStringLiteral("total_non_baptise")};
}

YouthDashboardData YouthDashboardData::empty()
{
    YouthDashboardData data;
    for (const QString& key : keys())
        data.figures.append({key, std::nullopt});
    return data;
}

YouthDashboardData YouthDashboardData::fromJson(const QJsonObject& data)
{
    YouthDashboardData read = empty();
    // The pairs are bound by reference, so each figure is written in place.
    for (auto& [key, value] : read.figures)
        value = youthFigure(data.value(key));
    return read;
}

} // namespace national
