/*
 * Turns the typed entries and filters of the member, visitor and cell pages into backend requests,
 * and each reply into a typed outcome. Every call gathers its fields, query or JSON body, sends it
 * through the backend of the application context, and leaves a callback that has the core readers
 * judge the reply before `done` gets a value or a problem. The calls share no changing state: a
 * callback owns what it captured, since the reply may come after the call has returned. Members,
 * visitors and cells differ in transport and in how strictly a reply is read, so a reader chosen
 * for one endpoint does not suit another by default.
 */
#include "members/MembersApi.h"

#include "members/FidelesApi.h"

#include "core/AppContext.h"
#include "core/backend/Diagnostics.h"
#include "core/backend/Json.h"
#include "core/backend/ReplyReader.h"
#include "core/format/DateText.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace members::api {

namespace {

// Begins the diagnostic lines of listCellules and deleteCellule; saveCellule writes its lines
// without it.
const QString kDebug = QStringLiteral("--- DÉBOGAGE API --- ");

// `readOnly`: the call only reads (the list), so a failure of it changed nothing.
core::RequestOptions noCacheHeaders(bool readOnly = false)
{
    // Keeps any cache between here and the backend from answering with an old list.
    core::RequestOptions options;
    // listVisiteurs passes true. deleteVisiteur keeps the default, because a delete whose answer
    // was lost may still have been carried out.
    options.readOnly = readOnly;
    options.headers = {
        {"Cache-Control", "no-cache, no-store, must-revalidate"}, {"Pragma", "no-cache"}, {"Expires", "0"}};
    return options;
}

} // namespace

// --- members ---

void listFideles(const QString& nomEglise, const QString& typeAdmin, QObject* context,
                 Done<QList<FideleData>> done)
{
    // The context's backend has to be set before any call here, as the pointer is used at once.
    core::BackendClient* backend = core::app().backend;
    // Both values travel in the query string, so they also show in the diagnostic line below,
    // percent-encoded.
    const QUrl url =
        backend->url(QStringLiteral("listeFideles.php"),
                     {{QStringLiteral("nom_eglise"), nomEglise}, {QStringLiteral("typeAdmin"), typeAdmin}});
    core::diag(QStringLiteral("Appel API Fidèles: ") + url.toString(QUrl::FullyEncoded));
    backend->get(url, context, [done = std::move(done)](const core::Reply& reply) {
        if (reply.status)
            core::diag(QStringLiteral("Statut de la réponse API Fidèles: ") + core::statusText(reply));
        // The list is read by decodeFidelesBody, not as an envelope: only transport and status here.
        const core::Outcome<QByteArray> body = core::readBody(reply);
        // Leaving here keeps `done` to a single call and keeps body.value() from being read on an
        // outcome that holds a problem.
        if (!body) {
            done(body.problem());
            return;
        }
        core::diag(QStringLiteral("Corps de la réponse API Fidèles: "), reply.body);
        // Tested before decoding, so that an answer refusing the read reaches the page as that
        // refusal rather than as a member list of the wrong shape.
        if (std::optional<core::Problem> refused = core::refusedRead(reply)) {
            done(*refused);
            return;
        }
        // decodeFidelesBody reports failure by throwing. The two exception types stay apart for
        // the page: FormatError becomes a problem about text that is not JSON, DecodeError one
        // about JSON that lacks the expected shape.
        try {
            done(decodeFidelesBody(body.value()));
        } catch (const core::FormatError& error) {
            done(core::notJsonProblem(reply, error.description()));
        } catch (const core::DecodeError& error) {
            done(core::shapeProblem(reply, error.description()));
        }
    });
}

