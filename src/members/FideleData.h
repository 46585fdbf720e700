#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonObject>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <span>

namespace members {

// One member of a local church as the backend's member list gives it. Every field may be absent,
// which is not the same as empty.
struct FideleData {
    std::optional<QString> id; // read from ID_FIDELE, sent back as id_fidele
    std::optional<QString> nom;
    std::optional<QString> prenom;
    std::optional<QString> telephone;
    std::optional<QString> domicile;
    std::optional<QString> responsabilite;
    std::optional<QString> profession;
    std::optional<QString> baptise; // "Oui" or "Non", as the member forms send it
    std::optional<QString> egliseLocale;
    std::optional<QString> photo; // a file name below fidele/, or a full address
    std::optional<QString> civilite;

    // The id in any JSON type becomes its text form (7 and "7" give "7"); the other fields must be
    // texts or null, or the whole record fails with core::DecodeError. Unknown keys are ignored.
    static FideleData fromJson(const QJsonObject& object);
    // The id as requests send it, read as every record's id is: none for an id that is empty, not a
    // number or out of range ("x", 3e82), so that such a member offers no edit or delete.
    std::optional<QString> recordId() const;
    // The keys fromJson reads, in the order of the fields above.
    static std::span<const QByteArrayView> jsonKeys();
    // A record from one value per key of jsonKeys(), as core::readFlatRecords gives them (texts or
    // none); the values are moved out.
    static FideleData fromTexts(std::span<std::optional<QString>> values);
    // The eleven keys in declaration order, absent fields as null.
    QByteArray toJson() const;
};

} // namespace members

// Moved in memory as a block: lists of thousands of members grow and shuffle without copies.
Q_DECLARE_TYPEINFO(members::FideleData, Q_RELOCATABLE_TYPE);
