/*
 * Decodes the JSON records of a list reply into CasSocial values, then derives from them what a
 * page shows: the cases that pass the filters, a shortened summary and the sum of the amounts.
 * fromJson throws on a bad id, while the functions after it work on decoded values, keep no state
 * and leave their input unchanged.
 */
#include "shared/socialcases/SocialCase.h"

#include "core/backend/Errors.h"
#include "core/backend/Json.h"
#include "core/format/IsoDateTime.h"

namespace shared {

CasSocial CasSocial::fromJson(const QJsonObject& json, const QString& idKey)
{
    CasSocial cas;
    // A missing or null id and an unreadable one are told apart because the second message can
    // quote the value received. The other fields fall back to a default instead of rejecting the
    // record.
    const QJsonValue id = json.value(idKey);
    if (id.isUndefined() || id.isNull())
        throw core::DecodeError(QStringLiteral("Clé ") + idKey +
                                QStringLiteral(" manquante ou nulle dans les données JSON."));
    const std::optional<qint64> parsed = core::jsonId(id);
    if (!parsed)
        throw core::DecodeError(idKey + QStringLiteral(" \"") + core::textForm(id).value_or(QString()) +
                                QStringLiteral("\" n'est pas un entier valide."));
    cas.ID_CAS_SOCIAUX = *parsed;
    cas.personne_assistee =
        core::textForm(json.value(QStringLiteral("personne_assistee"))).value_or(QStringLiteral("Inconnu"));
    if (const std::optional<QString> date = core::textForm(json.value(QStringLiteral("dateCas"))))
        cas.dateCas = core::format::parseIsoDay(*date);
    cas.valeur_assistance = core::format::amountByValue(json.value(QStringLiteral("valeur_assistance")))
                                .value_or(core::format::Money());
    const std::optional<QString> resume = core::textForm(json.value(QStringLiteral("resume_assistance")));
    cas.resume_assistance = resume ? resume->trimmed() : QStringLiteral("Aucun résumé disponible.");
    return cas;
}

QList<CasSocial> filterCasSociaux(const QList<CasSocial>& cases, const QString& search,
                                  const std::optional<QDate>& debut, const std::optional<QDate>& fin)
{
    const QString query = search.toLower().trimmed();
    QList<CasSocial> passing;
    for (const CasSocial& cas : cases) {
        if (!query.isEmpty() && !cas.personne_assistee.toLower().contains(query) &&
            !cas.resume_assistance.toLower().contains(query))
            continue;
        // Both bounds are inside the range: with the 10th as debut and the 12th as fin, cases of
        // the 10th, 11th and 12th pass. An absent bound leaves its side open.
        if (debut || fin) {
            if (!cas.dateCas)
                continue;
            if ((debut && *cas.dateCas < *debut) || (fin && *cas.dateCas > *fin))
                continue;
        }
        passing.append(cas);
    }
    return passing;
}

QString shortResume(const QString& resume)
{
    if (resume.size() <= 50)
        return resume;
    // 51 characters become 47 plus three dots, 50 in all. When the cut would split a pair it moves
    // to 46, which gives 49.
    qsizetype cut = 47;
    // Never between the two halves of a surrogate pair.
    if (resume.at(cut - 1).isHighSurrogate())
        --cut;
    return resume.left(cut) + QStringLiteral("...");
}

core::format::Money totalValeur(const QList<CasSocial>& cases)
{
    core::format::Money total;
    for (const CasSocial& cas : cases)
        total += cas.valeur_assistance;
    return total;
}

} // namespace shared
