/*
 * Checks typed text, tells whether a page is still on the route stack, and turns failed exchanges
 * into French sentences for the user. The functions do not call one another and share no changing
 * state. Callers put any prefix before a description themselves.
 */
#include "accounts/InscriptionRules.h"

#include "core/backend/Json.h"
#include "core/backend/Outcome.h"
#include "core/backend/ReplyReader.h"
#include "core/format/PlainText.h"
#include "core/ui/Navigator.h"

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
    // A page outside any navigator counts as not in place. The cast only fits the page to the
    // parameter of indexOf(), which is asked for a position here.
    return nav && nav->indexOf(const_cast<QWidget*>(page)) >= 0;
}

QString describeFailure(const core::Problem& problem)
{
    static const auto line = [](const core::Problem&) {
        return QStringLiteral("le serveur est injoignable ou la connexion a été interrompue.");
    };
    static const core::FailureTexts texts{
        .connection = line,
        .protocol =
            [](const core::Problem& p) {
                return QStringLiteral("l'échange avec le serveur a échoué (%1).").arg(p.errorText);
            },
        .transport =
            [](const core::Problem& p) {
                return p.errorText.isEmpty() ? QStringLiteral("erreur inattendue.")
                                             : QStringLiteral("erreur inattendue (%1).").arg(p.errorText);
            },
        // Nothing went out: the client's own words say why.
        .notSent = [](const core::Problem& p) { return p.errorText; },
        .timeOut = line,
    };
    return texts.text(problem);
}

QString describeNotJson(const core::Problem& problem)
{
    return QStringLiteral("la réponse n'est pas du JSON valide (%1).").arg(problem.description);
}

QString describeShape(const core::Problem& problem)
{
    return core::format::joined(
        {QStringLiteral("réponse inattendue : "), problem.description, QStringLiteral(".")});
}

} // namespace accounts
