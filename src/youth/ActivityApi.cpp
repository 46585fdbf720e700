/*
 * Sends the youth requests and turns each raw reply into typed records or a verdict before the
 * caller's callback sees it. A reply passes through a chain of steps: read the object, sort out
 * refusals and answers of the wrong shape, take the list or the verdict, then decode. Each step
 * hands on either a value or a problem, and the callback receives the final Outcome. The fromJson
 * functions at the top decode single records; the helpers after them are shared by the calls so
 * that lists, saves and deletions each follow one rule.
 */
#include "youth/ActivityApi.h"

#include "core/AppContext.h"
#include "core/backend/BackendClient.h"
#include "core/backend/Diagnostics.h"
#include "core/backend/Encoding.h"
#include "core/backend/Errors.h"
#include "core/backend/Json.h"
#include "core/backend/ReplyReader.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>

namespace youth {

namespace {

// Strict reading for programmes: a missing key, a null or a number throws, where core::textForm
// would be lenient. An object without "lieu" fails with "Le champ lieu n'est pas un texte."
QString programmeText(const QJsonObject& json, const QString& key)
{
    const QJsonValue value = json.value(key);
    if (!value.isString())
        throw core::DecodeError(QStringLiteral("Le champ %1 n'est pas un texte.").arg(key));
    return value.toString();
}

} // namespace

// No field is required here: a missing value leaves its member without one instead of failing,
// which lets listActivities decode even an empty object.
Activity Activity::fromJson(const QJsonObject& json)
{
    Activity activity;
    activity.id = core::jsonIdText(json.value(QStringLiteral("ID_ACTIVITE_JEUNESSE")));
    activity.type_activite = core::textForm(json.value(QStringLiteral("type_activite")));
    activity.date = core::textForm(json.value(QStringLiteral("date")));
    activity.dirigeant = core::textForm(json.value(QStringLiteral("dirigeant")));
    activity.heureDebut = core::textForm(json.value(QStringLiteral("heureDebut")));
    activity.heureFin = core::textForm(json.value(QStringLiteral("heureFin")));
    activity.nbre_participant = core::textForm(json.value(QStringLiteral("nbre_participant")));
    activity.lieu = core::textForm(json.value(QStringLiteral("lieu")));
    activity.resume = core::textForm(json.value(QStringLiteral("resume")));
    return activity;
}

AttendanceRow AttendanceRow::fromJson(const QJsonObject& json)
{
    AttendanceRow row;
    row.dateActivite = core::textForm(json.value(QStringLiteral("dateActivite")));
    // The key is spelled type_actibvite, as in the bodies sent by saveAttendance and sheetBody,
    // while the member uses the plain spelling. Correcting the key here alone would lose the type.
    row.typeActivite = core::textForm(json.value(QStringLiteral("type_actibvite")));
    row.nomPrenom = core::textForm(json.value(QStringLiteral("nom_prenom")));
    return row;
}

// Mixes two rules: the text fields must be JSON strings or the decoding throws, whereas the id and
// the year may be absent.
Programme Programme::fromJson(const QJsonObject& json)
{
    Programme programme;
    const std::optional<qint64> id = core::jsonId(json.value(QStringLiteral("ID_PROG_JEUNESSE")));
    // A programme without a readable id gets 0, so test hasId rather than the number before using
    // the id, for instance in a deletion.
    programme.ID_PROG_JEUNESSE = id.value_or(0);
    programme.hasId = id.has_value();
    programme.date = programmeText(json, QStringLiteral("date"));
    programme.lieu = programmeText(json, QStringLiteral("lieu"));
    programme.dirigeant = programmeText(json, QStringLiteral("dirigeant"));
    programme.orateur = programmeText(json, QStringLiteral("orateur"));
    programme.type_activite = programmeText(json, QStringLiteral("type_activite"));
    // A year that cannot be read as an integer becomes the current year of the local clock, so
    // such a programme changes year with the date on which it is read.
    programme.annee =
        int(core::intFromTextForm(json.value(QStringLiteral("annee"))).value_or(QDate::currentDate().year()));
    programme.heureDebut = programmeText(json, QStringLiteral("heureDebut"));
    programme.heureFin = programmeText(json, QStringLiteral("heureFin"));
    programme.eglise_locale = programmeText(json, QStringLiteral("eglise_locale"));
    return programme;
}

} // namespace youth

