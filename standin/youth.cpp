/*
 * Serves a register of church youths over HTTP: the youths, the groups of their church, the
 * membership rows linking both, and portrait files kept beside the rows. registerYouthRoutes
 * creates the tables and binds paths to handlers; a handler checks its input, runs SQL and answers
 * in JSON. A missing query parameter gets 400 and failed SQL 500, while a refusal such as an
 * unknown youth is a 200 carrying a failure message. Changes that touch several rows or a file run
 * in a transaction, and files are removed only after it has ended. seedDemoYouth needs the tables,
 * so registration comes first.
 */
#include "ServerImpl.h"

#include <QJsonArray>

#include <iterator>

namespace standin {

namespace {

// The youth register of each church. A national view counts a church's youths from `jeunes` alone:
// SELECT eglise_locale, COUNT(*) FROM jeunes GROUP BY eglise_locale. A youth belongs to at most one
// group of its church; deleting a youth or a group removes its memberships.
const QString kYouthSchema = QStringLiteral(R"(
CREATE TABLE IF NOT EXISTS jeunes (
    ID_JEUNE INTEGER PRIMARY KEY,
    nom TEXT,
    prenom TEXT,
    civilite TEXT,
    telephone TEXT,
    domicile TEXT,
    profession TEXT,
    responsabilite TEXT,
    baptise TEXT,
    photo TEXT,
    eglise_locale TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS jeunes_eglise ON jeunes (eglise_locale);
CREATE TABLE IF NOT EXISTS groupes (
    ID_GROUPE INTEGER PRIMARY KEY,
    nom TEXT NOT NULL,
    eglise_locale TEXT NOT NULL,
    UNIQUE (eglise_locale, nom)
);
CREATE TABLE IF NOT EXISTS jeunes_par_groupe (
    ID_JEUNE_PAR_GROUPE INTEGER PRIMARY KEY,
    ID_JEUNE INTEGER NOT NULL UNIQUE REFERENCES jeunes (ID_JEUNE) ON DELETE CASCADE,
    ID_GROUPE INTEGER NOT NULL REFERENCES groupes (ID_GROUPE) ON DELETE CASCADE
);
)");

// Uploads, seeding and deletion share this folder. The photo column holds only the last path
// segment, and dropYouthPhoto rebuilds the full path from this constant, so changing it would
// leave names already stored pointing at a folder without their files.
const QString kYouthPhotoFolder = QStringLiteral("YULMARO/photo_jeune");

// The fields the entry form sends, in its order.
const QStringList kYouthEntryFields = {
    QStringLiteral("nom"),       QStringLiteral("prenom"),   QStringLiteral("profession"),
    QStringLiteral("telephone"), QStringLiteral("domicile"), QStringLiteral("responsabilite"),
    QStringLiteral("baptise"),   QStringLiteral("civilite"), QStringLiteral("eglise_locale"),
};

// Keeps a missing value apart from an empty one: SQL NULL becomes JSON null, while an empty text
// stays an empty text. A youth without a group is thus listed with a null affecte.
QJsonValue youthText(const QVariant& value)
{
    return value.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(value.toString());
}

void youthOk(Exchange& exchange, const QString& message)
{
    exchange.reply(200,
                   JsonReply().add(QStringLiteral("success"), true).add(QStringLiteral("message"), message));
}

// Takes the six figures from a single query, so they describe the same state of the table. In
// SQLite a comparison yields 1 or 0, and SUM adds these up. For the demo church just after
// seeding, the total is 60: 26 hommes, 27 femmes and 7 enfants, with 40 baptised and 20 not.
void dashboardData(Exchange& exchange)
{
    const std::optional<QString> church = exchange.request.queryValue(QStringLiteral("church_name"));
    if (!church) {
        exchange.fail(400, QStringLiteral("Paramètre manquant : church_name."));
        return;
    }
    // Without GROUP BY the query returns one row even for a church with no youths; SUM is then
    // NULL, and COALESCE turns it into 0. IS NOT also counts a NULL baptise, so the two baptism
    // figures add up to the total. A NULL civilite is in the total but in none of the three
    // civilite figures.
    const SqlResult counts =
        exchange.server.db.run(QStringLiteral("SELECT COUNT(*) AS total, "
                                              "COALESCE(SUM(civilite = 'Homme'), 0) AS hommes, "
                                              "COALESCE(SUM(civilite = 'Femme'), 0) AS femmes, "
                                              "COALESCE(SUM(baptise = 'Oui'), 0) AS baptises, "
                                              "COALESCE(SUM(baptise IS NOT 'Oui'), 0) AS non_baptises, "
                                              "COALESCE(SUM(civilite = 'Enfant'), 0) AS enfants "
                                              "FROM jeunes WHERE eglise_locale = ?"),
                               {*church});
    if (!counts.ok || !counts.first()) {
        exchange.fail(500, kInternalError);
        return;
    }
    const QVariantMap& row = *counts.first();
    // The key must be one of the aliases in the query above. A key that is not in the row reads as
    // an invalid QVariant and turns into 0 without any error.
    const auto count = [&row](const char* key) {
        return QJsonValue(row.value(QLatin1String(key)).toLongLong());
    };
    exchange.reply(200, JsonReply()
                            .add(QStringLiteral("success"), true)
                            .add(QStringLiteral("data"),
                                 JsonReply()
                                     .add(QStringLiteral("total_jeunes"), count("total"))
                                     .add(QStringLiteral("total_hommes"), count("hommes"))
                                     .add(QStringLiteral("total_femmes"), count("femmes"))
                                     .add(QStringLiteral("total_baptises"), count("baptises"))
                                     .add(QStringLiteral("total_non_baptises"), count("non_baptises"))
                                     .add(QStringLiteral("total_enfants"), count("enfants"))));
}

void listeJeunes(Exchange& exchange)
{
    // The handler returns here without a reply of its own, so the check that failed must already
    // have answered. The form handlers below rely on the same contract.
    if (!exchange.requireFormBody() || !exchange.requireFields({QStringLiteral("eglise_locale")}))
        return;
    // ID_JEUNE as the last sort key gives youths with the same nom and prenom a fixed order from
    // one call to the next.
    const SqlResult rows = exchange.server.db.run(
        QStringLiteral(
            "SELECT ID_JEUNE, nom, prenom, civilite, telephone, domicile, profession, responsabilite, "
            "baptise, photo FROM jeunes WHERE eglise_locale = ? ORDER BY nom, prenom, ID_JEUNE"),
        {exchange.request.field(QStringLiteral("eglise_locale"))});
    if (!rows.ok) {
        exchange.fail(500, kInternalError);
        return;
    }
    QList<JsonReply> jeunes;
    jeunes.reserve(rows.rows.size());
    for (const QVariantMap& row : rows.rows) {
        JsonReply jeune;
        jeune.add(QStringLiteral("ID_JEUNE"), row.value(QStringLiteral("ID_JEUNE")).toLongLong());
        // These columns may be NULL in the table and go out as null through youthText. The photo
        // is the bare file name, without its folder.
        for (const char* key : {"nom", "prenom", "civilite", "telephone", "domicile", "profession",
                                "responsabilite", "baptise", "photo"})
            jeune.add(QLatin1String(key), youthText(row.value(QLatin1String(key))));
        jeunes.append(jeune);
    }
    exchange.reply(200,
                   JsonReply().add(QStringLiteral("success"), true).add(QStringLiteral("jeunes"), jeunes));
}

// A photo no youth names any more is deleted.
void dropYouthPhoto(Server::Impl& server, const QVariant& name)
{
    if (name.isNull() || name.toString().isEmpty())
        return;
    // Two rows may name the same file, since the column is not unique. This must run after the row
    // that named the file has been deleted or updated, otherwise that row still matches and the
    // file stays.
    const SqlResult named =
        server.db.run(QStringLiteral("SELECT 1 FROM jeunes WHERE photo = ? LIMIT 1"), {name});
    // When the query itself fails nothing is known about other rows, so the file is kept: a
    // leftover file does less harm than a row whose photo is gone.
    if (named.ok && !named.first())
        removeMedia(server, kYouthPhotoFolder + QLatin1Char('/') + name.toString());
}

// Reads the photo name and deletes the memberships and the youth in one transaction, then drops
// the file. An unknown id passes through the same steps, changes no row and ends in the
// "introuvable" answer.
void supprimerJeune(Exchange& exchange)
{
    if (!exchange.requireFormBody() || !exchange.requireFields({QStringLiteral("id_jeune")}))
        return;
    const QString id = exchange.request.field(QStringLiteral("id_jeune"));
    Database& db = exchange.server.db;
    // Filled inside the transaction and used after it, because once the row is deleted its photo
    // name can no longer be read.
    QVariant photo;
    SqlResult removed;
    const bool done = db.transaction([&] {
        const SqlResult found = db.run(QStringLiteral("SELECT photo FROM jeunes WHERE ID_JEUNE = ?"), {id});
        if (!found.ok)
            return false;
        if (found.first())
            photo = found.first()->value(QStringLiteral("photo"));
        // SQLite applies ON DELETE CASCADE only on a connection where foreign keys are enabled.
        // Deleting the memberships explicitly, and before the youth they refer to, gives the same
        // result with or without that setting.
        if (!db.run(QStringLiteral("DELETE FROM jeunes_par_groupe WHERE ID_JEUNE = ?"), {id}).ok)
            return false;
        removed = db.run(QStringLiteral("DELETE FROM jeunes WHERE ID_JEUNE = ?"), {id});
        return removed.ok;
    });
    if (!done) {
        exchange.fail(500, kInternalError);
        return;
    }
    if (removed.changes == 0) {
        exchange.reply(200, JsonReply::failure(QStringLiteral("Jeune introuvable.")));
        return;
    }
    // The file goes only after the transaction has succeeded. Removed earlier, it would be missing
    // for a youth whose deletion was then abandoned.
    dropYouthPhoto(exchange.server, photo);
    youthOk(exchange, QStringLiteral("Jeune supprimé avec succès."));
}

// The uploaded photo checked and named; false after answering when it is refused.
bool takeYouthPhoto(Exchange& exchange, UploadedPhoto* photo)
{
    return takeUploadedPhoto(exchange, kYouthPhotoFolder, photo);
}

// Reduces the stored path to what the photo column holds: "YULMARO/photo_jeune/a.png" becomes
// "a.png". An empty path means that no photo came with the form, and the column gets NULL.
QVariant youthPhotoColumn(const UploadedPhoto& photo)
{
    return photo.path.isEmpty() ? QVariant() : QVariant(photo.path.section(QLatin1Char('/'), -1));
}

// Answers at the first blank field and returns false, so the caller must stop without replying
// again. Only these three are mandatory; a blank telephone or profession goes into the table as
// sent.
bool youthRequiredFilled(Exchange& exchange)
{
    for (const char* name : {"nom", "prenom", "eglise_locale"}) {
        if (isBlank(exchange.request.field(QString::fromLatin1(name)))) {
            exchange.reply(
                200, JsonReply::failure(QStringLiteral("Veuillez remplir tous les champs obligatoires.")));
            return false;
        }
    }
    return true;
}

// The row and its photo file together: no row names a missing file, no file outlives its row.
bool storeYouth(Exchange& exchange, const UploadedPhoto& photo, const std::function<bool()>& writeRow)
{
    // Tells the two failures apart after the transaction: still false when the row or the file
    // could not be written, true when the file was written but the transaction failed afterwards.
    bool written = false;
    const bool stored = exchange.server.db.transaction([&] {
        // The row comes first so that a refused INSERT or UPDATE leaves no file behind. The file
        // is the last step, and when it fails the false result gives up the row as well.
        if (!writeRow())
            return false;
        if (photo.path.isEmpty())
            return true;
        written = writeMedia(exchange.server, photo.path, photo.content);
        return written;
    });
    if (stored)
        return true;
    // A transaction does not cover the file system, so a file already written has to be taken back
    // by hand.
    if (written)
        removeMedia(exchange.server, photo.path);
    exchange.fail(500, kInternalError);
    return false;
}

// Checks the form and the photo before anything is stored, then hands storeYouth the INSERT to
// run. The photo is optional: without one the row is stored with a NULL photo.
void saisieJeune(Exchange& exchange)
{
    if (!exchange.requireMultipart() || !exchange.requireFields(kYouthEntryFields) ||
        !youthRequiredFilled(exchange))
        return;
    UploadedPhoto photo;
    if (!takeYouthPhoto(exchange, &photo))
        return;
    const RecordedRequest& r = exchange.request;
    // The row already names the photo here although its file does not exist yet; storeYouth writes
    // the file next, inside the same transaction. A false result means that storeYouth has sent
    // the 500.
    if (!storeYouth(exchange, photo, [&] {
            return exchange.server.db
                .run(QStringLiteral(
                         "INSERT INTO jeunes (nom, prenom, civilite, telephone, domicile, profession, "
                         "responsabilite, baptise, photo, eglise_locale) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, "
                         "?)"),
                     {r.field(QStringLiteral("nom")), r.field(QStringLiteral("prenom")),
                      r.field(QStringLiteral("civilite")), r.field(QStringLiteral("telephone")),
                      r.field(QStringLiteral("domicile")), r.field(QStringLiteral("profession")),
                      r.field(QStringLiteral("responsabilite")), r.field(QStringLiteral("baptise")),
                      youthPhotoColumn(photo), r.field(QStringLiteral("eglise_locale"))})
                .ok;
        }))
        return;
    youthOk(exchange, QStringLiteral("Jeune enregistré avec succès."));
}

// Rewrites the whole row from the form, so each entry field must be sent even when it has not
// changed. The photo is the exception, as leaving it out keeps the present one.
void modifierJeune(Exchange& exchange)
{
    QStringList fields = kYouthEntryFields;
    fields.prepend(QStringLiteral("id_jeune"));
    if (!exchange.requireMultipart() || !exchange.requireFields(fields) || !youthRequiredFilled(exchange))
        return;
    const RecordedRequest& r = exchange.request;
    const QString id = r.field(QStringLiteral("id_jeune"));
    Database& db = exchange.server.db;
    // Looks the youth up before the photo is taken, so an unknown id gets its own message. Inside
    // storeYouth a missing row could only end in the general 500.
    const SqlResult existing = db.run(QStringLiteral("SELECT photo FROM jeunes WHERE ID_JEUNE = ?"), {id});
    if (!existing.ok) {
        exchange.fail(500, kInternalError);
        return;
    }
    if (!existing.first()) {
        exchange.reply(200, JsonReply::failure(QStringLiteral("Jeune introuvable.")));
        return;
    }
    UploadedPhoto photo;
    if (!takeYouthPhoto(exchange, &photo))
        return;
    QVariant former;
    if (!storeYouth(exchange, photo, [&] {
            // Read again inside the transaction, because the row may have changed since the first
            // lookup. The name found now is the one being replaced, and it is what has to be kept
            // or cleaned up. If the row has gone in the meantime, the false result stops before a
            // file is written.
            const SqlResult current =
                db.run(QStringLiteral("SELECT photo FROM jeunes WHERE ID_JEUNE = ?"), {id});
            if (!current.ok || !current.first())
                return false;
            former = current.first()->value(QStringLiteral("photo"));
            // Without a new photo the stored one stays.
            const QVariant kept = photo.path.isEmpty() ? former : youthPhotoColumn(photo);
            return db
                .run(QStringLiteral(
                         "UPDATE jeunes SET nom = ?, prenom = ?, civilite = ?, telephone = ?, domicile = ?, "
                         "profession = ?, responsabilite = ?, baptise = ?, photo = ?, eglise_locale = ? "
                         "WHERE ID_JEUNE = ?"),
                     {r.field(QStringLiteral("nom")), r.field(QStringLiteral("prenom")),
                      r.field(QStringLiteral("civilite")), r.field(QStringLiteral("telephone")),
                      r.field(QStringLiteral("domicile")), r.field(QStringLiteral("profession")),
                      r.field(QStringLiteral("responsabilite")), r.field(QStringLiteral("baptise")), kept,
                      r.field(QStringLiteral("eglise_locale")), id})
                .ok;
        }))
        return;
    // By now the row names the new file, so the former one is deleted unless another youth still
    // uses it. Should both names be equal, the row itself still matches in dropYouthPhoto and the
    // file stays.
    if (!photo.path.isEmpty())
        dropYouthPhoto(exchange.server, former);
    youthOk(exchange, QStringLiteral("Jeune modifié avec succès."));
}

void listeDesGroupes(Exchange& exchange)
{
    const std::optional<QString> church = exchange.request.queryValue(QStringLiteral("eglise_locale"));
    if (!church) {
        exchange.fail(400, QStringLiteral("Paramètre manquant : eglise_locale."));
        return;
    }
    // A church without groups is not an error: no row matches, and the reply is a success with an
    // empty list.
    const SqlResult rows = exchange.server.db.run(
        QStringLiteral("SELECT ID_GROUPE, nom FROM groupes WHERE eglise_locale = ? ORDER BY nom, ID_GROUPE"),
        {*church});
    if (!rows.ok) {
        exchange.fail(500, kInternalError);
        return;
    }
    QList<JsonReply> groups;
    for (const QVariantMap& row : rows.rows)
        groups.append(
            JsonReply()
                .add(QStringLiteral("ID_GROUPE"), row.value(QStringLiteral("ID_GROUPE")).toLongLong())
                .add(QStringLiteral("nom"), row.value(QStringLiteral("nom")).toString()));
    exchange.reply(200,
                   JsonReply().add(QStringLiteral("success"), true).add(QStringLiteral("groups"), groups));
}

// A text member of a JSON request, or none (after a 400) when it is missing or not a text.
std::optional<QString> youthJsonText(Exchange& exchange, const QJsonObject& object, const char* key)
{
    // An absent key gives an undefined value, which is not a string either, so absent, null and
    // numeric members end in the same 400. An ID_GROUPE sent as "5" passes, while the number 5
    // does not.
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isString()) {
        exchange.fail(400, QStringLiteral("Champ manquant : ") + QLatin1String(key) + QLatin1Char('.'));
        return std::nullopt;
    }
    return value.toString();
}

void creationGroupe(Exchange& exchange)
{
    const std::optional<QJsonObject> object = exchange.requireJsonObject();
    if (!object)
        return;
    const std::optional<QString> nom = youthJsonText(exchange, *object, "nom");
    // youthJsonText answers when it fails, so the second member is read only if the first was
    // found; otherwise one request could get two replies. A church present here also proves that
    // nom is present, which is why a single test follows.
    const std::optional<QString> church =
        nom ? youthJsonText(exchange, *object, "eglise_locale") : std::nullopt;
    if (!church)
        return;
    if (isBlank(*nom) || isBlank(*church)) {
        exchange.reply(200, JsonReply::failure(QStringLiteral("Le nom du groupe et l'église sont requis.")));
        return;
    }
    const SqlResult inserted = exchange.server.db.run(
        QStringLiteral("INSERT INTO groupes (nom, eglise_locale) VALUES (?, ?)"), {*nom, *church});
    // The pair of eglise_locale and nom is unique, so two churches may each have a group named
    // Shalom but one church may not have two. This test stands before the general one, which would
    // answer 500 for a mere duplicate.
    if (inserted.constraintFailed()) {
        exchange.reply(
            200, JsonReply::failure(QStringLiteral("Un groupe de ce nom existe déjà pour cette église.")));
        return;
    }
    if (!inserted.ok) {
        exchange.fail(500, kInternalError);
        return;
    }
    youthOk(exchange, QStringLiteral("Groupe créé avec succès."));
}

// Deletes a group of the given church together with its memberships; its youths stay in the
// register and can be assigned again.
void supprimeGroupe(Exchange& exchange)
{
    const std::optional<QJsonObject> object = exchange.requireJsonObject();
    if (!object)
        return;
    const std::optional<QString> id = youthJsonText(exchange, *object, "ID_GROUPE");
    const std::optional<QString> church =
        id ? youthJsonText(exchange, *object, "eglise_locale") : std::nullopt;
    if (!church)
        return;
    Database& db = exchange.server.db;
    SqlResult removed;
    const bool done = db.transaction([&] {
        // The subquery yields the id only if the group belongs to this church, so an id from
        // another church removes no memberships. It has to run before the group is deleted, since
        // it looks the group up in groupes.
        if (!db.run(QStringLiteral(
                        "DELETE FROM jeunes_par_groupe WHERE ID_GROUPE IN "
                        "(SELECT ID_GROUPE FROM groupes WHERE ID_GROUPE = ? AND eglise_locale = ?)"),
                    {*id, *church})
                 .ok)
            return false;
        removed = db.run(QStringLiteral("DELETE FROM groupes WHERE ID_GROUPE = ? AND eglise_locale = ?"),
                         {*id, *church});
        return removed.ok;
    });
    if (!done) {
        exchange.fail(500, kInternalError);
        return;
    }
    if (removed.changes == 0) {
        exchange.reply(200, JsonReply::failure(QStringLiteral("Groupe introuvable.")));
        return;
    }
    youthOk(exchange, QStringLiteral("Groupe supprimé avec succès."));
}

// Turns flat rows, one for each membership, into a list of groups with nested members. Rows are
// gathered in members until the group id changes, and the finished group is then appended.
void listeJeunesParGroupe(Exchange& exchange)
{
    const std::optional<QString> church = exchange.request.queryValue(QStringLiteral("eglise_locale"));
    if (!church) {
        exchange.fail(400, QStringLiteral("Paramètre manquant : eglise_locale."));
        return;
    }
    // The LEFT JOINs keep a group without members as one row whose youth columns are NULL. Sorting
    // by group name and id puts the rows of a group next to each other, which the loop needs:
    // scattered rows would open the same group several times. In SQL, joining texts with a NULL
    // gives NULL, so membre is null when nom or prenom is.
    const SqlResult rows = exchange.server.db.run(
        QStringLiteral("SELECT g.ID_GROUPE, g.nom AS nom_groupe, j.ID_JEUNE, p.ID_JEUNE_PAR_GROUPE, "
                       "j.nom || ' ' || j.prenom AS membre FROM groupes g "
                       "LEFT JOIN jeunes_par_groupe p ON p.ID_GROUPE = g.ID_GROUPE "
                       "LEFT JOIN jeunes j ON j.ID_JEUNE = p.ID_JEUNE "
                       "WHERE g.eglise_locale = ? ORDER BY g.nom, g.ID_GROUPE, j.nom, j.prenom"),
        {*church});
    if (!rows.ok) {
        exchange.fail(500, kInternalError);
        return;
    }
    QList<JsonReply> groups;
    QList<JsonReply> members;
    // Null until the first row has been read, which tells close that there is no group to append
    // yet.
    QVariant current;
    QString currentName;
    const auto close = [&] {
        if (!current.isNull())
            groups.append(JsonReply()
                              .add(QStringLiteral("nom_groupe"), currentName)
                              .add(QStringLiteral("membres"), members));
        members.clear();
    };
    for (const QVariantMap& row : rows.rows) {
        // With rows for group 1 (Ange), group 1 (Ruth) and group 2 (no youth), the first row opens
        // group 1, the third closes it with two members and opens group 2, and the final close
        // appends group 2 with an empty list.
        if (row.value(QStringLiteral("ID_GROUPE")) != current) {
            close();
            current = row.value(QStringLiteral("ID_GROUPE"));
            currentName = row.value(QStringLiteral("nom_groupe")).toString();
        }
        // The single row of an empty group: the group has been opened above, but there is no
        // member to add.
        if (row.value(QStringLiteral("ID_JEUNE")).isNull())
            continue;
        members.append(
            JsonReply()
                .add(QStringLiteral("membre"), youthText(row.value(QStringLiteral("membre"))))
                .add(QStringLiteral("ID_JEUNE"), row.value(QStringLiteral("ID_JEUNE")).toLongLong())
                .add(QStringLiteral("ID_JEUNE_PAR_GROUPE"),
                     row.value(QStringLiteral("ID_JEUNE_PAR_GROUPE")).toLongLong()));
    }
    // No further row follows to trigger the change of group, so the last one is appended here.
    // With no rows at all, current is still null and the list stays empty.
    close();
    exchange.reply(200,
                   JsonReply().add(QStringLiteral("success"), true).add(QStringLiteral("groups"), groups));
}

void supprimerJeuneDuGroupe(Exchange& exchange)
{
    const std::optional<QJsonObject> object = exchange.requireJsonObject();
    if (!object)
        return;
    const QJsonValue id = object->value(QStringLiteral("id_jeune"));
    const QJsonValue membership = object->value(QStringLiteral("id_jeune_par_groupe"));
    // Both ids must be JSON numbers here, the form in which listeJeunesParGroupe sends them,
    // whereas supprimeGroupe expects its id as a text.
    if (!id.isDouble() || !membership.isDouble()) {
        exchange.fail(400, QStringLiteral("Champs manquants : id_jeune, id_jeune_par_groupe."));
        return;
    }
    // Both ids must belong to the same membership row. If the youth has since been moved to
    // another group, the old membership id no longer matches and nothing is deleted.
    const SqlResult removed = exchange.server.db.run(
        QStringLiteral("DELETE FROM jeunes_par_groupe WHERE ID_JEUNE_PAR_GROUPE = ? AND ID_JEUNE = ?"),
        {membership.toInteger(), id.toInteger()});
    if (!removed.ok) {
        exchange.fail(500, kInternalError);
        return;
    }
    if (removed.changes == 0) {
        exchange.reply(200, JsonReply::failure(QStringLiteral("Ce jeune n'est pas dans ce groupe.")));
        return;
    }
    youthOk(exchange, QStringLiteral("Jeune retiré du groupe avec succès."));
}

void listeTousLesJeunes(Exchange& exchange)
{
    const std::optional<QString> church = exchange.request.queryValue(QStringLiteral("eglise_locale"));
    if (!church) {
        exchange.fail(400, QStringLiteral("Paramètre manquant : eglise_locale."));
        return;
    }
    // The LEFT JOINs keep youths without a group, whose affecte is then NULL. As ID_JEUNE is
    // unique in jeunes_par_groupe, a youth has at most one membership and appears once in the
    // list.
    const SqlResult rows = exchange.server.db.run(
        QStringLiteral("SELECT j.ID_JEUNE, j.nom, j.prenom, g.nom AS affecte FROM jeunes j "
                       "LEFT JOIN jeunes_par_groupe p ON p.ID_JEUNE = j.ID_JEUNE "
                       "LEFT JOIN groupes g ON g.ID_GROUPE = p.ID_GROUPE "
                       "WHERE j.eglise_locale = ? ORDER BY j.nom, j.prenom, j.ID_JEUNE"),
        {*church});
    if (!rows.ok) {
        exchange.fail(500, kInternalError);
        return;
    }
    QList<JsonReply> youth;
    youth.reserve(rows.rows.size());
    for (const QVariantMap& row : rows.rows)
        youth.append(JsonReply()
                         .add(QStringLiteral("ID_JEUNE"), row.value(QStringLiteral("ID_JEUNE")).toLongLong())
                         .add(QStringLiteral("nom"), row.value(QStringLiteral("nom")).toString())
                         .add(QStringLiteral("prenom"), row.value(QStringLiteral("prenom")).toString())
                         .add(QStringLiteral("affecte"), youthText(row.value(QStringLiteral("affecte")))));
    exchange.reply(200, JsonReply().add(QStringLiteral("success"), true).add(QStringLiteral("youth"), youth));
}

// Finds the group by name within the church, then inserts the selected youths in one transaction.
// Youths who cannot be assigned are passed over, and the reply gives the number actually added.
void affecterJeunes(Exchange& exchange)
{
    const std::optional<QJsonObject> object = exchange.requireJsonObject();
    if (!object)
        return;
    const QJsonValue ids = object->value(QStringLiteral("selected_youth_ids"));
    const std::optional<QString> group = youthJsonText(exchange, *object, "group_name");
    const std::optional<QString> church =
        group ? youthJsonText(exchange, *object, "eglise_locale") : std::nullopt;
    if (!church)
        return;
    if (!ids.isArray() || ids.toArray().isEmpty()) {
        exchange.reply(200, JsonReply::failure(QStringLiteral("Aucun jeune sélectionné.")));
        return;
    }
    Database& db = exchange.server.db;
    const SqlResult found =
        db.run(QStringLiteral("SELECT ID_GROUPE FROM groupes WHERE nom = ? AND eglise_locale = ?"),
               {*group, *church});
    if (!found.ok) {
        exchange.fail(500, kInternalError);
        return;
    }
    if (!found.first()) {
        exchange.reply(200, JsonReply::failure(QStringLiteral("Groupe introuvable.")));
        return;
    }
    const QVariant groupId = found.first()->value(QStringLiteral("ID_GROUPE"));
    int assigned = 0;
    // Separates a malformed id, answered with 400, from failed SQL, answered with 500; both leave
    // the transaction with false.
    bool refused = false;
    const bool done = db.transaction([&] {
        for (const QJsonValue& id : ids.toArray()) {
            // One id that is not a text gives up the whole batch, including the youths inserted
            // before it.
            if (!id.isString()) {
                refused = true;
                return false;
            }
            // Only a youth of this church that is in no group yet.
            const SqlResult inserted = db.run(
                QStringLiteral("INSERT OR IGNORE INTO jeunes_par_groupe (ID_JEUNE, ID_GROUPE) "
                               "SELECT ID_JEUNE, ? FROM jeunes WHERE ID_JEUNE = ? AND eglise_locale = ?"),
                {groupId, id.toString(), *church});
            if (!inserted.ok)
                return false;
            assigned += inserted.changes;
        }
        return true;
    });
    if (refused) {
        exchange.fail(400, QStringLiteral("Les identifiants doivent être des textes."));
        return;
    }
    if (!done) {
        exchange.fail(500, kInternalError);
        return;
    }
    youthOk(exchange, QString::number(assigned) + QStringLiteral(" jeune(s) affecté(s) au groupe ") + *group +
                          QLatin1Char('.'));
}

struct DemoYouth {
    const char* nom;
    const char* prenom;
};

// The twelve surnames and fifteen first names work together in seedDemoYouth: their lengths decide
// after how many youths a full name comes back.
const char* const kYouthSurnames[] = {"Kouassi",   "Yao",    "Koffi",  "Konan", "Aka",  "Brou",
                                      "N'Guessan", "Kouamé", "Adjoua", "Tanoh", "Assi", "Ehui"};
const char* const kYouthFirstNames[] = {"Ange",  "Grâce",  "Emmanuel", "Esther", "Samuel",
                                        "Ruth",  "David",  "Marie",    "Josué",  "Naomi",
                                        "Caleb", "Élodie", "Paul",     "Sarah",  "Daniel"};
const char* const kYouthGroups[] = {"Ebenezer", "Élim", "Maranatha", "Shalom", "Béthanie"};
const char* const kYouthPlaces[] = {"Cocody", "Yopougon", "Abobo", "Marcory", "Treichville", "Adjamé"};
const char* const kYouthJobs[] = {"Étudiant",      "Élève",       "Couturière",
                                  "Informaticien", "Commerçante", "Apprenti"};
const char* const kYouthRoles[] = {"Membre", "Choriste", "Secrétaire", "Trésorier", "Moniteur"};
const quint32 kYouthColours[] = {0x3F51B5, 0x009688, 0xE91E63, 0xFF9800, 0x795548, 0x607D8B};

} // namespace

// The tables are created before the routes are bound, so no handler can be reached without them.
// The statements use IF NOT EXISTS, so an existing register is kept.
void registerYouthRoutes(Server::Impl& server)
{
    server.createTables(kYouthSchema);
    Router& r = server.router;
    r.get(QStringLiteral("YULMARO/get_yulmaro_dashboard_data.php"), dashboardData);
    r.post(QStringLiteral("YULMARO/Liste_jeunes.php"), listeJeunes);
    r.post(QStringLiteral("YULMARO/Supprimer_jeune.php"), supprimerJeune);
    r.post(QStringLiteral("YULMARO/Saisie_jeune.php"), saisieJeune);
    r.post(QStringLiteral("YULMARO/Modifier_jeune.php"), modifierJeune);
    r.get(QStringLiteral("YULMARO/liste_des_groupes.php"), listeDesGroupes);
    r.post(QStringLiteral("YULMARO/creation_groupe.php"), creationGroupe);
    r.post(QStringLiteral("YULMARO/supprimeGroupe.php"), supprimeGroupe);
    r.get(QStringLiteral("YULMARO/liste_jeunes_par_groupe.php"), listeJeunesParGroupe);
    r.post(QStringLiteral("YULMARO/supprimer_jeune_du_groupe.php"), supprimerJeuneDuGroupe);
    r.get(QStringLiteral("YULMARO/liste_tous_les_jeunes.php"), listeTousLesJeunes);
    r.post(QStringLiteral("YULMARO/affecter_jeunes_aux_groupes.php"), affecterJeunes);
}

// Fills one church with invented youths, groups and portraits. It returns true when the data is
// stored or the church already has youths, and false when a step failed.
bool seedDemoYouth(Server::Impl& server)
{
    const QString church = QStringLiteral("Église Locale de Bethel");
    const SqlResult existing =
        server.db.run(QStringLiteral("SELECT COUNT(*) AS n FROM jeunes WHERE eglise_locale = ?"), {church});
    if (!existing.ok)
        return false;
    // A single youth in this church is enough to skip seeding, so repeated starts neither
    // duplicate the demo data nor touch what was entered since.
    if (existing.first() && existing.first()->value(QStringLiteral("n")).toLongLong() > 0)
        return true;
    // Lists the portrait files stored so far, since abandoning the transaction takes back the rows
    // but not the files.
    QList<QString> written;
    const bool stored = server.db.transaction([&] {
        QList<qint64> groups;
        for (const char* name : kYouthGroups) {
            const SqlResult inserted =
                server.db.run(QStringLiteral("INSERT INTO groupes (nom, eglise_locale) VALUES (?, ?)"),
                              {QString::fromUtf8(name), church});
            if (!inserted.ok)
                return false;
            groups.append(inserted.lastInsertId);
        }
        // 60 youths: one in five without a photo, one in six in no group.
        for (int index = 0; index < 60; ++index) {
            // A full name would repeat only after 60 youths, the least common multiple of 12 and
            // 15, so the 60 names all differ. The factor 7 shares no divisor with 15 and therefore
            // still reaches each first name: indexes 0, 1, 2, 3 take positions 0, 7, 14, 6.
            const QString nom = QString::fromUtf8(kYouthSurnames[index % std::size(kYouthSurnames)]);
            const QString prenom =
                QString::fromUtf8(kYouthFirstNames[(index * 7) % std::size(kYouthFirstNames)]);
            // The Enfant test comes first and takes indexes 4, 13, 22 and so on, whether even or
            // odd; the others alternate. This gives 7 Enfant, 26 Homme and 27 Femme.
            const QString civilite = index % 9 == 4   ? QStringLiteral("Enfant")
                                     : index % 2 == 0 ? QStringLiteral("Homme")
                                                      : QStringLiteral("Femme");
            QVariant photoName;
            // Indexes 2, 7, 12 and so on keep a null photoName, which stores NULL, so the listing
            // also shows youths without a portrait.
            if (index % 5 != 2) {
                const QByteArray png =
                    portraitPng(prenom, nom, kYouthColours[index % std::size(kYouthColours)]);
                const std::optional<QString> path = storeMedia(server, kYouthPhotoFolder, png);
                if (!path)
                    return false;
                written.append(*path);
                photoName = path->section(QLatin1Char('/'), -1);
            }
            // The telephone is built from the index: 0 gives "+225 05 10 20 30" and 59 gives "+225
            // 05 69 79 89", so each number differs and its parts keep two digits.
            const SqlResult inserted = server.db.run(
                QStringLiteral(
                    "INSERT INTO jeunes (nom, prenom, civilite, telephone, domicile, profession, "
                    "responsabilite, baptise, photo, eglise_locale) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {nom, prenom, civilite,
                 QStringLiteral("+225 05 %1 %2 %3").arg(10 + index).arg(20 + index % 70).arg(30 + index % 60),
                 QString::fromUtf8(kYouthPlaces[index % std::size(kYouthPlaces)]),
                 civilite == QLatin1String("Enfant")
                     ? QStringLiteral("Élève")
                     : QString::fromUtf8(kYouthJobs[index % std::size(kYouthJobs)]),
                 QString::fromUtf8(kYouthRoles[index % std::size(kYouthRoles)]),
                 index % 3 == 1 ? QStringLiteral("Non") : QStringLiteral("Oui"), photoName, church});
            if (!inserted.ok)
                return false;
            // Skips the membership for indexes 5, 11, 17 and so on. The other 50 youths are spread
            // by index over the five groups, ten in each.
            if (index % 6 == 5)
                continue;
            if (!server.db
                     .run(QStringLiteral("INSERT INTO jeunes_par_groupe (ID_JEUNE, ID_GROUPE) VALUES (?, ?)"),
                          {inserted.lastInsertId, groups.at(index % groups.size())})
                     .ok)
                return false;
        }
        return true;
    });
    // The rows are gone with the failed transaction, so the portraits written for them are removed
    // too.
    if (!stored) {
        for (const QString& path : written)
            removeMedia(server, path);
    }
    return stored;
}

} // namespace standin
