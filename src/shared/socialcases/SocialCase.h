#pragma once

#include "core/format/Money.h"

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace shared {

// One social case of the list reply.
struct CasSocial {
    qint64 ID_CAS_SOCIAUX = 0;
    QString personne_assistee;
    std::optional<QDate> dateCas; // the day; unknown when missing or unreadable
    core::format::Money valeur_assistance;
    QString resume_assistance;

    // Throws core::DecodeError when the id is missing or not a whole number.
    // The id is read under `idKey`, which each family's list names its own way.
    static CasSocial fromJson(const QJsonObject& json,
                              const QString& idKey = QStringLiteral("ID_CAS_SOCIAUX"));
};

// The cases that pass a search text (lower-cased, then trimmed, on the person or the summary) and a
// range of calendar days; a case of unknown day passes only when no bound is set.
QList<CasSocial> filterCasSociaux(const QList<CasSocial>& cases, const QString& search,
                                  const std::optional<QDate>& debut, const std::optional<QDate>& fin);
// The summary as the table shows it: whole up to 50 characters, else its first 47 and "...".
QString shortResume(const QString& resume);
core::format::Money totalValeur(const QList<CasSocial>& cases);

} // namespace shared
