/*
 * Sends the requests to the scripts below YULMARO/ and turns each reply into an Outcome, either a
 * value or the problem that kept it away. A request function builds its address or body, then
 * gives the backend client a callback; when the reply arrives, the callback passes it through the
 * matching reader and hands the result to `done`. The readers work on the reply alone and share no
 * state, so they can be called without a request. The group scripts go through one acceptance
 * check and the youth saves and deletes through another, while the statistics and the register
 * each make their own.
 */
#include "youth/YouthApi.h"

#include "core/AppContext.h"
#include "core/backend/Diagnostics.h"
#include "core/backend/Encoding.h"
#include "core/backend/Json.h"
#include "core/backend/ReplyReader.h"

#include <QJsonArray>

namespace youth::api {

namespace {

// The client belongs to the application context and is dereferenced without a test, so it must be
// set before an address is built or a request is sent from here.
core::BackendClient& backend()
{
    return *core::app().backend;
}

// The query handed to the client is already encoded: only the church passes through the encoder,
// while the key is joined as it stands and must therefore be a plain name without reserved
// characters.
QUrl churchUrl(const QString& path, const QString& key, const QString& church)
{
    return backend().urlWithEncodedQuery(path, key.toUtf8() + '=' + core::uriComponentEncode(church));
}

// The answer object of the group scripts: accepted (core::accepts) with `success` JSON true as their
// own flag.
core::Outcome<QJsonObject> readGroupAnswer(const core::Reply& reply)
{
    // The lambda holds `reply` by reference, which works because `then` has to run it before the
    // outcome can be returned.
    return core::readObject(reply).then([&](const QJsonObject& answer) -> core::Outcome<QJsonObject> {
        // A refusal becomes a problem at this point, so the group readers chained after this one
        // see accepted answers only.
        if (!core::envelopeAccepts(answer))
            return core::textRefusal(reply, answer);
        return answer;
    });
}

// The objects of a group script's list `listName`, each read by T::fromJson; `oneItem` names one
// entry in the description of an entry that is not an object.
template <typename T>
core::Outcome<QList<T>> readGroupList(const core::Reply& reply, const QJsonValue& list,
                                      const QString& listName, const QString& oneItem)
{
    // A missing key arrives as an undefined value, which is not an array either, so an answer
    // without `groups` ends as "groups n'est pas une liste". A reader that tolerates the absence
    // must test for it before calling, as readListedGroups does.
    if (!list.isArray())
        return core::shapeProblem(reply, listName + QStringLiteral(" n'est pas une liste"));
    return core::readRecords<T>(reply, list.toArray(), oneItem + QStringLiteral(" n'est pas un objet"));
}

// The answer of a youth save or delete: `success` a boolean (else a Shape problem described
// `notBoolean`) unless the answer refuses anyway; done when it accepts the call (core::accepts, with
// `success` true as the script's own flag), with its message as core::acceptedMessage reads it.
core::Outcome<Saved> readJeuneAnswer(const core::Reply& reply, const QString& notBoolean)
{
    return core::readObject(reply).then([&](const QJsonObject& answer) -> core::Outcome<Saved> {
        const QJsonValue success = answer.value(QStringLiteral("success"));
        // An answer that refuses in some other way is let through here although its `success` is
        // not a boolean, so that the next test reports it as a refusal with its own words instead
        // of as a badly shaped answer.
        if (!success.isBool() && !core::saysRefused(answer))
            return core::shapeProblem(reply, notBoolean);
        if (!core::envelopeAccepts(answer))
            return core::textRefusal(reply, answer);
        // An accepted answer without a message is an empty Saved inside a successful outcome.
        // Callers must therefore test the outcome, not the message, to know whether the save was
        // done.
        return core::acceptedMessage(answer);
    });
}

// The status and the raw body of an answer, as the group pages print them.
void printGroupAnswer(const QString& script, const core::Reply& reply)
{
    // The status is an optional, and this test is what allows it to be dereferenced below. A
    // request that got no answer prints nothing.
    if (!reply.answered())
        return;
    core::diag(QStringLiteral("Statut de la réponse de ") + script + QStringLiteral(": ") +
               QString::number(*reply.status));
    core::diag(QStringLiteral("Corps de la réponse de ") + script + QStringLiteral(": "), reply.body);
}

// `read` applied to the answer, printed first under the name of `script`, handed to `done`.
template <typename T, typename Read>
core::BackendClient::Callback printedGroupAnswer(const QString& script, Read read, Done<T> done)
{
    // The callback runs after the request function has returned, so it keeps its own copies of
    // `script` and `read` and takes over `done`.
    return [script, read, done = std::move(done)](const core::Reply& reply) {
        // Printing comes before reading, so the raw body is in the diagnostics even when the
        // reader then reports a problem.
        printGroupAnswer(script, reply);
        done(read(reply));
    };
}

// Shared by the group list and the assignment, which ask for the same address and differ only in
// the reader applied to the reply.
QUrl listeDesGroupesUrl(const QString& church)
{
    return churchUrl(QStringLiteral("YULMARO/liste_des_groupes.php"), QStringLiteral("eglise_locale"),
                     church);
}

} // namespace

std::optional<QUrl> jeunePhotoUrl(const QString& photo)
{
    if (photo.isEmpty())
        return std::nullopt;
    // The scheme decides. A bare name such as "a.jpg" parses as a relative address without one and
    // goes on as "YULMARO/photo_jeune/a.jpg", while a value with a scheme, whichever it is,
    // reaches mediaUrl unchanged. In both cases mediaUrl has the last word on the result.
    const QUrl absolute(photo);
    if (absolute.isValid() && !absolute.scheme().isEmpty())
        return backend().mediaUrl(photo);
    return backend().mediaUrl(QStringLiteral("YULMARO/photo_jeune/") + photo);
}

// --- statistics ---

core::Outcome<BasicDashboardData> readDashboardData(const core::Reply& reply)
{
    return core::readObject(reply).then([&](const QJsonObject& answer) -> core::Outcome<BasicDashboardData> {
        const QJsonValue success = answer.value(QStringLiteral("success"));
        // Asked before the type of `success` is checked, so an answer that refuses is reported as
        // a refusal even when that field is missing or is not a boolean.
        if (core::saysRefused(answer))
            return core::textRefusal(reply, answer);
        if (!success.isBool())
            return core::shapeProblem(reply, QStringLiteral("la réponse n'a pas de champ success booléen"));
        // `success` is known to be a boolean by now, so a false here is what the script sent and
        // not the default that toBool() gives for other types.
        if (!success.toBool())
            return core::textRefusal(reply, answer);
        const QJsonValue data = answer.value(QStringLiteral("data"));
        if (!data.isObject())
            return core::shapeProblem(reply, QStringLiteral("la réponse n'a pas d'objet data"));
        // fromJson signals a bad field by throwing. The exception is turned into a problem here
        // because this reader runs inside the reply callback, where the page expects an outcome
        // through `done`.
        try {
            return BasicDashboardData::fromJson(data.toObject());
        } catch (const core::DecodeError& error) {
            return core::shapeProblem(reply, error.description());
        }
    });
}

void dashboardData(const QString& church, QObject* context, Done<BasicDashboardData> done)
{
    const QUrl address = churchUrl(QStringLiteral("YULMARO/get_yulmaro_dashboard_data.php"),
                                   QStringLiteral("church_name"), church);
    backend().get(address, context, [done = std::move(done)](const core::Reply& reply) {
        // Only an answer with status 200 is printed, whereas the register prints every answer. The
        // reader still runs for each reply, so `done` also learns of the failures that print
        // nothing.
        if (reply.answered() && *reply.status == 200) {
            core::diag(QStringLiteral("DEBUG: Réponse API Tableau de bord basique (Statut: ") +
                       QString::number(*reply.status) + QStringLiteral(")"));
            // The closing bracket is added to the body's bytes because the label and the body are
            // passed to diag separately.
            core::diag(QStringLiteral("DEBUG: Réponse API Tableau de bord basique (Corps: "),
                       reply.body + QByteArrayLiteral(")"));
        }
        done(readDashboardData(reply));
    });
    core::diag(QStringLiteral("DEBUG: Appel API Tableau de bord basique: ") +
               address.toString(QUrl::FullyEncoded));
}

// --- the register ---

core::Outcome<QList<Jeune>> readJeunes(const core::Reply& reply)
{
    // An empty body at 200 is settled before any parsing. It is still a NotJson problem, but
    // listeJeunes leaves it out of its decoding-error lines by testing the body as well.
    if (reply.answered() && *reply.status == 200 && reply.body.isEmpty())
        return core::notJsonProblem(reply, QString());
    // Starts from any JSON value rather than from an object, so that a reply holding, say, a list
    // can get this page's own "réponse inattendue".
    return core::readJson(reply).then([&](const QJsonValue& decoded) -> core::Outcome<QList<Jeune>> {
        // A decoded value that is not an object becomes an empty object here, so the lookups find
        // nothing; the isObject() test below is what tells it from a real empty object.
        const QJsonObject answer = decoded.toObject();
        const QJsonValue success = answer.value(QStringLiteral("success"));
        if (core::saysRefused(answer))
            return core::refusal(reply, answer);
        if (!decoded.isObject() || !success.isBool())
            return core::shapeProblem(reply, QStringLiteral("réponse inattendue"));
        if (!success.toBool())
            return core::refusal(reply, answer);
        const QJsonValue list = answer.value(QStringLiteral("jeunes"));
        if (!list.isArray())
            return core::shapeProblem(reply, QStringLiteral("jeunes n'est pas une liste"));
        return core::readRecords<Jeune>(reply, list.toArray(), QStringLiteral("ligne mal formée"));
    });
}

void listeJeunes(const QString& church, QObject* context, Done<QList<Jeune>> done)
{
    // This POST only reads, which is why it passes readOnlyRequest(). The calls that save or
    // delete a youth do not pass it and must not be given it by copying this one.
    backend().postForm(
        QStringLiteral("YULMARO/Liste_jeunes.php"), {{QStringLiteral("eglise_locale"), church}}, context,
        [done = std::move(done)](const core::Reply& reply) {
            if (reply.answered()) {
                core::diag(QStringLiteral("Statut de la réponse de Liste_jeunes.php: ") +
                           QString::number(*reply.status));
                core::diag(QStringLiteral("Corps de la réponse brute de Liste_jeunes.php: "), reply.body);
            }
            const core::Outcome<QList<Jeune>> jeunes = readJeunes(reply);
            // The outcome is tested first because only a failed one has a problem to look at. For
            // an answer that is not JSON the body appears twice: once in the lines above, and
            // again under the decoding error.
            if (!jeunes && jeunes.problem().kind == core::ProblemKind::NotJson && !reply.body.isEmpty()) {
                core::diag(QStringLiteral("Erreur de décodage JSON: ") + jeunes.problem().description);
                core::diag(QStringLiteral("Réponse brute: "), reply.body);
            }
            done(jeunes);
        },
        core::readOnlyRequest());
}

// Shares its rules with readJeuneDelete; the two differ only in the words describing a `success`
// that is not a boolean.
core::Outcome<Saved> readJeuneSave(const core::Reply& reply)
{
    return readJeuneAnswer(reply, QStringLiteral("la réponse n'a pas de champ success booléen"));
}

core::Outcome<Saved> readJeuneDelete(const core::Reply& reply)
{
    return readJeuneAnswer(reply, QStringLiteral("success n'est pas un booléen"));
}

void supprimerJeune(const QString& idJeune, QObject* context, Done<Saved> done)
{
    backend().postForm(
        QStringLiteral("YULMARO/Supprimer_jeune.php"), {{QStringLiteral("id_jeune"), idJeune}}, context,
        [done = std::move(done)](const core::Reply& reply) {
            if (reply.answered()) {
                core::diag(QStringLiteral("Statut de la réponse de Supprimer_jeune.php: ") +
                           QString::number(*reply.status));
                // The script's name is misspelt in this line, as the page has always printed it.
                core::diag(QStringLiteral("Corps de la réponse brute de Supprimer_jeunes.php: "), reply.body);
            }
            done(readJeuneDelete(reply));
        });
}

// The fields and the photo go out as the caller built them, and nothing is added here, not even
// the church. Unlike the delete, this call prints nothing about the answer.
void saisieJeune(const core::Fields& fields, const QList<core::FilePart>& photo, QObject* context,
                 Done<Saved> done)
{
    backend().postMultipart(
        QStringLiteral("YULMARO/Saisie_jeune.php"), fields, photo, context,
        [done = std::move(done)](const core::Reply& reply) { done(readJeuneSave(reply)); });
}

// Differs from saisieJeune in the script alone and is read by the same reader. Whatever tells the
// script which youth to change must already be among `fields`.
void modifierJeune(const core::Fields& fields, const QList<core::FilePart>& photo, QObject* context,
                   Done<Saved> done)
{
    backend().postMultipart(
        QStringLiteral("YULMARO/Modifier_jeune.php"), fields, photo, context,
        [done = std::move(done)](const core::Reply& reply) { done(readJeuneSave(reply)); });
}

// --- the groups ---

core::Outcome<Saved> readGroupSave(const core::Reply& reply)
{
    // The message is wrapped in an Outcome by hand so that the lambda returns the type the chain
    // is meant to end with, not a bare optional text.
    return readGroupAnswer(reply).then(
        [](const QJsonObject& answer) { return core::Outcome<Saved>(core::acceptedMessage(answer)); });
}

core::Outcome<QList<ListedGroup>> readListedGroups(const core::Reply& reply)
{
    return readGroupAnswer(reply).then([&](const QJsonObject& answer) -> core::Outcome<QList<ListedGroup>> {
        // Only a missing key counts as "no group yet". A `groups` that is null is not undefined,
        // so it goes on to readGroupList and ends as a Shape problem.
        const QJsonValue list = answer.value(QStringLiteral("groups"));
        // A reply without the list has no group yet.
        if (list.isUndefined())
            return QList<ListedGroup>();
        return readGroupList<ListedGroup>(reply, list, QStringLiteral("groups"), QStringLiteral("un groupe"));
    });
}

void listeDesGroupes(const QString& church, QObject* context, Done<QList<ListedGroup>> done)
{
    const QUrl url = listeDesGroupesUrl(church);
    // Both lines are printed before the request is handed over, so they stand ahead of the status
    // and body of its answer.
    core::diag(QStringLiteral("Chargement des groupes pour l'église: ") + church);
    core::diag(QStringLiteral("URL: ") + url.toString(QUrl::FullyEncoded));
    backend().get(url, context,
                  printedGroupAnswer<QList<ListedGroup>>(QStringLiteral("liste_des_groupes.php"),
                                                         &readListedGroups, std::move(done)));
}

// Stricter than readListedGroups on the same script: an accepted reply without `groups` is an
// empty list there and a Shape problem here.
core::Outcome<QList<Group>> readGroups(const core::Reply& reply)
{
    return readGroupAnswer(reply).then([&](const QJsonObject& answer) {
        return readGroupList<Group>(reply, answer.value(QStringLiteral("groups")), QStringLiteral("groups"),
                                    QStringLiteral("un groupe"));
    });
}

// Prints neither the address nor the answer, unlike listeDesGroupes, which calls the same script.
void listeDesGroupesPourAffectation(const QString& church, QObject* context, Done<QList<Group>> done)
{
    backend().get(listeDesGroupesUrl(church), context,
                  [done = std::move(done)](const core::Reply& reply) { done(readGroups(reply)); });
}

core::Outcome<QList<YouthGroup>> readYouthGroups(const core::Reply& reply)
{
    // No allowance is made for a missing list, so a church without groups must be answered with an
    // empty `groups`, not with none.
    return readGroupAnswer(reply).then([&](const QJsonObject& answer) {
        return readGroupList<YouthGroup>(reply, answer.value(QStringLiteral("groups")),
                                         QStringLiteral("groups"), QStringLiteral("un groupe"));
    });
}

void listeJeunesParGroupe(const QString& church, QObject* context, Done<QList<YouthGroup>> done)
{
    const QUrl url = churchUrl(QStringLiteral("YULMARO/liste_jeunes_par_groupe.php"),
                               QStringLiteral("eglise_locale"), church);
    core::diag(QStringLiteral("Chargement des jeunes par groupe pour: ") + church);
    core::diag(QStringLiteral("URL: ") + url.toString(QUrl::FullyEncoded));
    backend().get(url, context,
                  printedGroupAnswer<QList<YouthGroup>>(QStringLiteral("liste_jeunes_par_groupe.php"),
                                                        &readYouthGroups, std::move(done)));
}

// Works as readGroups does, with the list under `youth`; an accepted answer without it is
// described as "youth n'est pas une liste".
core::Outcome<QList<Youth>> readAllYouth(const core::Reply& reply)
{
    return readGroupAnswer(reply).then([&](const QJsonObject& answer) {
        return readGroupList<Youth>(reply, answer.value(QStringLiteral("youth")), QStringLiteral("youth"),
                                    QStringLiteral("un jeune"));
    });
}

void listeTousLesJeunes(const QString& church, QObject* context, Done<QList<Youth>> done)
{
    backend().get(churchUrl(QStringLiteral("YULMARO/liste_tous_les_jeunes.php"),
                            QStringLiteral("eglise_locale"), church),
                  context, [done = std::move(done)](const core::Reply& reply) { done(readAllYouth(reply)); });
}

void supprimeGroupe(const QString& idGroupe, const QString& church, QObject* context, Done<Saved> done)
{
    // The group's id is added as text, in the form Group keeps it, whereas the ids in
    // supprimerJeuneDuGroupe are added as whole numbers.
    const QByteArray body = core::JsonObjectWriter()
                                .add(QStringLiteral("ID_GROUPE"), idGroupe)
                                .add(QStringLiteral("eglise_locale"), church)
                                .toJson();
    backend().postJson(
        QStringLiteral("YULMARO/supprimeGroupe.php"), body, context,
        printedGroupAnswer<Saved>(QStringLiteral("supprimeGroupe.php"), &readGroupSave, std::move(done)));
}

void creationGroupe(const QString& nom, const QString& church, QObject* context, Done<Saved> done)
{
    const QByteArray body = core::JsonObjectWriter()
                                .add(QStringLiteral("nom"), nom)
                                .add(QStringLiteral("eglise_locale"), church)
                                .toJson();
    // The callback is written out instead of using printedGroupAnswer because one more line
    // depends on the outcome, which has to be known before `done` is called.
    backend().postJson(QStringLiteral("YULMARO/creation_groupe.php"), body, context,
                       [done = std::move(done)](const core::Reply& reply) {
                           printGroupAnswer(QStringLiteral("creation_groupe.php"), reply);
                           const core::Outcome<Saved> saved = readGroupSave(reply);
                           // A Status problem means that a status did come back, which is what
                           // allows it to be dereferenced here without asking answered() again.
                           if (!saved && saved.problem().kind == core::ProblemKind::Status)
                               core::diag(QStringLiteral("DEBUG - Erreur serveur, statut: ") +
                                              QString::number(*reply.status) + QStringLiteral(", corps: "),
                                          reply.body);
                           done(saved);
                       });
}

// Both ids must have been read from the answer. GroupMember holds 0 for an id it could not read,
// so its `removable` has to be checked before calling this.
void supprimerJeuneDuGroupe(qint64 idJeune, qint64 idJeuneParGroupe, QObject* context, Done<Saved> done)
{
    const QByteArray body = core::JsonObjectWriter()
                                .add(QStringLiteral("id_jeune"), idJeune)
                                .add(QStringLiteral("id_jeune_par_groupe"), idJeuneParGroupe)
                                .toJson();
    backend().postJson(QStringLiteral("YULMARO/supprimer_jeune_du_groupe.php"), body, context,
                       printedGroupAnswer<Saved>(QStringLiteral("supprimer_jeune_du_groupe.php"),
                                                 &readGroupSave, std::move(done)));
}

void affecterJeunes(const QStringList& ids, const QString& groupName, const QString& church, QObject* context,
                    Done<Saved> done)
{
    // The ids travel as a JSON array of texts: "4" and "9" are sent as ["4","9"], not as [4,9].
    // The group is given by its name and not by an id.
    const QByteArray body = core::JsonObjectWriter()
                                .add(QStringLiteral("selected_youth_ids"), QJsonArray::fromStringList(ids))
                                .add(QStringLiteral("group_name"), groupName)
                                .add(QStringLiteral("eglise_locale"), church)
                                .toJson();
    backend().postJson(QStringLiteral("YULMARO/affecter_jeunes_aux_groupes.php"), body, context,
                       printedGroupAnswer<Saved>(QStringLiteral("affecter_jeunes_aux_groupes.php"),
                                                 &readGroupSave, std::move(done)));
}

} // namespace youth::api
