#include "members/FormValidators.h"

#include <QRegularExpression>

namespace members {

std::optional<QString> FormValidators::validatePhone(const std::optional<QString>& value)
{
    if (!value || value->isEmpty())
        return QStringLiteral("Le numéro de téléphone est requis.");
    // \s takes every Unicode blank, as the rule was written for; \z ends at the very end (a final
    // line break is not forgiven).
    static const QRegularExpression pattern(QStringLiteral("\\A\\+?[0-9\\s-]{8,}\\z"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    if (!pattern.match(*value).hasMatch())
        return QStringLiteral("Veuillez entrer un numéro de téléphone valide (ex: +225...).");
    return std::nullopt;
}

} // namespace members
