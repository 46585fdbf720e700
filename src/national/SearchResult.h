#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace national {

// One result of a national search by name: a member or a pastor.
struct SearchResult {
    qint64 id = 0;
    QString nom;
    QString prenom;
    QString eglise_locale;
    QString telephone;
    QString responsabilite;       // pastors only
    std::optional<QString> photo; // none: the person icon
};

// A member found by the member search: `id_fidele` must be a JSON integer, the texts texts or null.
SearchResult fideleFromJson(const QJsonObject& object);
// A pastor found by the pastor search: `id_pasteur` read leniently (0 when it does not read).
SearchResult pasteurFromJson(const QJsonObject& object);

} // namespace national
