/*
 * Keeps the cells of the local churches in one SQL table and answers three routes that list them,
 * delete one and add one. Each handler checks its input first, replies and returns at the first
 * problem, then runs a single statement whose outcome decides the reply. The handlers share no
 * state but the table, where the church is plain text matched exactly. Registering the routes
 * creates the table, so the demo seeding has to come after it.
 */
#include "JsonRows.h"
#include "ServerImpl.h"

#include <QJsonObject>

#include <algorithm>

namespace standin {

namespace {

// IF NOT EXISTS lets this run again on a data folder that already holds the table. The inserts
// leave out the INTEGER PRIMARY KEY, so the database numbers the rows itself.
const QString kCellsSchema = QStringLiteral(R"(
CREATE TABLE IF NOT EXISTS cellules (
    ID_CELLULE_QUARTIER INTEGER PRIMARY KEY,
    nom_cellule TEXT NOT NULL,
    responsable TEXT NOT NULL,
    quartier TEXT NOT NULL,
    jour TEXT NOT NULL,
    horaire TEXT NOT NULL,
    eglise_locale TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS cellules_eglise ON cellules (eglise_locale);
)");

void listerCellules(Exchange& exchange)
{
    const std::optional<QString> church = exchange.request.queryValue(QStringLiteral("eglise_locale"));
    if (!church) {
        exchange.fail(400, QStringLiteral("Paramètre manquant : eglise_locale."));
        return;
    }
    // The opening and closing texts are the reply's envelope, and the callback writes one object
    // per row. It writes no comma between objects, so it must not be made to add one.
    const std::optional<QByteArray> body = jsonRows(
        exchange.server.db,
        QStringLiteral(
            "SELECT ID_CELLULE_QUARTIER, nom_cellule, responsable, quartier, jour, horaire, eglise_locale "
            "FROM cellules WHERE eglise_locale = ? ORDER BY ID_CELLULE_QUARTIER"),
        {*church}, R"({"success":true,"data":[)", "]}", [](QByteArray& out, const SqlRow& row) {
            out.append(R"({"ID_CELLULE_QUARTIER":)");
            out.append(QByteArray::number(row.value(0).toLongLong()));
            // The names label the columns from index 1 on, so they must stay in the order of the
            // SELECT list.
            appendTextColumns(out, row, 1,
                              {"nom_cellule", "responsable", "quartier", "jour", "horaire", "eglise_locale"});
            out.append('}');
            return true;
        });
    exchange.replyList(body);
}

void supprimerCellule(Exchange& exchange)
{
    const std::optional<QJsonObject> body = exchange.requireJsonObject();
    if (!body)
        return;
    const QJsonValue idValue = body->value(QStringLiteral("id_cellule"));
    const QJsonValue church = body->value(QStringLiteral("eglise_locale"));
    bool ok = false;
    // The id is expected as a JSON string: "12" gives 12, while the number 12, a missing key or
    // "12a" leaves ok false and ends in the 400 below.
    const qint64 id = idValue.isString() ? idValue.toString().toLongLong(&ok) : 0;
    if (!ok || !church.isString()) {
        exchange.fail(
            400, QStringLiteral("Requête invalide : « id_cellule » et « eglise_locale » sont attendus."));
        return;
    }
    // A cell is deleted only from the church that names it.
    const SqlResult result = exchange.server.db.run(
        QStringLiteral("DELETE FROM cellules WHERE ID_CELLULE_QUARTIER = ? AND eglise_locale = ?"),
        {id, church.toString()});
    if (!result.ok) {
        exchange.fail(500, kInternalError);
        return;
    }
    // Zero changes covers both an id that does not exist and one that belongs to another church;
    // the two get the same answer.
    if (result.changes == 0) {
        exchange.fail(404, QStringLiteral("Cellule introuvable pour cette église."));
        return;
    }
    exchange.reply(200,
                   JsonReply()
                       .add(QStringLiteral("success"), true)
                       .add(QStringLiteral("message"), QStringLiteral("Cellule supprimée avec succès.")));
}

void enregistrerCellule(Exchange& exchange)
{
    const std::optional<QJsonObject> body = exchange.requireJsonObject();
    if (!body)
        return;
    // The values are bound by position, so this order must match the column list of the INSERT
    // below.
    const QStringList keys{QStringLiteral("nom_cellule"), QStringLiteral("responsable"),
                           QStringLiteral("quartier"),    QStringLiteral("jour"),
                           QStringLiteral("horaire"),     QStringLiteral("eglise_locale")};
    QVariantList values;
    for (const QString& key : keys) {
        const QJsonValue value = body->value(key);
        // A missing key reads as an undefined value, which is not a string either, so one test
        // covers both cases and names the key.
        if (!value.isString()) {
            exchange.fail(400, QStringLiteral("Champ manquant ou invalide : %1.").arg(key));
            return;
        }
        if (isBlank(value.toString())) {
            exchange.fail(400, QStringLiteral("Tous les champs sont obligatoires."));
            return;
        }
        // Text is stored without its outer spaces, the church name included, which the list and
        // the deletion later compare as a whole.
        values.append(value.toString().trimmed());
    }
    // This runs after the loop, so the day is already known to be a string that is not blank.
    if (!namesWeekday(body->value(QStringLiteral("jour")).toString())) {
        exchange.fail(400,
                      QStringLiteral("Le jour doit nommer un jour de la semaine (par exemple « Lundi »)."));
        return;
    }
    if (!isHoursText(body->value(QStringLiteral("horaire")).toString())) {
        exchange.fail(400, QStringLiteral("L'horaire doit s'écrire comme « 19h00 » ou « 19h00 - 21h00 »."));
        return;
    }
    // One placeholder per entry of keys: a new field needs its key, its column and its question
    // mark together.
    const SqlResult result = exchange.server.db.run(
        QStringLiteral(
            "INSERT INTO cellules (nom_cellule, responsable, quartier, jour, horaire, eglise_locale) "
            "VALUES (?, ?, ?, ?, ?, ?)"),
        values);
    // The result is not checked here: a failed insert is passed on as it is, and replyInserted has
    // to answer it.
    exchange.replyInserted(result, QStringLiteral("Cellule enregistrée avec succès."));
}

} // namespace

void registerCellRoutes(Server::Impl& server)
{
    server.createTables(kCellsSchema);
    server.router.get(QStringLiteral("lister_cellules.php"), listerCellules);
    server.router.post(QStringLiteral("supprimer_cellule.php"), supprimerCellule);
    server.router.post(QStringLiteral("enregistrer_cellule.php"), enregistrerCellule);
}

// Returns false only when the database fails. A table that already has rows counts as success and
// is left alone.
bool seedDemoCells(Server::Impl& server)
{
    const SqlResult existing = server.db.run(QStringLiteral("SELECT COUNT(*) AS n FROM cellules"));
    if (!existing.ok)
        return false;
    // COUNT(*) gives a row even for an empty table, so first() can be read once the query is ok.
    // Any single row, of whatever church, stops the seeding.
    if (existing.first()->value(QStringLiteral("n")).toLongLong() > 0)
        return true;
    struct DemoCell {
        const char* nom;
        const char* responsable;
        const char* quartier;
        const char* jour;
        const char* horaire;
    };
    // These rows go straight into the table without the checks of enregistrerCellule, so a new one
    // should name a weekday and write its hours in the form that handler accepts.
    static const DemoCell kCells[] = {
        {"Cellule Béthanie", "Kossi Agbeko", "Tokoin", "Lundi", "18h30 - 20h00"},
        {"Cellule Siloé", "Afi Mensah", "Bè", "Mardi", "19h00 - 20h30"},
        {"Cellule Emmaüs", "Yao Dossou", "Adidogomé", "Mercredi", "18h00 - 19h30"},
        {"Cellule Jéricho", "Ablavi Kpodar", "Agoè", "Jeudi", "19h00 - 21h00"},
        {"Cellule Galilée", "Komlan Amegbor", "Hédzranawoé", "Vendredi", "18h30 - 20h00"},
        {"Cellule Sion", "Mawuena Lawson", "Nyékonakpoè", "Samedi", "16h00 - 18h00"},
        {"Cellule Hébron", "Edem Gbeassor", "Kodjoviakopé", "Lundi", "19h00 - 20h30"},
        {"Cellule Canaan", "Dela Amouzou", "Baguida", "Mardi", "18h00 - 19h30"},
        {"Cellule Béthel", "Sena Akakpo", "Djidjolé", "Mercredi", "19h00 - 20h30"},
        {"Cellule Nazareth", "Elom Tete", "Avédji", "Jeudi", "18h30 - 20h00"},
        {"Cellule Horeb", "Essi Kouassi", "Totsi", "Vendredi", "19h00 - 21h00"},
        {"Cellule Carmel", "Messan Ayivi", "Aflao Gakli", "Dimanche", "15h00 - 17h00"},
    };
    const QString church = QStringLiteral("Église Locale de Bethel");
    // All rows or none: a table left half filled would count as already seeded on the next run.
    return server.db.transaction([&] {
        for (const DemoCell& cell : kCells) {
            const SqlResult inserted = server.db.run(
                QStringLiteral(
                    "INSERT INTO cellules (nom_cellule, responsable, quartier, jour, horaire, eglise_locale) "
                    "VALUES (?, ?, ?, ?, ?, ?)"),
                {QString::fromUtf8(cell.nom), QString::fromUtf8(cell.responsable),
                 QString::fromUtf8(cell.quartier), QString::fromUtf8(cell.jour),
                 QString::fromUtf8(cell.horaire), church});
            if (!inserted.ok)
                return false;
        }
        return true;
    });
}

} // namespace standin
