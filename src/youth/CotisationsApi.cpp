/*
 * Sends the dues requests to the YULMARO scripts and turns each reply into typed values, or into a
 * problem with a French message. Most calls go through duesList or duesPost, which read the body
 * with duesHandleResponse and let duesWorded log a failure and put the call's lead-in before it.
 * The calls that list, add or delete TypeCotisation records use the core readers instead, and the
 * balance has a reader of its own. Row parsers throw on a bad field, and duesList turns that into
 * a failure of the whole list. Results reach the caller through `done`; nothing is kept between
 * calls.
 */
#include "youth/CotisationsApi.h"

#include "core/AppContext.h"
#include "core/backend/BackendClient.h"
#include "core/backend/Diagnostics.h"
#include "core/backend/Encoding.h"
#include "core/backend/Errors.h"
#include "core/backend/Json.h"
#include "core/backend/ReplyReader.h"
#include "core/format/DateText.h"
#include "core/format/IsoDateTime.h"

#include <QJsonArray>
#include <QStringList>

namespace youth::cotisations {

namespace {

// Looked up in the application context at every use. The backend has to be set there before any
// function of this service is called.
core::BackendClient& duesBackend()
{
    return *core::app().backend;
}

// Never returns, which is why callers can dereference their optional right after testing it. For
// the key "nom" the text is "champ « nom » invalide".
[[noreturn]] void duesRowFault(const QString& key)
{
    throw core::DecodeError(QStringLiteral("champ « %1 » invalide").arg(key));
}

// A missing key reads as undefined, so absent, null and non-text values all fail the row. An empty
// text is accepted.
QString duesString(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    if (!value.isString())
        duesRowFault(key);
    return value.toString();
}

// A JSON integer: a number with an integral value (a text is refused).
qint64 duesStrictInteger(const QJsonObject& object, const QString& key)
{
    // core::intFromTextForm also takes texts, as duesIntegerFromText below relies on; the isDouble
    // test is what refuses "12" here while 12 passes.
    const QJsonValue value = object.value(key);
    const std::optional<qint64> number = value.isDouble() ? core::intFromTextForm(value) : std::nullopt;
    if (!number)
        duesRowFault(key);
    return *number;
}

// A JSON integer or a text of decimal digits.
qint64 duesIntegerFromText(const QJsonObject& object, const QString& key)
{
    // The type test refuses booleans, null and missing keys before any conversion. Both 12 and
    // "12" give 12.
    const QJsonValue value = object.value(key);
    const std::optional<qint64> number =
        value.isDouble() || value.isString() ? core::intFromTextForm(value) : std::nullopt;
    if (!number)
        duesRowFault(key);
    return *number;
}

// Dresses the reply object up as a refusal so that core::refusalWords can choose the message;
// `fallback` is for a reply that brings no words of its own.
QString duesMessage(const QJsonObject& object, const QString& fallback)
{
    core::Problem refused;
    refused.kind = core::ProblemKind::Refused;
    refused.answer = object;
    return core::refusalWords(refused, fallback);
}

// A problem of this service: `reason` is its message, whatever its kind.
core::Problem duesProblem(const core::Reply& reply, core::ProblemKind kind, const QString& reason,
                          const QJsonObject& answer = QJsonObject())
{
    core::Problem problem;
    // A reply that was not answered is a transport problem whatever kind the caller asked for, so
    // a lost connection is not reported as a refusal by the backend.
    problem.kind = reply.answered() ? kind : core::ProblemKind::Transport;
    problem.failure = reply.failure;
    problem.errorText = reply.errorText;
    problem.timedOut = reply.timedOut;
    problem.redirectRefused = reply.redirectRefused;
    problem.droppedAfterSending = reply.droppedAfterSending;
    problem.status = reply.status;
    if (reply.answered())
        problem.body = reply.text();
    // Only the bare reason at this stage; duesWorded or bilanParPeriode adds the lead-in
    // afterwards.
    problem.description = reason;
    problem.answer = answer;
    return problem;
}

// The reply read as one JSON object: a transport failure, a body that is not JSON, another JSON
// value, or a 200 whose `success` is false gives the failure's message.
core::Outcome<QJsonObject> duesHandleResponse(const core::Reply& reply)
{
    // Has to come first: everything below dereferences reply.status, relying on the reply having
    // been answered.
    if (!reply.answered())
        return duesProblem(reply, core::ProblemKind::Transport, reply.errorText);
    QJsonValue value;
    try {
        value = core::parseJson(reply.body);
    } catch (const core::FormatError&) {
        return duesProblem(reply, core::ProblemKind::NotJson,
                           QStringLiteral("Réponse de l'API invalide (non JSON) - Statut: ") +
                               QString::number(*reply.status) + QStringLiteral(", Corps: ") + reply.text());
    }
    // Valid JSON of another type, such as a list. The body is parsed a second time only to borrow
    // the text of the error that parseJsonObject throws for it.
    if (!value.isObject()) {
        try {
            core::parseJsonObject(reply.body);
        } catch (const core::Error& error) {
            return duesProblem(reply, core::ProblemKind::Shape, error.detail());
        }
    }
    const QJsonObject object = value.toObject();
    const QJsonValue success = object.value(QStringLiteral("success"));
    // Only a boolean false at status 200 is refused here. An object sent with status 500, or one
    // without `success`, passes through and is left to the caller's own test.
    if (*reply.status == 200 && success.isBool() && !success.toBool())
        return duesProblem(
            reply, core::ProblemKind::Refused,
            duesMessage(object, QStringLiteral("Opération échouée (succès faux dans la réponse API).")),
            object);
    return object;
}

// A reply that does not say the operation was done: its message, or what was wrong with it.
core::Problem duesNotDone(const core::Reply& reply, const QJsonObject& object)
{
    // At 200 the script itself said no. At any other status the fallback quotes the reply, for
    // example "Réponse de l'API invalide - Statut: 500, Corps: " and then the body. Either way the
    // object's own message comes first if it has one.
    if (*reply.status == 200)
        return duesProblem(
            reply, core::ProblemKind::Refused,
            duesMessage(object, QStringLiteral("Opération échouée (succès faux dans la réponse API).")),
            object);
    return duesProblem(reply, core::ProblemKind::Status,
                       duesMessage(object, QStringLiteral("Réponse de l'API invalide - Statut: ") +
                                               QString::number(*reply.status) + QStringLiteral(", Corps: ") +
                                               reply.text()),
                       object);
}

// A failed call: "Erreur réseau <name>: Exception: <why>" on the diagnostic output, then its message:
// the call's own words, then a refusal's words as the answer gives them, or the service's account of
// what went wrong (the call's text for a refusal that said nothing).
template <typename T>
core::Outcome<T> duesWorded(const QString& name, const QString& prefix, core::Outcome<T> outcome)
{
    // A success passes through untouched and unlogged.
    if (outcome)
        return outcome;
    core::Problem problem = outcome.problem();
    // Logged before the lead-in is added, so the diagnostic line holds the bare reason.
    core::diag(QStringLiteral("Erreur réseau ") + name + QStringLiteral(": ") + failureText(problem));
    const core::FailureTexts texts{
        .leadIn = prefix,
        .otherwise = [](const core::Problem& p) { return p.description; },
    };
    // From here on the description is the complete message for the user, which failureMessage
    // returns as it stands.
    problem.description = texts.text(problem);
    return problem;
}

// Builds the query text in the order of the pairs: annee 2024 and mois Mai give
// "annee=2024&mois=Mai". Only values are encoded, so that a "&" in a church name does not split
// the query; keys are written as given and must need no encoding.
QByteArray duesQuery(const QList<QPair<QString, QString>>& pairs)
{
    QByteArray query;
    for (const auto& [key, value] : pairs) {
        if (!query.isEmpty())
            query += '&';
        query += key.toUtf8() + '=' + core::uriComponentEncode(value);
    }
    return query;
}

// `readOnly`: the call only reads (a list, a check), so a failure of it changed nothing.
core::RequestOptions duesJsonHeaders(bool readOnly = false)
{
    core::RequestOptions options;
    options.headers = {{"Content-Type", "application/json"}};
    options.readOnly = readOnly;
    return options;
}

// What differs from one list call to the next. The reply callback keeps its own copy, so the
// caller's object may be a local.
struct DuesListCall {
    QString name;     // "getJeunes", for the diagnostic lines
    QString urlLine;  // "URL de la requête jeunes: " (empty: "Requête à : ")
    bool framed;      // the "--- DEBUT/FIN REQUETE <name> ---" lines
    QString payload;  // the list key of the reply
    QString fallback; // the message when the reply gives none
    QString prefix;   // before every failure's message
};

// Fetches a list and reads each element with T::fromJson. It is all or nothing: a single bad row
// fails the whole list, so the caller never gets a shortened one. For a framed call, `done` runs
// after the closing diagnostic line.
template <typename T>
void duesList(const DuesListCall& call, const QUrl& url, QObject* context, Done<QList<T>> done)
{
    if (call.framed)
        core::diag(QStringLiteral("--- DEBUT REQUETE ") + call.name + QStringLiteral(" ---"));
    core::diag((call.urlLine.isEmpty() ? QStringLiteral("Requête à : ") : call.urlLine) +
               url.toString(QUrl::FullyEncoded));
    // `call` is copied and `done` moved into the callback, because the reply can arrive after this
    // function has returned.
    duesBackend().get(url, context, [call, done = std::move(done)](const core::Reply& reply) {
        if (reply.answered())
            core::diag(QStringLiteral("Réponse ") + call.name + QStringLiteral(" (Code: ") +
                           QString::number(*reply.status) + QStringLiteral("): "),
                       reply.body);
        const core::Outcome<QList<T>> read =
            duesHandleResponse(reply).then([&](const QJsonObject& object) -> core::Outcome<QList<T>> {
                const QJsonValue list = object.value(call.payload);
                // A missing or null list counts as a refusal and is worded from the reply; a list
                // of the wrong type is a shape problem, tested next. An empty array passes both
                // tests and gives an empty list.
                if (!core::envelopeAccepts(object) || list.isNull() || list.isUndefined())
                    return duesProblem(reply, core::ProblemKind::Refused, duesMessage(object, call.fallback),
                                       object);
                if (!list.isArray())
                    return duesProblem(reply, core::ProblemKind::Shape,
                                       QStringLiteral("« ") + call.payload +
                                           QStringLiteral(" » n'est pas une liste"));
                QList<T> records;
                // T::fromJson reports a bad field by throwing. Caught here, the exception becomes
                // an ordinary failure instead of escaping through the network callback.
                try {
                    for (const QJsonValue& element : list.toArray()) {
                        if (!element.isObject())
                            return duesProblem(reply, core::ProblemKind::Shape,
                                               QStringLiteral("un élément de « ") + call.payload +
                                                   QStringLiteral(" » n'est pas un objet"));
                        records.append(T::fromJson(element.toObject()));
                    }
                } catch (const core::Error& error) {
                    return duesProblem(reply, core::ProblemKind::Shape, error.detail());
                }
                return records;
            });
        // Every failure from above, whether transport, parsing, refusal or shape, gets its log
        // line and the call's lead-in at this one place.
        const core::Outcome<QList<T>> answer = duesWorded(call.name, call.prefix, read);
        if (call.framed)
            core::diag(QStringLiteral("--- FIN REQUETE ") + call.name + QStringLiteral(" ---"));
        done(answer);
    });
}

// A POST of the dues entry: the value `accept` reads from the reply object, else the failure.
// `readOnly`: the call only checks, so a failure of it changed nothing.
template <typename T>
void duesPost(const QString& name, const QString& path, const QByteArray& body, const QString& prefix,
              std::function<core::Outcome<T>(const core::Reply&, const QJsonObject&)> accept,
              QObject* context, Done<T> done, bool readOnly = false)
{
    // The body is logged before sending, so the line exists even when no reply comes.
    core::diag(QStringLiteral("Requête POST ") + name + QStringLiteral(" à : ") +
                   duesBackend().url(path).toString(QUrl::FullyEncoded) +
                   QStringLiteral(" avec corps JSON: "),
               body);
    duesBackend().postJson(
        path, body, context,
        [name, prefix, accept = std::move(accept), done = std::move(done)](const core::Reply& reply) {
            if (reply.answered())
                core::diag(QStringLiteral("Réponse ") + name + QStringLiteral(" (Code: ") +
                               QString::number(*reply.status) + QStringLiteral("): "),
                           reply.body);
            // `accept` sees only an object that duesHandleResponse let through. A failure from
            // either step is logged and prefixed in the same way.
            done(duesWorded(name, prefix, duesHandleResponse(reply).then([&](const QJsonObject& object) {
                return accept(reply, object);
            })));
        },
        duesJsonHeaders(readOnly));
}

// A due type's save or delete: the reply object read at the statuses `check` lets through; done when
// the answer accepts it (core::accepts), with `accepted` holding the status and `success` true as the
// script's own flag.
core::Outcome<Verdict> readTypeVerdict(const core::Reply& reply, core::StatusCheck check,
                                       const QList<int>& accepted)
{
    // The status is dereferenced only inside this step, which runs once readObject has succeeded.
    // With {201, 200} accepted, a 201 counts in favour of the answer and a 500 does not.
    return core::readObject(reply, check).then([&](const QJsonObject& object) -> core::Outcome<Verdict> {
        if (!core::envelopeAccepts(object, accepted.contains(*reply.status)))
            return core::textRefusal(reply, object);
        return Verdict{core::acceptedMessage(object)};
    });
}

// An amount of the balance: a JSON number, 0 when absent or null; none for anything else.
std::optional<core::format::Money> bilanAmount(const QJsonObject& object, const QString& key)
{
    // No value and zero are kept apart on purpose: a null total is shown as 0, whereas a text
    // makes readBilan refuse the whole reply.
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return core::format::Money();
    if (!value.isDouble())
        return std::nullopt;
    return core::format::amountByValue(value);
}

// The balance's reading, worded after "Erreur de chargement du bilan: ".
core::Outcome<Bilan> readBilan(const core::Reply& reply)
{
    // Takes the same first steps as duesHandleResponse, but words them differently: a failure
    // found in an answered reply begins with "Exception: ", while a transport failure keeps its
    // plain error text.
    if (!reply.answered())
        return duesProblem(reply, core::ProblemKind::Transport, reply.errorText);
    const QString status = QString::number(*reply.status);
    // Prepared early because two checks share it: a body that is not an object, and figures that
    // are not numbers.
    const QString wrongShape = QStringLiteral("Exception: Réponse de l'API invalide - Statut: ") + status +
                               QStringLiteral(", Corps: ") + reply.text();
    QJsonValue value;
    try {
        value = core::parseJson(reply.body);
    } catch (const core::FormatError&) {
        return duesProblem(reply, core::ProblemKind::NotJson,
                           QStringLiteral("Exception: Réponse de l'API invalide (non JSON) - Statut: ") +
                               status + QStringLiteral(", Corps: ") + reply.text());
    }
    if (!value.isObject())
        return duesProblem(reply, core::ProblemKind::Shape, wrongShape);
    const QJsonObject object = value.toObject();
    const QJsonValue success = object.value(QStringLiteral("success"));
    if (*reply.status == 200 && success.isBool() && !success.toBool())
        return duesProblem(
            reply, core::ProblemKind::Refused,
            QStringLiteral("Exception: ") +
                duesMessage(object, QStringLiteral("Opération échouée (succès faux dans la réponse API).")),
            object);
    // Handles the refusals that the narrower test above lets through, since that one looks only
    // for a boolean false at status 200.
    if (!core::envelopeAccepts(object))
        return duesProblem(
            reply, core::ProblemKind::Refused,
            QStringLiteral("Exception: ") +
                duesMessage(object, QStringLiteral("Échec de la récupération du bilan par période.")),
            object);
    // The three figures are taken as sent; the remaining balance is not recomputed from the other
    // two. Totals of 1500 and null with a balance of 1500 read as 1500, 0 and 1500.
    const std::optional<core::format::Money> cotisations =
        bilanAmount(object, QStringLiteral("total_cotisations"));
    const std::optional<core::format::Money> depenses = bilanAmount(object, QStringLiteral("total_depenses"));
    const std::optional<core::format::Money> solde = bilanAmount(object, QStringLiteral("solde_restant"));
    // Figures that are not numbers are not given as if they were the balance.
    if (!cotisations || !depenses || !solde)
        return duesProblem(reply, core::ProblemKind::Shape, wrongShape);
    return Bilan{*cotisations, *depenses, *solde};
}

} // namespace

// Throws through duesRowFault at the first field that does not fit, so a half-filled record is
// never returned.
Jeune Jeune::fromJson(const QJsonObject& object)
{
    Jeune jeune;
    jeune.id = duesStrictInteger(object, QStringLiteral("ID_JEUNE"));
    jeune.nom = duesString(object, QStringLiteral("nom"));
    jeune.prenom = duesString(object, QStringLiteral("prenom"));
    // The phone number may be absent or null and is not stored, but a value of another type, such
    // as a number, still fails the row.
    const QJsonValue telephone = object.value(QStringLiteral("telephone"));
    if (!telephone.isString() && !telephone.isNull() && !telephone.isUndefined())
        duesRowFault(QStringLiteral("telephone"));
    // Called for its check alone: the church has to be a text, and the result is dropped.
    duesString(object, QStringLiteral("eglise_locale"));
    return jeune;
}

// The family name comes first: "nom prenom (ID: 7)".
QString Jeune::toString() const
{
    return nom + QLatin1Char(' ') + prenom + QStringLiteral(" (ID: ") + QString::number(id) +
           QLatin1Char(')');
}

CotisationType CotisationType::fromJson(const QJsonObject& object)
{
    CotisationType type;
    type.id = duesStrictInteger(object, QStringLiteral("ID_TYPE_COTISATION"));
    type.libelle = duesString(object, QStringLiteral("libelle"));
    // The amount has to be a JSON number here; the text "1500" is refused before amountByValue
    // could look at it.
    const QJsonValue montant = object.value(QStringLiteral("montant"));
    const std::optional<core::format::Money> amount =
        montant.isDouble() ? core::format::amountByValue(montant) : std::nullopt;
    if (!amount)
        duesRowFault(QStringLiteral("montant"));
    type.montant = *amount;
    // This field and the year are required and checked, but their values are not stored.
    duesString(object, QStringLiteral("eglise_locale"));
    duesStrictInteger(object, QStringLiteral("annee"));
    return type;
}

Cotisation Cotisation::fromJson(const QJsonObject& object)
{
    Cotisation due;
    // The numbers of this list may come as texts, so 7 and "7" are both accepted, unlike the ids
    // of Jeune and CotisationType.
    due.id = duesIntegerFromText(object, QStringLiteral("ID"));
    // Checked only: a row without a readable youth id is refused, yet the id is not stored.
    duesIntegerFromText(object, QStringLiteral("ID_JEUNE"));
    due.typeCotisation = duesString(object, QStringLiteral("TYPE_COTISATION"));
    // Passed on without a test of its type, so amountByValue alone decides what counts as an
    // amount in this list.
    const std::optional<core::format::Money> amount =
        core::format::amountByValue(object.value(QStringLiteral("MONTANT")));
    if (!amount)
        duesRowFault(QStringLiteral("MONTANT"));
    due.montant = *amount;
    due.annee = duesIntegerFromText(object, QStringLiteral("ANNEE"));
    due.mois = duesString(object, QStringLiteral("MOIS"));
    due.nom = duesString(object, QStringLiteral("NOM"));
    due.prenom = duesString(object, QStringLiteral("PRENOM"));
    duesString(object, QStringLiteral("EGLISE_LOCALE"));
    // "yyyy-MM-dd", then optionally a blank or "T" and a time.
    const QString paid = duesString(object, QStringLiteral("DATE_PAIEMENT"));
    // The length and the eleventh character are checked before parsing: "2024-03-05" and
    // "2024-03-05 14:30:00" go on to the parser, while "2024-03-05Z" is refused. The size test
    // also protects at(10), which needs at least eleven characters.
    const std::optional<QDateTime> moment =
        paid.size() == 10 || (paid.size() > 10 && (paid.at(10) == u' ' || paid.at(10) == u'T'))
            ? core::format::parseIsoDateTime(paid)
            : std::nullopt;
    if (!moment)
        duesRowFault(QStringLiteral("DATE_PAIEMENT"));
    due.datePaiement = *moment;
    return due;
}

// In calendar order. The names are more than labels: the balance screen fills its drop-down from
// this list and sends the chosen text as `mois`, so changing a spelling changes the request too.
const QStringList& frenchMonths()
{
    static const QStringList months = {
        QStringLiteral("Janvier"), QStringLiteral("Février"),  QStringLiteral("Mars"),
        QStringLiteral("Avril"),   QStringLiteral("Mai"),      QStringLiteral("Juin"),
        QStringLiteral("Juillet"), QStringLiteral("Août"),     QStringLiteral("Septembre"),
        QStringLiteral("Octobre"), QStringLiteral("Novembre"), QStringLiteral("Décembre"),
    };
    return months;
}

void getCotisations(int annee, const QString& church, const std::optional<QString>& mois, QObject* context,
                    Done<QList<Cotisation>> done)
{
    QList<QPair<QString, QString>> query{{QStringLiteral("eglise_locale"), church},
                                         {QStringLiteral("annee"), QString::number(annee)}};
    // An empty month is treated like none: the key is left out and the request covers the whole
    // year.
    if (mois && !mois->isEmpty())
        query.append({QStringLiteral("mois"), *mois});
    // The empty second field selects the general "Requête à : " line, and `false` leaves out the
    // opening and closing marker lines.
    const DuesListCall call{
        QStringLiteral("getCotisations"),
        QString(),
        false,
        QStringLiteral("cotisations"),
        QStringLiteral("Échec de la récupération des cotisations."),
        QStringLiteral("Erreur réseau/inattendue lors de la récupération des cotisations: ")};
    duesList<Cotisation>(call,
                         duesBackend().urlWithEncodedQuery(
                             QStringLiteral("YULMARO/lister_cotisations_yulmaro.php"), duesQuery(query)),
                         context, std::move(done));
}

// Deletes one due by its id. Success carries no value; a failure carries a message with the
// lead-in of this call.
void deleteCotisation(qint64 id, QObject* context, Done<Nothing> done)
{
    // The id is a plain number, so this query needs no encoding.
    const QUrl url = duesBackend().urlWithEncodedQuery(QStringLiteral("YULMARO/supprimer_cotisation.php"),
                                                       "id_cotisation=" + QByteArray::number(id));
    core::diag(QStringLiteral("Requête de suppression à : ") + url.toString(QUrl::FullyEncoded));
    // Sent with getWrite and not with the plain get of the list calls, because this GET changes
    // data.
    duesBackend().getWrite(url, context, [done = std::move(done)](const core::Reply& reply) {
        if (reply.answered())
            core::diag(QStringLiteral("Réponse deleteCotisation (Code: ") + QString::number(*reply.status) +
                           QStringLiteral("): "),
                       reply.body);
        done(duesWorded(
            QStringLiteral("deleteCotisation"),
            QStringLiteral("Erreur réseau/inattendue lors de la suppression de la cotisation: "),
            duesHandleResponse(reply).then([&](const QJsonObject& object) -> core::Outcome<Nothing> {
                // A boolean `success` of false at 200 was already turned away by
                // duesHandleResponse. Here the answer must also be positively accepted, with
                // status 200 as part of the test, before the due counts as deleted.
                if (core::envelopeAccepts(object, *reply.status == 200))
                    return Nothing{};
                return duesProblem(
                    reply, core::ProblemKind::Refused,
                    duesMessage(object, QStringLiteral("Échec de la suppression de la cotisation.")), object);
            })));
    });
}

// Lists the youths of one church. Its request and reply are framed by marker lines in the
// diagnostic output.
void getJeunes(const QString& church, QObject* context, Done<QList<Jeune>> done)
{
    const DuesListCall call{QStringLiteral("getJeunes"),
                            QStringLiteral("URL de la requête jeunes: "),
                            true,
                            QStringLiteral("jeunes"),
                            QStringLiteral("Échec de la récupération des jeunes."),
                            QStringLiteral("Erreur réseau/inattendue lors de la récupération des jeunes: ")};
    duesList<Jeune>(call,
                    duesBackend().urlWithEncodedQuery(QStringLiteral("YULMARO/lister_jeunes_yulmaro.php"),
                                                      duesQuery({{QStringLiteral("eglise_locale"), church}})),
                    context, std::move(done));
}

// Reads the same script as listTypesCotisation, but by GET, with the church alone and no year, and
// into the CotisationType record.
void getCotisationTypes(const QString& church, QObject* context, Done<QList<CotisationType>> done)
{
    const DuesListCall call{
        QStringLiteral("getCotisationTypes"),
        QStringLiteral("URL de la requête types de cotisation: "),
        true,
        QStringLiteral("types_cotisation"),
        QStringLiteral("Échec de la récupération des types de cotisation."),
        QStringLiteral("Erreur réseau/inattendue lors de la récupération des types de cotisation: ")};
    duesList<CotisationType>(
        call,
        duesBackend().urlWithEncodedQuery(QStringLiteral("YULMARO/lister_types_cotisationYULMARO.php"),
                                          duesQuery({{QStringLiteral("eglise_locale"), church}})),
        context, std::move(done));
}

// On success `done` receives the message the backend sent along, if there was one; an absent
// message does not mean a failure.
void addCotisation(const NewCotisation& due, QObject* context, Done<std::optional<QString>> done)
{
    // The keys are sent exactly as spelled here, with ID_JEUNE in capitals and the others in lower
    // case. JSON keys are case-sensitive, so they should not be made uniform on this side alone.
    const QByteArray body =
        core::JsonObjectWriter()
            .add(QStringLiteral("ID_JEUNE"), due.idJeune)
            .add(QStringLiteral("type_cotisation"), due.typeCotisation)
            .addReal(QStringLiteral("montant"), due.montant)
            .add(QStringLiteral("annee"), due.annee)
            .add(QStringLiteral("mois"), due.mois)
            .add(QStringLiteral("nom"), due.nom)
            .add(QStringLiteral("prenom"), due.prenom)
            .add(QStringLiteral("eglise_locale"), due.church)
            .add(QStringLiteral("date_paiement"), core::format::wireDate(due.datePaiement))
            .toJson();
    // `readOnly` keeps its default of false because this call writes: after a failure such as a
    // dropped connection, the due may or may not have been recorded.
    duesPost<std::optional<QString>>(
        QStringLiteral("addCotisation"), QStringLiteral("YULMARO/ajouter_cotisation_yulmaro.php"), body,
        QStringLiteral("Erreur lors de l'enregistrement: "),
        [](const core::Reply& reply, const QJsonObject& object) -> core::Outcome<std::optional<QString>> {
            // Recorded only when the backend says so.
            if (!core::envelopeAccepts(object, *reply.status == 200))
                return duesNotDone(reply, object);
            return core::acceptedMessage(object);
        },
        context, std::move(done));
}

// Asks whether a youth already has a due of this type for the month and year. Unlike addCotisation
// it names the type by its id, not by its text, and it is sent as read-only.
void checkCotisationExists(int annee, qint64 idJeune, qint64 idType, const QString& mois, QObject* context,
                           Done<Existence> done)
{
    const QByteArray body = core::JsonObjectWriter()
                                .add(QStringLiteral("ID_JEUNE"), idJeune)
                                .add(QStringLiteral("ID_TYPE_COTISATION"), idType)
                                .add(QStringLiteral("mois"), mois)
                                .add(QStringLiteral("annee"), annee)
                                .toJson();
    duesPost<Existence>(
        QStringLiteral("checkCotisationExists"),
        QStringLiteral("YULMARO/verifier_cotisation_existante_yulmaro.php"), body,
        QStringLiteral("Erreur réseau/inattendue lors de la vérification de la cotisation: "),
        [](const core::Reply& reply, const QJsonObject& object) -> core::Outcome<Existence> {
            // Only a clear answer lets the addition go on: a due is never recorded twice on a guess.
            const QJsonValue exists = object.value(QStringLiteral("exists"));
            // Tested before the type of `exists`, so that a refusal keeps the backend's own words
            // and is not reported as a malformed reply.
            if (!core::envelopeAccepts(object, *reply.status == 200))
                return duesNotDone(reply, object);
            // A missing `exists`, or a text or number in its place, is a failure and never read as
            // false; reading it as false would allow a second entry.
            if (!exists.isBool())
                return duesProblem(reply, core::ProblemKind::Shape,
                                   QStringLiteral("Réponse de l'API invalide - Statut: 200, Corps: ") +
                                       reply.text());
            const QJsonValue message = object.value(QStringLiteral("message"));
            Existence existence;
            existence.exists = exists.toBool();
            // The message is optional: when it is absent or not a text, the answer about existence
            // still stands.
            if (message.isString())
                existence.message = message.toString();
            return existence;
        },
        context, std::move(done), true);
}

// Lists the due types of a church. Without a year the key is left out of the body, not sent as
// null.
void listTypesCotisation(const QString& church, const std::optional<int>& annee, QObject* context,
                         Done<QList<TypeCotisation>> done)
{
    core::JsonObjectWriter body;
    body.add(QStringLiteral("eglise_locale"), church);
    if (annee)
        body.add(QStringLiteral("annee"), *annee);
    // A POST that only reads, hence duesJsonHeaders(true) below.
    duesBackend().postJson(
        QStringLiteral("YULMARO/lister_types_cotisationYULMARO.php"), body.toJson(), context,
        [done = std::move(done)](const core::Reply& reply) {
            done(core::readObject(reply).then(
                [&](const QJsonObject& object) -> core::Outcome<QList<TypeCotisation>> {
                    const QJsonValue list = object.value(QStringLiteral("types_cotisation"));
                    // A reply without an array under `types_cotisation` does not pass as an empty
                    // list: whether the array is there goes into the acceptance test.
                    if (!core::envelopeAccepts(object, list.isArray()))
                        return core::textRefusal(reply, object);
                    return core::readRecords<TypeCotisation>(
                        reply, list.toArray(), QStringLiteral("un type de cotisation n'est pas un objet"));
                }));
        },
        duesJsonHeaders(true));
}

// Deletes a due type by id. `done` gets a verdict with the backend's message, or the failure.
void deleteTypeCotisation(qint64 id, QObject* context, Done<Verdict> done)
{
    duesBackend().postJson(
        QStringLiteral("YULMARO/supprimer_type_cotisationYULMARO.php"),
        core::JsonObjectWriter().add(QStringLiteral("ID_TYPE_COTISATION"), id).toJson(), context,
        [done = std::move(done)](const core::Reply& reply) {
            // Only status 200 speaks for a deletion, whereas an addition may also be answered with
            // 201.
            done(readTypeVerdict(reply, core::StatusCheck::Before, {200}));
        },
        duesJsonHeaders());
}

void addTypeCotisation(const QString& libelle, core::format::Money montant, const QString& church,
                       qint64 annee, QObject* context, Done<Verdict> done)
{
    // The amount goes out in whole units, so 1500.00 is sent as 1500. This matches
    // TypeCotisation::fromJson, which accepts only an integer for `montant`.
    duesBackend().postJson(
        QStringLiteral("YULMARO/ajouter_type_cotisationYULMARO.php"),
        core::JsonObjectWriter()
            .add(QStringLiteral("libelle"), libelle)
            .add(QStringLiteral("montant"), montant.roundedUnits())
            .add(QStringLiteral("eglise_locale"), church)
            .add(QStringLiteral("annee"), annee)
            .toJson(),
        context,
        [done = std::move(done)](const core::Reply& reply) {
            // A type is recorded when the backend says so: 201, or 200, with `success` true.
            done(readTypeVerdict(reply, core::StatusCheck::Never, {201, 200}));
        },
        duesJsonHeaders());
}

// Fetches the totals of a church for one year, or for one month of it. BilanGeneralScreen shows
// the resulting message unchanged, so it has to be complete when `done` runs.
void bilanParPeriode(const QString& church, int annee, const std::optional<QString>& mois, QObject* context,
                     Done<Bilan> done)
{
    QList<QPair<QString, QString>> query{{QStringLiteral("eglise_locale"), church},
                                         {QStringLiteral("annee"), QString::number(annee)}};
    // As in getCotisations, an absent or empty month leaves the key out and asks for the whole
    // year.
    if (mois && !mois->isEmpty())
        query.append({QStringLiteral("mois"), *mois});
    const QUrl url = duesBackend().urlWithEncodedQuery(
        QStringLiteral("YULMARO/bilan_par_periode_yulmaro.php"), duesQuery(query));
    duesBackend().get(url, context, [done = std::move(done)](const core::Reply& reply) {
        if (reply.answered())
            core::diag(QStringLiteral("Réponse Bilan par Période (Code: ") + QString::number(*reply.status) +
                           QStringLiteral("): "),
                       reply.body);
        core::Outcome<Bilan> bilan = readBilan(reply);
        // The lead-in is added once here for every failure of readBilan, for example "Erreur de
        // chargement du bilan: Exception: Échec de la récupération du bilan par période."
        if (!bilan) {
            core::Problem problem = bilan.problem();
            problem.description = QStringLiteral("Erreur de chargement du bilan: ") + problem.description;
            bilan = problem;
        }
        done(bilan);
    });
    core::diag(QStringLiteral("Requête Bilan par Période à : ") + url.toString(QUrl::FullyEncoded));
}

// Adds nothing, because duesWorded and bilanParPeriode have already put their lead-in into the
// description. Adding one here would show it twice.
QString failureMessage(const core::Problem& problem)
{
    return problem.description;
}

// The form used in the diagnostic lines. duesWorded calls it while the description is still the
// bare reason.
QString failureText(const core::Problem& problem)
{
    return QStringLiteral("Exception: ") + failureMessage(problem);
}

} // namespace youth::cotisations

namespace youth {

// Stores the church and the year, which CotisationType only checks, and takes the amount as an
// integer: 1500 passes, 1500.5 fails the row. The helpers come from the unnamed namespace inside
// youth::cotisations, so this function has to stay in the same source file as they do.
TypeCotisation TypeCotisation::fromJson(const QJsonObject& object)
{
    TypeCotisation type;
    type.idTypeCotisation = cotisations::duesStrictInteger(object, QStringLiteral("ID_TYPE_COTISATION"));
    type.libelle = cotisations::duesString(object, QStringLiteral("libelle"));
    type.montant = cotisations::duesStrictInteger(object, QStringLiteral("montant"));
    type.egliseLocale = cotisations::duesString(object, QStringLiteral("eglise_locale"));
    type.annee = cotisations::duesStrictInteger(object, QStringLiteral("annee"));
    return type;
}

} // namespace youth
