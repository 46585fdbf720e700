#include "youth/CotisationsApi.h"

#include "core/AppContext.h"
#include "core/backend/BackendClient.h"
#include "core/backend/Diagnostics.h"
#include "core/backend/Encoding.h"
#include "core/backend/Errors.h"
#include "core/backend/Json.h"
#include "core/format/DateText.h"
#include "core/format/IsoDateTime.h"

#include <QJsonArray>
#include <QStringList>

namespace youth::cotisations {

namespace {

core::BackendClient& duesBackend()
{
    return *core::app().backend;
}

[[noreturn]] void duesRowFault(const QString& key)
{
    throw core::DecodeError(QStringLiteral("champ « %1 » invalide").arg(key));
}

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
    const QJsonValue value = object.value(key);
    const std::optional<qint64> number = value.isDouble() ? core::intFromTextForm(value) : std::nullopt;
    if (!number)
        duesRowFault(key);
    return *number;
}

// A JSON integer or a text of decimal digits.
qint64 duesIntegerFromText(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    const std::optional<qint64> number =
        value.isDouble() || value.isString() ? core::intFromTextForm(value) : std::nullopt;
    if (!number)
        duesRowFault(key);
    return *number;
}

QString duesMessage(const QJsonObject& object, const QString& fallback)
{
    const QJsonValue message = object.value(QStringLiteral("message"));
    return message.isString() ? message.toString() : fallback;
}

template <typename T> Result<T> duesFailure(const QString& message)
{
    Result<T> result;
    result.message = message;
    return result;
}

template <typename T> Result<T> duesValue(T value)
{
    Result<T> result;
    result.value = std::move(value);
    return result;
}

// The reply read as one JSON object: a transport failure, a body that is not JSON, another JSON
// value, or a 200 whose `success` is false gives the failure's message.
Result<QJsonObject> duesHandleResponse(const core::Reply& reply)
{
    if (!reply.answered())
        return duesFailure<QJsonObject>(reply.errorText);
    QJsonValue value;
    try {
        value = core::parseJson(reply.body);
    } catch (const core::FormatError&) {
        return duesFailure<QJsonObject>(QStringLiteral("Réponse de l'API invalide (non JSON) - Statut: ") +
                                        QString::number(*reply.status) + QStringLiteral(", Corps: ") +
                                        reply.text());
    }
    if (!value.isObject()) {
        try {
            core::parseJsonObject(reply.body);
        } catch (const core::Error& error) {
            return duesFailure<QJsonObject>(error.detail());
        }
    }
    const QJsonObject object = value.toObject();
    const QJsonValue success = object.value(QStringLiteral("success"));
    if (*reply.status == 200 && success.isBool() && !success.toBool())
        return duesFailure<QJsonObject>(
            duesMessage(object, QStringLiteral("Opération échouée (succès faux dans la réponse API).")));
    return duesValue(object);
}

// A reply that does not say the operation was done: its message, or what was wrong with it.
QString duesNotDone(const core::Reply& reply, const QJsonObject& object)
{
    if (*reply.status == 200)
        return duesMessage(object, QStringLiteral("Opération échouée (succès faux dans la réponse API)."));
    return duesMessage(object, QStringLiteral("Réponse de l'API invalide - Statut: ") +
                                   QString::number(*reply.status) + QStringLiteral(", Corps: ") +
                                   reply.text());
}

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

core::RequestOptions duesJsonHeaders()
{
    core::RequestOptions options;
    options.headers = {{"Content-Type", "application/json"}};
    return options;
}

struct DuesListCall {
    QString name;     // "getJeunes", for the diagnostic lines
    QString urlLine;  // "URL de la requête jeunes: " (empty: "Requête à : ")
    bool framed;      // the "--- DEBUT/FIN REQUETE <name> ---" lines
    QString payload;  // the list key of the reply
    QString fallback; // the message when the reply gives none
    QString prefix;   // before every failure's message
};

template <typename T>
void duesList(const DuesListCall& call, const QUrl& url, QObject* context, Done<QList<T>> done)
{
    if (call.framed)
        core::diag(QStringLiteral("--- DEBUT REQUETE ") + call.name + QStringLiteral(" ---"));
    core::diag((call.urlLine.isEmpty() ? QStringLiteral("Requête à : ") : call.urlLine) +
               url.toString(QUrl::FullyEncoded));
    duesBackend().get(url, context, [call, done = std::move(done)](const core::Reply& reply) {
        if (reply.answered())
            core::diag(QStringLiteral("Réponse ") + call.name + QStringLiteral(" (Code: ") +
                           QString::number(*reply.status) + QStringLiteral("): "),
                       reply.body);
        const Result<QList<T>> result = [&]() -> Result<QList<T>> {
            const Result<QJsonObject> object = duesHandleResponse(reply);
            if (!object.ok())
                return duesFailure<QList<T>>(object.message);
            const QJsonValue list = object.value->value(call.payload);
            if (!core::isJsonTrue(object.value->value(QStringLiteral("success"))) || list.isNull() ||
                list.isUndefined())
                return duesFailure<QList<T>>(duesMessage(*object.value, call.fallback));
            if (!list.isArray())
                return duesFailure<QList<T>>(QStringLiteral("« ") + call.payload +
                                             QStringLiteral(" » n'est pas une liste"));
            QList<T> records;
            try {
                for (const QJsonValue& element : list.toArray()) {
                    if (!element.isObject())
                        return duesFailure<QList<T>>(QStringLiteral("un élément de « ") + call.payload +
                                                     QStringLiteral(" » n'est pas un objet"));
                    records.append(T::fromJson(element.toObject()));
                }
            } catch (const core::Error& error) {
                return duesFailure<QList<T>>(error.detail());
            }
            return duesValue(records);
        }();
        Result<QList<T>> answer = result;
        if (!result.ok()) {
            core::diag(QStringLiteral("Erreur réseau ") + call.name + QStringLiteral(": ") +
                       result.errorText());
            answer.message = call.prefix + result.message;
        }
        if (call.framed)
            core::diag(QStringLiteral("--- FIN REQUETE ") + call.name + QStringLiteral(" ---"));
        done(answer);
    });
}

// A POST of the dues entry: the reply object when `accept` finds it done, else the failure.
template <typename T>
void duesPost(const QString& name, const QString& path, const QByteArray& body, const QString& prefix,
              std::function<Result<T>(const core::Reply&, const QJsonObject&)> accept, QObject* context,
              Done<T> done)
{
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
            const Result<QJsonObject> object = duesHandleResponse(reply);
            Result<T> result = object.ok() ? accept(reply, *object.value) : duesFailure<T>(object.message);
            if (!result.ok()) {
                core::diag(QStringLiteral("Erreur réseau ") + name + QStringLiteral(": ") +
                           result.errorText());
                result.message = prefix + result.message;
            }
            done(result);
        },
        duesJsonHeaders());
}

} // namespace