// Unlike deleteVisiteur, this hands the whole envelope object to `done`, so the caller can read
// more from it than the bare success. The id goes out as a JSON string, not as a number.
void deleteFidele(const QString& id, QObject* context, Done<QJsonObject> done)
{
    const QByteArray body = core::JsonObjectWriter().add(QStringLiteral("id_fidele"), id).toJson();
    core::RequestOptions options;
    options.headers.append({QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")});
    core::app().backend->postJson(
        QStringLiteral("supprimeFidele.php"), body, context,
        [id, done = std::move(done)](const core::Reply& reply) {
            // The outcome is passed on unchanged whether it succeeded or not; the id is captured
            // only for the success line.
            const core::Outcome<QJsonObject> outcome = core::readEnvelope(reply);
            if (outcome)
                core::diag(QStringLiteral("Fidèle supprimé avec succès: ") + id);
            done(outcome);
        },
        options);
}

namespace {

// `verdictMissing` names what the reply failed to say: the two forms word it differently.
void postFideleForm(const QString& path, const QString& verdictMissing, const core::Fields& fields,
                    const QList<core::FilePart>& files, const core::RequestOptions& options, QObject* context,
                    Done<std::optional<QString>> done)
{
    // Common path of saveFidele and modifyFidele. The callback copies `verdictMissing` because the
    // caller's string is a temporary that may be gone when the reply arrives.
    core::app().backend->postMultipart(
        path, fields, files, context,
        [verdictMissing, done = std::move(done)](const core::Reply& reply) {
            // The inner lambda can capture by reference: its result is the argument of `done`, so
            // it has finished before this callback returns.
            done(core::readObject(reply).then(
                [&](const QJsonObject& object) -> core::Outcome<std::optional<QString>> {
                    const QJsonValue success = object.value(QStringLiteral("success"));
                    const QJsonValue message = object.value(QStringLiteral("message"));
                    // The missing verdict is looked for first. An answer such as {"success": 1}
                    // stops here with the form's own wording, unless core::saysRefused reads a
                    // refusal in it, in which case it goes on to the tests below.
                    if (!success.isBool() && !core::saysRefused(object)) {
                        core::Problem problem = core::shapeProblem(reply, verdictMissing);
                        // The object is kept in the problem so that the page can still consult
                        // what the backend answered.
                        problem.answer = object;
                        return problem;
                    }
                    // Acceptance is settled before the type of `message` is looked at, so an odd
                    // message never turns a successful save into a failure.
                    if (core::envelopeAccepts(object))
                        return core::acceptedMessage(object);
                    // A refusal in words (its message, else its error) is told in them, and one that
                    // says nothing is still a refusal; a message of another type with nothing else to
                    // say breaks the forms' contract.
                    const core::Problem refused = core::refusal(reply, object);
                    // True for a number, an array or an object. Once an answer is not accepted,
                    // {"success": false} has an undefined message and stays a plain refusal, while
                    // {"success": false, "message": 12} becomes a Shape problem if
                    // core::refusalMessage finds no words elsewhere.
                    const bool messageUnreadable = !(message.isUndefined() || message.isNull() ||
                                                     message.isString() || message.isBool());
                    if (messageUnreadable && !core::refusalMessage(refused)) {
                        core::Problem problem =
                            core::shapeProblem(reply, QStringLiteral("la réponse n'a pas de message."));
                        problem.answer = object;
                        return problem;
                    }
                    return refused;
                }));
        },
        options);
}

} // namespace

namespace {

// The single mapping from an entry to the backend's field names, so both forms send the same nine.
// Empty values are sent too, not left out.
core::Fields fideleFields(const FideleEntry& entry)
{
    return {
        {QStringLiteral("nom"), entry.nom},
        {QStringLiteral("prenom"), entry.prenom},
        {QStringLiteral("profession"), entry.profession},
        {QStringLiteral("eglise_locale"), entry.egliseLocale},
        {QStringLiteral("telephone"), entry.telephone},
        {QStringLiteral("domicile"), entry.domicile},
        {QStringLiteral("responsabilite"), entry.responsabilite},
        {QStringLiteral("baptise"), entry.baptise},
        {QStringLiteral("civilite"), entry.civilite},
    };
}

} // namespace

// The caller's request options are passed through here, whereas modifyFidele always sends with
// default ones.
void saveFidele(const FideleEntry& entry, const QList<core::FilePart>& files,
                const core::RequestOptions& options, QObject* context, Done<std::optional<QString>> done)
{
    postFideleForm(QStringLiteral("enregistrerFidele.php"),
                   QStringLiteral("la réponse ne dit pas si l'enregistrement a réussi."), fideleFields(entry),
                   files, options, context, std::move(done));
}

void modifyFidele(const QString& id, const FideleEntry& entry, const QList<core::FilePart>& files,
                  QObject* context, Done<std::optional<QString>> done)
{
    // The update is the new-member form plus its id: ten fields, with id_fidele first.
    core::Fields fields = fideleFields(entry);
    fields.prepend({QStringLiteral("id_fidele"), id});
    postFideleForm(QStringLiteral("modifierFidele.php"),
                   QStringLiteral("la réponse ne dit pas si la modification a réussi."), fields, files, {},
                   context, std::move(done));
}

// --- visitors ---

void listVisiteurs(const VisiteurFilter& filter, QObject* context, Done<QList<Visiteur>> done)
{
    // The church is always sent, while the other criteria are added only when given. A filter with
    // an empty name and only a start day sends eglise_locale, date_debut and timestamp.
    core::Fields fields{{QStringLiteral("eglise_locale"), filter.egliseLocale}};
    if (filter.nom && !filter.nom->isEmpty())
        fields.append({QStringLiteral("nom"), *filter.nom});
    // Each bound is tested by itself, so a period may be sent with one end only.
    if (filter.dateDebut)
        fields.append({QStringLiteral("date_debut"), core::format::wireDate(*filter.dateDebut)});
    if (filter.dateFin)
        fields.append({QStringLiteral("date_fin"), core::format::wireDate(*filter.dateFin)});
    // A new value each time: no cache on the way can answer with an old list.
    fields.append({QStringLiteral("timestamp"), QString::number(QDateTime::currentMSecsSinceEpoch())});
    // The list is asked for with a POST, so the method does not show that it only reads; the flag
    // given to noCacheHeaders below says so.
    core::app().backend->postForm(
        QStringLiteral("liste_visiteurs.php"), fields, context,
        [done = std::move(done)](const core::Reply& reply) {
            if (reply.status)
                core::diag(QStringLiteral("Statut de la réponse HTTP: ") + core::statusText(reply));
            if (reply.answered())
                core::diag(QStringLiteral("Réponse brute du serveur: "), reply.body);
            // Records are read only after the envelope has yielded its list. The text given to
            // readRecords describes an item that is not a JSON object.
            done(core::readEnvelopeList(reply).then([&](const QJsonArray& list) {
                return core::readRecords<Visiteur>(reply, list,
                                                   QStringLiteral("un visiteur n'est pas un objet JSON"));
            }));
        },
        noCacheHeaders(true));
}

void deleteVisiteur(qint64 id, QObject* context, Done<core::Accepted> done)
{
    // Form fields are text, so the numeric id is written in decimal.
    const core::Fields fields{{QStringLiteral("id_visiteur"), QString::number(id)}};
    core::app().backend->postForm(
        QStringLiteral("supprimer_visiteur.php"), fields, context,
        [done = std::move(done)](const core::Reply& reply) {
            if (reply.status)
                core::diag(QStringLiteral("Statut de la réponse de suppression: ") + core::statusText(reply));
            if (reply.answered())
                core::diag(QStringLiteral("Réponse de suppression: "), reply.body);
            // Narrows the envelope's outcome to core::Accepted: the reply object itself is not
            // handed on, unlike in deleteFidele.
            done(core::accepted(core::readEnvelope(reply)));
        },
        noCacheHeaders());
}

void saveVisiteur(const VisiteurEntry& entry, QObject* context, Done<core::Accepted> done)
{
    // All eight fields are sent even when empty, in contrast to the optional criteria of
    // listVisiteurs.
    const core::Fields fields{
        {QStringLiteral("nom_prenom"), entry.nomPrenom},
        {QStringLiteral("provenance"), entry.provenance},
        {QStringLiteral("contact"), entry.contact},
        {QStringLiteral("lieu_habitation"), entry.lieuHabitation},
        {QStringLiteral("sexe"), entry.sexe},
        {QStringLiteral("chretien"), entry.chretien},
        {QStringLiteral("eglise_locale"), entry.egliseLocale},
        {QStringLiteral("date_visite"), core::format::wireDate(entry.dateVisite)},
    };
    core::app().backend->postForm(QStringLiteral("enregistrer_visiteur.php"), fields, context,
                                  [done = std::move(done)](const core::Reply& reply) {
                                      done(core::accepted(core::readEnvelope(reply)));
                                  });
}

// --- cells ---

core::RequestOptions cellHeaders()
{
    // Shared by the list and the delete of cells. saveCellule builds its own options, with a
    // Content-Type that names no charset and no Accept header.
    core::RequestOptions options;
    options.headers = {{"Content-Type", "application/json; charset=UTF-8"}, {"Accept", "application/json"}};
    return options;
}

void listCellules(const QString& egliseLocale, QObject* context, Done<QList<Cellule>> done)
{
    core::BackendClient* backend = core::app().backend;
    const QUrl url = backend->url(QStringLiteral("lister_cellules.php"),
                                  {{QStringLiteral("eglise_locale"), egliseLocale}});
    core::diag(kDebug + QStringLiteral("Requête GET Cellules: ") + url.toString(QUrl::FullyEncoded));
    backend->get(
        url, context,
        [done = std::move(done)](const core::Reply& reply) {
            if (reply.answered()) {
                core::diag(kDebug + QStringLiteral("Réponse GET Cellules Statut: ") +
                           core::statusText(reply));
                core::diag(kDebug + QStringLiteral("Réponse GET Cellules Corps: "), reply.body);
            }
            // A success without a list is a refusal here, worded with the backend's message.
            done(
                core::readObject(reply).then([&](const QJsonObject& object) -> core::Outcome<QList<Cellule>> {
                    // An empty array still counts as a list and gives a church without cells; a
                    // `data` that is absent, null or an object does not.
                    const QJsonValue data = object.value(QStringLiteral("data"));
                    const core::Outcome<QJsonObject> accepted =
                        core::envelopeAcceptance(reply, object, data.isArray());
                    if (!accepted)
                        return accepted.problem();
                    // toArray() gives an empty array for any other type, which would look like a
                    // church without cells. The isArray() result passed to envelopeAcceptance
                    // above rules that out, so keep this read after it.
                    return core::readRecords<Cellule>(reply, data.toArray(),
                                                      QStringLiteral("une cellule n'est pas un objet JSON"));
                }));
        },
        cellHeaders());
}

void deleteCellule(const QString& id, const QString& egliseLocale, QObject* context,
                   Done<core::Accepted> done)
{
    core::BackendClient* backend = core::app().backend;
    const QByteArray body = core::JsonObjectWriter()
                                .add(QStringLiteral("id_cellule"), id)
                                .add(QStringLiteral("eglise_locale"), egliseLocale)
                                .toJson();
    // The full URL is built for the diagnostic line only; postJson is given the bare path.
    core::diag(kDebug + QStringLiteral("Requête POST Suppression Cellule vers: ") +
               backend->url(QStringLiteral("supprimer_cellule.php")).toString(QUrl::FullyEncoded));
    core::diag(kDebug + QStringLiteral("Données envoyées (Suppression): ") + QString::fromUtf8(body));
    backend->postJson(
        QStringLiteral("supprimer_cellule.php"), body, context,
        [done = std::move(done)](const core::Reply& reply) {
            if (reply.answered()) {
                core::diag(kDebug + QStringLiteral("Réponse POST Suppression Cellule Statut: ") +
                           core::statusText(reply));
                core::diag(kDebug + QStringLiteral("Réponse POST Suppression Cellule Corps: "), reply.body);
            }
            // With StatusCheck::After the reply object is read before the status is judged, so a
            // problem about a non-200 answer still carries what the backend said.
            done(core::accepted(core::readEnvelope(reply, core::StatusCheck::After)));
        },
        cellHeaders());
}

void saveCellule(const CelluleEntry& entry, QObject* context, Done<std::optional<QString>> done)
{
    // All six texts are written, empty ones included, so the backend receives the same keys for
    // every new cell.
    const QByteArray body = core::JsonObjectWriter()
                                .add(QStringLiteral("nom_cellule"), entry.nomCellule)
                                .add(QStringLiteral("responsable"), entry.responsable)
                                .add(QStringLiteral("quartier"), entry.quartier)
                                .add(QStringLiteral("jour"), entry.jour)
                                .add(QStringLiteral("horaire"), entry.horaire)
                                .add(QStringLiteral("eglise_locale"), entry.egliseLocale)
                                .toJson();
    core::BackendClient* backend = core::app().backend;
    core::diag(QStringLiteral("URL de l'API utilisée pour POST: ") +
               backend->url(QStringLiteral("enregistrer_cellule.php")).toString(QUrl::FullyEncoded));
    core::diag(QStringLiteral("Données envoyées: ") + QString::fromUtf8(body));
    core::RequestOptions options;
    options.headers = {{"Content-Type", "application/json"}};
    backend->postJson(
        QStringLiteral("enregistrer_cellule.php"), body, context,
        [done = std::move(done)](const core::Reply& reply) {
            if (reply.answered()) {
                core::diag(QStringLiteral("HTTP Status Code: ") + core::statusText(reply));
                core::diag(QStringLiteral("HTTP Response Body: "), reply.body);
            }
            done(core::readEnvelope(reply, core::StatusCheck::After)
                     .then([](const QJsonObject& answer) -> core::Outcome<std::optional<QString>> {
                         // Only a text that is not empty is passed on. Both {"message": ""} and
                         // {"message": 5} in an accepted envelope end in the empty optional below.
                         const QJsonValue message = answer.value(QStringLiteral("message"));
                         if (message.isString() && !message.toString().isEmpty())
                             return std::optional<QString>(message.toString());
                         // An empty optional is still a success: it tells the page that the cell
                         // was saved without any wording from the backend. Failures arrive as a
                         // problem instead.
                         return std::optional<QString>();
                     }));
        },
        options);
}

} // namespace members::api
