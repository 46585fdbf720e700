/*
 * Converts a member record between the backend's JSON, a row of plain texts and a request body.
 * Reading has two routes that must agree: fromJson looks fields up by key in a parsed object,
 * while fromTexts takes values laid out in the order of jsonKeys(). A field with no value stays
 * std::nullopt on the way in and becomes null on the way out, so absent and empty remain distinct.
 */
#include "members/FideleData.h"

#include "core/backend/Json.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace members {

FideleData FideleData::fromJson(const QJsonObject& object)
{
    FideleData fidele;
    // A list or object as id is kept as its compact JSON text, so [1, 2] becomes "[1,2]" and does
    // not fail the record; recordId() judges later whether the id can be used.
    const QJsonValue id = object.value(QStringLiteral("ID_FIDELE"));
    if (id.isArray())
        fidele.id = QString::fromUtf8(QJsonDocument(id.toArray()).toJson(QJsonDocument::Compact));
    else if (id.isObject())
        fidele.id = QString::fromUtf8(QJsonDocument(id.toObject()).toJson(QJsonDocument::Compact));
    else
        fidele.id = core::textForm(id);
    fidele.nom = core::optText(object, QStringLiteral("nom"));
    fidele.prenom = core::optText(object, QStringLiteral("prenom"));
    fidele.telephone = core::optText(object, QStringLiteral("telephone"));
    fidele.domicile = core::optText(object, QStringLiteral("domicile"));
    fidele.responsabilite = core::optText(object, QStringLiteral("responsabilite"));
    fidele.profession = core::optText(object, QStringLiteral("profession"));
    fidele.baptise = core::optText(object, QStringLiteral("baptise"));
    fidele.egliseLocale = core::optText(object, QStringLiteral("eglise_locale"));
    fidele.photo = core::optText(object, QStringLiteral("photo"));
    fidele.civilite = core::optText(object, QStringLiteral("civilite"));
    return fidele;
}

std::optional<QString> FideleData::recordId() const
{
    // The text is wrapped in a JSON value again so that core::jsonIdText applies the same id rule
    // to it as to an id fresh from a reply.
    return id ? core::jsonIdText(QJsonValue(*id)) : std::nullopt;
}

std::span<const QByteArrayView> FideleData::jsonKeys()
{
    // Slot i here fills slot i of the pointer table in fromTexts. All the fields have one type, so
    // the compiler would not notice a key moved in one table alone.
    static constexpr QByteArrayView keys[] = {
        "ID_FIDELE",  "nom",     "prenom",        "telephone", "domicile", "responsabilite",
        "profession", "baptise", "eglise_locale", "photo",     "civilite"};
    return keys;
}

FideleData FideleData::fromTexts(std::span<std::optional<QString>> values)
{
    // The loop below is bounded by values, not by fields, so the caller must keep the sizes equal;
    // Q_ASSERT does nothing in release builds.
    Q_ASSERT(values.size() == jsonKeys().size());
    FideleData fidele;
    std::optional<QString>* fields[] = {&fidele.id,         &fidele.nom,      &fidele.prenom,
                                        &fidele.telephone,  &fidele.domicile, &fidele.responsabilite,
                                        &fidele.profession, &fidele.baptise,  &fidele.egliseLocale,
                                        &fidele.photo,      &fidele.civilite};
    for (size_t i = 0; i < values.size(); ++i)
        *fields[i] = std::move(values[i]);
    return fidele;
}

QByteArray FideleData::toJson() const
{
    const auto value = [](const std::optional<QString>& text) {
        return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
    };
    core::JsonObjectWriter writer;
    writer.add(QStringLiteral("id_fidele"), value(id))
        .add(QStringLiteral("nom"), value(nom))
        .add(QStringLiteral("prenom"), value(prenom))
        .add(QStringLiteral("telephone"), value(telephone))
        .add(QStringLiteral("domicile"), value(domicile))
        .add(QStringLiteral("responsabilite"), value(responsabilite))
        .add(QStringLiteral("profession"), value(profession))
        .add(QStringLiteral("baptise"), value(baptise))
        .add(QStringLiteral("eglise_locale"), value(egliseLocale))
        .add(QStringLiteral("photo"), value(photo))
        .add(QStringLiteral("civilite"), value(civilite));
    return writer.toJson();
}

} // namespace members
