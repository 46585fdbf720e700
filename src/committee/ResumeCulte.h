#pragma once

#include <QDate>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace committee {

// One service summary as the summary list returns it. The fields bear their keys' names.
struct ResumeCulte {
    std::optional<qint64> ID_RESUME_CULTE; // none: the summary can be neither changed nor deleted
    QString jour;
    // None when the reply gave no date or one that does not read: the service has no known day.
    std::optional<QDate> date_culte;
    QString dirigeant;
    QString predicateur;
    QString passage_biliques;
    QString theme;
    QString resumer;

    // Throws core::DecodeError when a text field (eglise_locale included) holds another JSON type.
    static ResumeCulte fromJson(const QJsonObject& json);

    // "dd/MM/yyyy", or "N/A" when the day is not known.
    QString dateText() const;
};

} // namespace committee
