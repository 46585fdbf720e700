#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace national {

// A person's id as the national lists accept it: a JSON integer as it is, a text holding a decimal
// integer, else none. A missing or unreadable id is said on a diagnostic line, since the card then
// offers no delete.
std::optional<qint64> membreId(const QJsonValue& value, const QString& missingLine,
                               const QJsonObject& object);

} // namespace national