Jeune Jeune::fromJson(const QJsonObject& object)
{
    Jeune jeune;
    jeune.id = duesStrictInteger(object, QStringLiteral("ID_JEUNE"));
    jeune.nom = duesString(object, QStringLiteral("nom"));
    jeune.prenom = duesString(object, QStringLiteral("prenom"));
    const QJsonValue telephone = object.value(QStringLiteral("telephone"));
    if (!telephone.isString() && !telephone.isNull() && !telephone.isUndefined())
        duesRowFault(QStringLiteral("telephone"));
    duesString(object, QStringLiteral("eglise_locale"));
    return jeune;
}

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
    const QJsonValue montant = object.value(QStringLiteral("montant"));
    const std::optional<core::format::Money> amount =
        montant.isDouble() ? core::format::amountByValue(montant) : std::nullopt;
    if (!amount)
        duesRowFault(QStringLiteral("montant"));
    type.montant = *amount;
    duesString(object, QStringLiteral("eglise_locale"));
    duesStrictInteger(object, QStringLiteral("annee"));
    return type;
}

Cotisation Cotisation::fromJson(const QJsonObject& object)
{
    Cotisation due;
    due.id = duesIntegerFromText(object, QStringLiteral("ID"));
    duesIntegerFromText(object, QStringLiteral("ID_JEUNE"));
    due.typeCotisation = duesString(object, QStringLiteral("TYPE_COTISATION"));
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
    const std::optional<QDateTime> moment =
        paid.size() == 10 || (paid.size() > 10 && (paid.at(10) == u' ' || paid.at(10) == u'T'))
            ? core::format::parseIsoDateTime(paid)
            : std::nullopt;
    if (!moment)
        duesRowFault(QStringLiteral("DATE_PAIEMENT"));
    due.datePaiement = *moment;
    return due;
}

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
    if (mois && !mois->isEmpty())
        query.append({QStringLiteral("mois"), *mois});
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