namespace youth::activities {

namespace {

// Needs the application's backend to be set: the pointer is dereferenced without a test.
core::BackendClient& activityBackend()
{
    return *core::app().backend;
}

// The scripts of the activity and attendance pages name the charset themselves.
// `readOnly`: the script only reads (a list), so a failure of it changed nothing.
void postUtf8Json(const QString& path, const QByteArray& body, QObject* context,
                  core::BackendClient::Callback done, bool readOnly = false)
{
    // The flag defaults to false, so a new call counts as one that may change data unless it says
    // otherwise; the POST lists here pass true.
    core::RequestOptions options;
    options.headers = {{"Content-Type", "application/json; charset=UTF-8"}};
    options.readOnly = readOnly;
    activityBackend().postJson(path, body, context, std::move(done), options);
}

// A list answer: the object when it accepts the call (`success` true); a refusal (its `message` text
// or none) when it refuses, an `error` alone included; a Shape problem described `notBoolean` when
// it neither refuses nor has a boolean `success`.
core::Outcome<QJsonObject> readListAnswer(const core::Reply& reply, const QString& notBoolean)
{
    // The caller's notBoolean text only describes the problem; it plays no part in the decision.
    return core::readObject(reply).then([&](const QJsonObject& answer) -> core::Outcome<QJsonObject> {
        // Refusals are sorted out first because an answer holding just an `error` has no
        // `success`; with the tests swapped it would be reported as a Shape problem and its
        // refusal lost.
        if (core::saysRefused(answer))
            return core::textRefusal(reply, answer);
        if (!answer.value(QStringLiteral("success")).isBool())
            return core::shapeProblem(reply, notBoolean);
        return answer;
    });
}

// The list under `key` of a list answer: missing (or null, when `nullIsEmpty`) reads as empty; any
// other value than a list is a Shape problem described by `key`.
core::Outcome<QJsonArray> readListUnder(const core::Reply& reply, const QJsonObject& answer,
                                        const QString& key, bool nullIsEmpty)
{
    // Missing and null are different here. With nullIsEmpty false, {"success":true,"jeunes":null}
    // gets past the first test, is no array and ends as a Shape problem; with it true, a null
    // "activites" gives an empty list.
    const QJsonValue list = answer.value(key);
    if (list.isUndefined() || (nullIsEmpty && list.isNull()))
        return QJsonArray();
    if (!list.isArray())
        return core::shapeProblem(reply, key);
    return list.toArray();
}

// The answer of a save or delete: an answer that refuses (core::saysRefused) is read as such,
// whatever its `success`; any other needs a boolean `success` (a Shape problem described
// `notBoolean` otherwise).
core::Outcome<QJsonObject> readVerdictAnswer(const core::Reply& reply, core::StatusCheck check,
                                             const QString& notBoolean)
{
    // A refusal comes out of this function as an ordinary answer, not as a problem. The caller
    // still has to put it through core::envelopeAccepts, as both verdict readers below do.
    return core::readObject(reply, check).then([&](const QJsonObject& answer) -> core::Outcome<QJsonObject> {
        if (!core::saysRefused(answer) && !answer.value(QStringLiteral("success")).isBool())
            return core::shapeProblem(reply, notBoolean);
        return answer;
    });
}

// A save or delete: done when the answer accepts it, with `success` true (and, when `check` reads any
// status, the status 200) as the script's own flag.
core::Outcome<Verdict> readStrictVerdict(const core::Reply& reply, core::StatusCheck check)
{
    // Shared by the activity and attendance calls; `check` is handed down to core::readObject and
    // decides how the status is treated before the body is read.
    return readVerdictAnswer(reply, check, QStringLiteral("success n'est pas un booléen"))
        .then([&](const QJsonObject& answer) -> core::Outcome<Verdict> {
            // The status matters here when `check` is Never: a 500 whose body says
            // {"success":true} gets past the reading, then fails because 500 == 200 is false. The
            // status is dereferenced without a test, so this line must stay behind a successful
            // readVerdictAnswer.
            if (!core::envelopeAccepts(answer, *reply.status == 200))
                return core::textRefusal(reply, answer);
            return Verdict{core::acceptedMessage(answer)};
        });
}

// A programme save or delete: done when the answer accepts it (`success` true as the script's own
// flag); any `message` is taken in its text form.
core::Outcome<Verdict> readProgrammeVerdict(const core::Reply& reply, const QString& notBoolean)
{
    // The status check is fixed to Before, so the acceptance test needs no status of its own,
    // unlike the one in readStrictVerdict.
    return readVerdictAnswer(reply, core::StatusCheck::Before, notBoolean)
        .then([&](const QJsonObject& answer) -> core::Outcome<Verdict> {
            if (!core::envelopeAccepts(answer))
                return core::refusal(reply, answer);
            // The message is optional: an accepted answer without one is still a success, so
            // callers must not take an absent message for a failure.
            return Verdict{core::textForm(answer.value(QStringLiteral("message")))};
        });
}

// "Statut de la réponse (script): …" and "Réponse brute (script): …".
void printAttendanceReply(const QString& script, const core::Reply& reply)
{
    // A reply without a status, such as one from a failed connection, prints its error text in the
    // place of the number.
    core::diag(QStringLiteral("Statut de la réponse (") + script + QStringLiteral("): ") +
               (reply.status ? QString::number(*reply.status) : reply.errorText));
    core::diag(QStringLiteral("Réponse brute (") + script + QStringLiteral("): "), reply.body);
}

// The body sent, then the reply, once the reply is in.
void printSheetExchange(const QString& script, const QByteArray& body, const core::Reply& reply)
{
    // Body and reply are printed together, so the lines of two overlapping requests do not
    // separate a body from its own answer.
    core::diag(QStringLiteral("Corps envoyé (") + script + QStringLiteral("): "), body);
    printAttendanceReply(script, reply);
}

// Date, type and church together name a sheet, there being no id. They have to be the values the
// sheet was saved under, as in saveAttendance.
QByteArray sheetBody(const QString& date, const QString& type, const QString& church)
{
    return core::JsonObjectWriter()
        .add(QStringLiteral("dateActivite"), date)
        .add(QStringLiteral("type_actibvite"), type)
        .add(QStringLiteral("eglise_locale"), church)
        .toJson();
}

// "nom prénom" of a youth, trimmed; each part in its text form.
QString attendanceName(const QJsonObject& jeune)
{
    // Trimming comes after joining, so a missing part leaves no stray blank: no nom and prenom
    // "Luc" gives " Luc", then "Luc". With both missing the lone blank trims to an empty string,
    // which listAttendanceYouths uses to skip the entry.
    return (core::textForm(jeune.value(QStringLiteral("nom"))).value_or(QString()) + QLatin1Char(' ') +
            core::textForm(jeune.value(QStringLiteral("prenom"))).value_or(QString()))
        .trimmed();
}

} // namespace

// An empty date leaves its key out of the body, so the script receives no bound on that side
// rather than an empty one.
void listActivities(const QString& church, const QString& dateDebut, const QString& dateFin, QObject* context,
                    Done<QList<Activity>> done)
{
    core::JsonObjectWriter body;
    body.add(QStringLiteral("eglise_locale"), church);
    if (!dateDebut.isEmpty())
        body.add(QStringLiteral("date_debut"), dateDebut);
    if (!dateFin.isEmpty())
        body.add(QStringLiteral("date_fin"), dateFin);
    // The closing `true` marks the request as read-only. The callback takes over `done` by move,
    // since it runs after this function has returned.
    postUtf8Json(
        QStringLiteral("YULMARO/lister_activites_jeunesse.php"), body.toJson(), context,
        [done = std::move(done)](const core::Reply& reply) {
            done(readListAnswer(reply, QStringLiteral("success"))
                     .then([&](const QJsonObject& answer) {
                         return readListUnder(reply, answer, QStringLiteral("activites"), true);
                     })
                     .then([](const QJsonArray& list) -> core::Outcome<QList<Activity>> {
                         // An element that is no object reads as an activity of no values.
                         QList<Activity> activities;
                         // toObject() gives an empty object for any other kind of value, so the
                         // result has as many activities as the list has elements: [{...}, 5]
                         // gives two, the second without values.
                         for (const QJsonValue& item : list)
                             activities.append(Activity::fromJson(item.toObject()));
                         return activities;
                     }));
        },
        true);
}

// The id travels as text, the form in which Activity::fromJson keeps it, while deleteProgramme
// takes a number.
void deleteActivity(const QString& id, QObject* context, Done<Verdict> done)
{
    postUtf8Json(QStringLiteral("YULMARO/supprimer_activite_jeunesse.php"),
                 core::JsonObjectWriter().add(QStringLiteral("id_activite"), id).toJson(), context,
                 [done = std::move(done)](const core::Reply& reply) {
                     done(readStrictVerdict(reply, core::StatusCheck::Before));
                 });
}

void saveActivity(const QByteArray& body, QObject* context, Done<Verdict> done)
{
    activityBackend().postJson(QStringLiteral("YULMARO/saisie_activite_jeunesse.php"), body, context,
                               [done = std::move(done)](const core::Reply& reply) {
                                   // With Never the body is read whatever the status, so a refusal
                                   // sent with an error status still yields its message.
                                   // readStrictVerdict then asks for 200 before it accepts.
                                   done(readStrictVerdict(reply, core::StatusCheck::Never));
                               });
}

void listAttendanceYouths(const QString& church, QObject* context, Done<QStringList> done)
{
    postUtf8Json(
        QStringLiteral("YULMARO/lister_jeunes_yulmaro.php"),
        core::JsonObjectWriter().add(QStringLiteral("eglise_locale"), church).toJson(), context,
        [done = std::move(done)](const core::Reply& reply) {
            // Printed before any reading, so the raw reply is in the log even when it turns out to
            // be unreadable or refused.
            printAttendanceReply(QStringLiteral("lister_jeunes"), reply);
            done(readListAnswer(reply, QStringLiteral("success"))
                     .then([&](const QJsonObject& answer) {
                         return readListUnder(reply, answer, QStringLiteral("jeunes"), false);
                     })
                     .then([](const QJsonArray& list) -> core::Outcome<QStringList> {
                         QStringList names;
                         for (const QJsonValue& item : list) {
                             // An element that is no object becomes an empty one, has an empty
                             // name and is therefore skipped below.
                             const QJsonObject jeune = item.toObject();
                             const QString name = attendanceName(jeune);
                             // An entry without a name is dropped and logged, so the result can be
                             // shorter than the script's list. Names are returned without an id
                             // and are not made unique: two youths of the same name give two equal
                             // strings.
                             if (name.isEmpty()) {
                                 core::diag(QStringLiteral("Jeune ignoré (nom et prénom vides): "),
                                            QJsonDocument(jeune).toJson(QJsonDocument::Compact));
                                 continue;
                             }
                             names.append(name);
                         }
                         return names;
                     }));
        },
        true);
}

void saveAttendance(const QString& date, const QString& type, const QString& church,
                    const QStringList& presents, QObject* context, Done<Verdict> done)
{
    // An empty `presents` still sends jeunes_presents, as an empty array, so nobody present
    // differs from a missing key.
    const QByteArray body = core::JsonObjectWriter()
                                .add(QStringLiteral("dateActivite"), date)
                                .add(QStringLiteral("type_actibvite"), type)
                                .add(QStringLiteral("eglise_locale"), church)
                                .add(QStringLiteral("jeunes_presents"), QJsonArray::fromStringList(presents))
                                .toJson();
    // Printed before sending, unlike the sheet calls below, so the body is on record even if no
    // reply arrives.
    core::diag(QStringLiteral("Corps envoyé (enregistrer_presence): "), body);
    postUtf8Json(QStringLiteral("YULMARO/enregistrer_presence.php"), body, context,
                 [done = std::move(done)](const core::Reply& reply) {
                     printAttendanceReply(QStringLiteral("enregistrer_presence"), reply);
                     done(readStrictVerdict(reply, core::StatusCheck::Before));
                 });
}

void listAttendanceRows(const QString& church, const QString& startDate, const QString& endDate,
                        QObject* context, Done<QList<AttendanceRow>> done)
{
    // Both date keys are added even when the dates are empty, unlike in listActivities.
    const QByteArray body = core::JsonObjectWriter()
                                .add(QStringLiteral("eglise_locale"), church)
                                .add(QStringLiteral("start_date"), startDate)
                                .add(QStringLiteral("end_date"), endDate)
                                .toJson();
    // The callback captures its own copy of the body because the local one is gone by the time the
    // reply arrives and is printed.
    postUtf8Json(
        QStringLiteral("YULMARO/lister_fiches_presence.php"), body, context,
        [body, done = std::move(done)](const core::Reply& reply) {
            printSheetExchange(QStringLiteral("lister_fiches_presence"), body, reply);
            const QString key = QStringLiteral("fiches_presence");
            done(
                readListAnswer(reply, QStringLiteral("success"))
                    .then([&](const QJsonObject& answer) { return readListUnder(reply, answer, key, false); })
                    .then([&](const QJsonArray& list) {
                        // The same key text names the list and describes a problem with its
                        // records. Elements go through core::readRecords here, not through the
                        // toObject() conversion that listActivities uses.
                        return core::readRecords<AttendanceRow>(reply, list, key);
                    }));
        },
        true);
}

void deleteAttendanceSheet(const QString& date, const QString& type, const QString& church, QObject* context,
                           Done<Verdict> done)
{
    // Built once and used twice, so the log shows exactly the bytes that were sent.
    const QByteArray body = sheetBody(date, type, church);
    postUtf8Json(QStringLiteral("YULMARO/supprimer_fiche_presence.php"), body, context,
                 [body, done = std::move(done)](const core::Reply& reply) {
                     printSheetExchange(QStringLiteral("supprimer_fiche_presence"), body, reply);
                     done(readStrictVerdict(reply, core::StatusCheck::Before));
                 });
}

void listProgrammes(const QString& church, int year, QObject* context, Done<QList<Programme>> done)
{
    // Both parts are joined in encoded form; a church "A & B" and 2024 give
    // eglise_locale=A%20%26%20B&annee=2024. Without the encoding, the "&" of the name would end
    // the parameter early.
    const QUrl url = activityBackend().urlWithEncodedQuery(
        QStringLiteral("YULMARO/lister_programmes.php"),
        "eglise_locale=" + core::uriComponentEncode(church) + "&annee=" + QByteArray::number(year));
    activityBackend().get(url, context, [done = std::move(done)](const core::Reply& reply) {
        done(readListAnswer(reply, QStringLiteral("Le champ success n'est pas un booléen."))
                 .then([&](const QJsonObject& answer) -> core::Outcome<QJsonArray> {
                     const QJsonValue data = answer.value(QStringLiteral("data"));
                     // The list is required here: a missing or null `data` is a Shape problem,
                     // where readListUnder would take a missing key as empty. A year without
                     // programmes has to arrive as [].
                     if (!data.isArray())
                         return core::shapeProblem(reply,
                                                   QStringLiteral("Le champ data n'est pas une liste."));
                     return data.toArray();
                 })
                 .then([&](const QJsonArray& list) {
                     return core::readRecords<Programme>(reply, list,
                                                         QStringLiteral("Un programme n'est pas un objet."));
                 }));
    });
}

// Needs a real id: a Programme whose hasId is false holds 0, which would be sent as it stands.
void deleteProgramme(qint64 id, QObject* context, Done<Verdict> done)
{
    activityBackend().postJson(
        QStringLiteral("YULMARO/supprimer_programme.php"),
        core::JsonObjectWriter().add(QStringLiteral("id_programme"), id).toJson(), context,
        [done = std::move(done)](const core::Reply& reply) {
            done(readProgrammeVerdict(reply, QStringLiteral("Le champ success n'est pas un booléen.")));
        });
}

void saveProgramme(const QByteArray& body, QObject* context, Done<Verdict> done)
{
    activityBackend().postJson(QStringLiteral("YULMARO/enregistrer_programme.php"), body, context,
                               [done = std::move(done)](const core::Reply& reply) {
                                   const core::Outcome<Verdict> verdict = readProgrammeVerdict(
                                       reply, QStringLiteral("success n'est pas un booléen"));
                                   // The problem's kind only chooses what is logged: the raw body
                                   // for a status problem, the described cause for the others. The
                                   // verdict reaches `done` in either case and on success, so the
                                   // caller gets its answer whatever was printed.
                                   if (!verdict && verdict.problem().kind == core::ProblemKind::Status)
                                       core::diag(QStringLiteral("Erreur serveur: "), reply.body);
                                   else if (!verdict)
                                       core::diag(QStringLiteral("Erreur lors de l'envoi de la requête: ") +
                                                  core::problemCause(verdict.problem()));
                                   done(verdict);
                               });
}

} // namespace youth::activities
