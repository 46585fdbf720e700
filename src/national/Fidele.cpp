/*
 * Reads one person from JSON and answers two questions for the lists: whether a filter text
 * matches, and which initials to show. Absent fields stay unset instead of becoming empty texts,
 * and both methods skip them.
 */
#include "national/Fidele.h"

#include "core/backend/Json.h"

namespace national {

// The key of the id is a parameter because member and youth records name it differently; the other
// keys are the same for both.
Fidele Fidele::fromJson(const QJsonObject& object, const QString& idKey)
{
    Fidele person;
    const QJsonValue id = object.value(idKey);
    person.id = core::jsonIdText(id);
    person.nom = core::optText(object, QStringLiteral("nom"));
    person.prenom = core::optText(object, QStringLiteral("prenom"));
    person.telephone = core::optText(object, QStringLiteral("telephone"));
    person.domicile = core::optText(object, QStringLiteral("domicile"));
    person.responsabilite = core::optText(object, QStringLiteral("responsabilite"));
    person.profession = core::optText(object, QStringLiteral("profession"));
    person.baptise = core::optText(object, QStringLiteral("baptise"));
    person.eglise_locale = core::optText(object, QStringLiteral("eglise_locale"));
    person.photo = core::optText(object, QStringLiteral("photo"));
    return person;
}

// The caller must lower-case the filter, as only the fields are lowered here. An empty filter
// matches as soon as one of the fields is set.
bool Fidele::matches(const QString& lowerFilter) const
{
    for (const std::optional<QString>* field :
         {&nom, &prenom, &telephone, &domicile, &responsabilite, &profession}) {
        if (*field && (*field)->toLower().contains(lowerFilter))
            return true;
    }
    return false;
}

// With nom "abc" and prenom "def" the result is "AD"; with prenom alone it is "D".
QString Fidele::initials() const
{
    QString letters;
    if (nom && !nom->isEmpty())
        letters += nom->left(1).toUpper();
    if (prenom && !prenom->isEmpty())
        letters += prenom->left(1).toUpper();
    return letters.isEmpty() ? QStringLiteral("?") : letters;
}

} // namespace national