void deleteCotisation(qint64 id, QObject* context, Done<Nothing> done)
{
    const QUrl url = duesBackend().urlWithEncodedQuery(QStringLiteral("YULMARO/supprimer_cotisation.php"),
                                                       "id_cotisation=" + QByteArray::number(id));
    core::diag(QStringLiteral("Requête de suppression à : ") + url.toString(QUrl::FullyEncoded));
    duesBackend().getWrite(url, context, [done = std::move(done)](const core::Reply& reply) {
        if (reply.answered())
            core::diag(QStringLiteral("Réponse deleteCotisation (Code: ") + QString::number(*reply.status) +
                           QStringLiteral("): "),
                       reply.body);
        const Result<QJsonObject> object = duesHandleResponse(reply);
        Result<Nothing> result;
        if (!object.ok())
            result.message = object.message;
        else if (*reply.status == 200 && core::isJsonTrue(object.value->value(QStringLiteral("success"))))
            result.value = Nothing{};
        else
            result.message =
                duesMessage(*object.value, QStringLiteral("Échec de la suppression de la cotisation."));
        if (!result.ok()) {
            core::diag(QStringLiteral("Erreur réseau deleteCotisation: ") + result.errorText());
            result.message =
                QStringLiteral("Erreur réseau/inattendue lors de la suppression de la cotisation: ") +
                result.message;
        }
        done(result);
    });
}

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

void addCotisation(const NewCotisation& due, QObject* context, Done<QJsonObject> done)
{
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
    duesPost<QJsonObject>(
        QStringLiteral("addCotisation"), QStringLiteral("YULMARO/ajouter_cotisation_yulmaro.php"), body,
        QStringLiteral("Erreur lors de l'enregistrement: "),
        [](const core::Reply& reply, const QJsonObject& object) {
            // Recorded only when the backend says so.
            if (*reply.status == 200 && core::isJsonTrue(object.value(QStringLiteral("success"))))
                return duesValue(object);
            return duesFailure<QJsonObject>(duesNotDone(reply, object));
        },
        context, std::move(done));
}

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
        [](const core::Reply& reply, const QJsonObject& object) {
            // Only a clear answer lets the addition go on: a due is never recorded twice on a guess.
            const QJsonValue exists = object.value(QStringLiteral("exists"));
            if (*reply.status != 200 || !core::isJsonTrue(object.value(QStringLiteral("success"))))
                return duesFailure<Existence>(duesNotDone(reply, object));
            if (!exists.isBool())
                return duesFailure<Existence>(
                    QStringLiteral("Réponse de l'API invalide - Statut: 200, Corps: ") + reply.text());
            const QJsonValue message = object.value(QStringLiteral("message"));
            Existence existence;
            existence.exists = exists.toBool();
            if (message.isString())
                existence.message = message.toString();
            return duesValue(existence);
        },
        context, std::move(done));
}

void listTypesCotisation(const QString& church, const std::optional<int>& annee, QObject* context,
                         RawDone done)
{
    core::JsonObjectWriter body;
    body.add(QStringLiteral("eglise_locale"), church);
    if (annee)
        body.add(QStringLiteral("annee"), *annee);
    duesBackend().postJson(QStringLiteral("YULMARO/lister_types_cotisationYULMARO.php"), body.toJson(),
                           context, std::move(done), duesJsonHeaders());
}

void deleteTypeCotisation(qint64 id, QObject* context, RawDone done)
{
    duesBackend().postJson(QStringLiteral("YULMARO/supprimer_type_cotisationYULMARO.php"),
                           core::JsonObjectWriter().add(QStringLiteral("ID_TYPE_COTISATION"), id).toJson(),
                           context, std::move(done), duesJsonHeaders());
}

void addTypeCotisation(const QString& libelle, qint64 montant, const QString& church, qint64 annee,
                       QObject* context, RawDone done)
{
    duesBackend().postJson(QStringLiteral("YULMARO/ajouter_type_cotisationYULMARO.php"),
                           core::JsonObjectWriter()
                               .add(QStringLiteral("libelle"), libelle)
                               .add(QStringLiteral("montant"), montant)
                               .add(QStringLiteral("eglise_locale"), church)
                               .add(QStringLiteral("annee"), annee)
                               .toJson(),
                           context, std::move(done), duesJsonHeaders());
}

void bilanParPeriode(const QString& church, int annee, const std::optional<QString>& mois, QObject* context,
                     RawDone done, QUrl* url)
{
    QList<QPair<QString, QString>> query{{QStringLiteral("eglise_locale"), church},
                                         {QStringLiteral("annee"), QString::number(annee)}};
    if (mois && !mois->isEmpty())
        query.append({QStringLiteral("mois"), *mois});
    const QUrl address = duesBackend().urlWithEncodedQuery(
        QStringLiteral("YULMARO/bilan_par_periode_yulmaro.php"), duesQuery(query));
    if (url)
        *url = address;
    duesBackend().get(address, context, std::move(done));
}

} // namespace youth::cotisations
