#include "InscriptionRules.h"

#include "backend/BackendClient.h"
#include "backend/Json.h"
#include "ui/Navigator.h"

#include <QJsonValue>
#include <QRegularExpression>

namespace accounts {

bool startsWithEmailAddress(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^[^@]+@[^@]+\\.[^@]+"));
    return pattern.match(text).hasMatch();
}

std::optional<qint64> parseWholeNumber(const QString& text)
{
    return core::intFromTextForm(QJsonValue(text));
}

bool isInPlace(const QWidget* page)
{
    const core::ui::Navigator* nav = core::ui::Navigator::of(page);
    return nav && nav->indexOf(const_cast<QWidget*>(page)) >= 0;
}

QString describeFailure(const core::Reply& reply)
{
    switch (reply.failure) {
    case core::Failure::Connection:
        return QStringLiteral("le serveur est injoignable ou la connexion a été interrompue.");
    case core::Failure::Protocol:
        return QStringLiteral("l'échange avec le serveur a échoué (%1).").arg(reply.errorText);
    case core::Failure::Refused:
        return reply.errorText;
    case core::Failure::Other:
    case core::Failure::None:
        break;
    }
    return reply.errorText.isEmpty() ? QStringLiteral("erreur inattendue.")
                                     : QStringLiteral("erreur inattendue (%1).").arg(reply.errorText);
}

QString describeFormatError(const core::FormatError& error)
{
    return QStringLiteral("la réponse n'est pas du JSON valide (%1).").arg(error.description());
}

QString describeDecodeError(const core::DecodeError& error)
{
    return QStringLiteral("réponse inattendue : %1.").arg(error.description());
}

} // namespace accounts
