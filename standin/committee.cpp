/*
 * Runs two boards of a church, the committee and the youth bureau, with one set of handlers. A
 * BoardTable carries what differs between them (table, id column, photo folder, messages), and
 * each route is bound to one of the two constants. A member is a row plus an optional photo file,
 * and the handlers order their steps so that row and file stay in line: the file is written inside
 * the insert's transaction and dropped only after a deletion has gone through. The tables must
 * exist before the demo seeding, which counts their rows.
 */
#include "JsonRows.h"
#include "ServerImpl.h"

#include <algorithm>
#include <iterator>

namespace standin {

namespace {

// Both tables have the same columns apart from the id's name, which is what lets the shared
// statements work on either. photo_path is the one column that may be NULL, and NULL means that
// the member has no photo.
const QString kCommitteeSchema = QStringLiteral(R"(
CREATE TABLE IF NOT EXISTS comite_local (
    ID_COMITE_LOCAL INTEGER PRIMARY KEY,
    nom_prenom TEXT NOT NULL,
    poste TEXT NOT NULL,
    photo_path TEXT,
    eglise_locale TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS comite_local_eglise ON comite_local (eglise_locale);
CREATE TABLE IF NOT EXISTS bureau_yulmaro (
    ID_BUREAU INTEGER PRIMARY KEY,
    nom_prenom TEXT NOT NULL,
    poste TEXT NOT NULL,
    photo_path TEXT,
    eglise_locale TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS bureau_yulmaro_eglise ON bureau_yulmaro (eglise_locale);
)");

// One board's table: the local church's committee, or the youth bureau of the same church. The
// names are the stand-in's own constants; nothing from a request reaches them.
struct BoardTable {
    QString table;
    // Serves twice: as the column in the SQL and as the key of the id in the list reply.
    QString idColumn;
    QString photoFolder;
    QString notFound;
    // The youth bureau's entry answers {status, message} where the committee's answers {success, message}.
    bool statusReply = false;

    // Fills the table into %1 and, where the pattern has one, the id column into %2: "DELETE FROM
    // %1 WHERE %2 = ?" becomes "DELETE FROM bureau_yulmaro WHERE ID_BUREAU = ?". The test is there
    // because QString::arg warns when it is given more arguments than the text has places. The
    // question marks stay for the bound values.
    QString sql(const char* pattern) const
    {
        const QString text = QString::fromLatin1(pattern);
        return text.contains(QLatin1String("%2")) ? text.arg(table, idColumn) : text.arg(table);
    }
};

const BoardTable kCommitteeTable{QStringLiteral("comite_local"), QStringLiteral("ID_COMITE_LOCAL"),
                                 QStringLiteral("comite"), QStringLiteral("Membre du comité introuvable.")};
const BoardTable kBureauTable{QStringLiteral("bureau_yulmaro"), QStringLiteral("ID_BUREAU"),
                              QStringLiteral("YULMARO/photo_bureau"),
                              QStringLiteral("Membre du bureau introuvable."), true};

// A member id as the decimal digits of a positive integer, or none.
std::optional<qint64> committeeId(const QString& text)
{
    bool ok = false;
    const qint64 id = text.toLongLong(&ok);
    // Comparing with the number written back refuses the spellings that toLongLong lets through:
    // "007" reads as 7 and "+5" as 5, but neither equals its own text again.
    if (!ok || id <= 0 || text != QString::number(id))
        return std::nullopt;
    return id;
}

// A photo no member names any more is deleted, so that its address stops serving it.
void dropCommitteePhoto(Server::Impl& server, const BoardTable& board, const QVariant& path)
{
    // A member without a photo has a NULL path, and so there is no file to look for.
    if (path.isNull() || path.toString().isEmpty())
        return;
    // Call this only once the member's row is gone, otherwise that row is found here and the file
    // stays. If the query itself fails the file is kept, since another member may still use it.
    const SqlResult named = server.db.run(board.sql("SELECT 1 FROM %1 WHERE photo_path = ? LIMIT 1"), {path});
    if (named.ok && !named.first())
        removeMedia(server, path.toString());
}

void listeMembresComite(Exchange& exchange, const BoardTable& board)
{
    const std::optional<QString> church = exchange.request.queryValue(QStringLiteral("nom_eglise"));
    if (!church) {
        exchange.fail(400, QStringLiteral("Paramètre manquant : nom_eglise."));
        return;
    }
    // The reply is a bare array, without the success envelope. The callback reads columns by
    // index, so 0 to 3 must follow the SELECT list.
    const std::optional<QByteArray> body = jsonRows(
        exchange.server.db,
        board.sql("SELECT %2, nom_prenom, poste, photo_path FROM %1 WHERE eglise_locale = ? ORDER BY %2"),
        {*church}, "[", "]", [&board](QByteArray& out, const SqlRow& row) {
            out.append("{\"");
            out.append(board.idColumn.toLatin1());
            out.append("\":");
            out.append(QByteArray::number(row.value(0).toLongLong()));
            out.append(R"(,"nom_prenom":)");
            appendTextValue(out, row, 1);
            out.append(R"(,"poste":)");
            appendTextValue(out, row, 2);
            out.append(R"(,"photo_path":)");
            // A member without a photo gets the JSON literal null here, not a string.
            if (row.type(3) == SqlRow::Type::Null)
                out.append("null", 4);
            else
                appendTextValue(out, row, 3);
            out.append('}');
            return true;
        });
    exchange.replyList(body);
}

void supprimeComite(Exchange& exchange, const BoardTable& board)
{
    // A missing id becomes an empty text, which committeeId refuses like any other bad one.
    const std::optional<qint64> id =
        committeeId(exchange.request.queryValue(QStringLiteral("id")).value_or(QString()));
    if (!id) {
        exchange.fail(400, QStringLiteral("Identifiant de membre invalide."));
        return;
    }
    Database& db = exchange.server.db;
    // Declared outside the transaction because it is needed after it. When no row is found it
    // stays null, and dropCommitteePhoto then does nothing.
    QVariant photo;
    SqlResult removed;
    // The photo is read with the deletion, so that a change in between cannot leave its file behind.
    const bool done = db.transaction([&] {
        const SqlResult found = db.run(board.sql("SELECT photo_path FROM %1 WHERE %2 = ?"), {*id});
        if (!found.ok)
            return false;
        if (found.first())
            photo = found.first()->value(QStringLiteral("photo_path"));
        // Runs even when the SELECT found nothing; it then changes no row, and the check on
        // removed.changes below gives the answer.
        removed = db.run(board.sql("DELETE FROM %1 WHERE %2 = ?"), {*id});
        return removed.ok;
    });
    if (!done) {
        exchange.fail(500, kInternalError);
        return;
    }
    // An unknown member is a refusal with status 200, carrying the board's own message.
    if (removed.changes == 0) {
        exchange.reply(200, JsonReply::failure(board.notFound));
        return;
    }
    // The file goes last, after the transaction has succeeded: a deletion that was rolled back
    // would otherwise leave a member whose photo is gone.
    dropCommitteePhoto(exchange.server, board, photo);
    exchange.reply(200, JsonReply()
                            .add(QStringLiteral("success"), true)
                            .add(QStringLiteral("message"), QStringLiteral("Membre supprimé avec succès.")));
}

// The backend refuses a member without a name or a post.
bool committeeFieldsFilled(Exchange& exchange, const QStringList& names)
{
    // Replies itself at the first blank field, so a caller that gets false must return without
    // answering again.
    for (const QString& name : names) {
        if (isBlank(exchange.request.field(name))) {
            exchange.reply(200, JsonReply::failure(QStringLiteral("Veuillez remplir tous les champs.")));
            return false;
        }
    }
    return true;
}

void saisieNouveauMembreComite(Exchange& exchange, const BoardTable& board)
{
    const QStringList names{QStringLiteral("nom_prenom"), QStringLiteral("poste"),
                            QStringLiteral("eglise_locale")};
    // The order matters: the body must be multipart before its fields are looked for, and the
    // fields present before they are tested for blanks. The first check that fails ends the chain,
    // so the later ones add no second reply.
    if (!exchange.requireMultipart() || !exchange.requireFields(names) ||
        !committeeFieldsFilled(exchange, names))
        return;
    UploadedPhoto photo;
    if (!takeUploadedPhoto(exchange, board.photoFolder, &photo))
        return;
    const RecordedRequest& r = exchange.request;
    // Two flags because they answer different questions: fileFailed picks the error message, and
    // written tells whether a file is on disk that may have to be removed.
    bool fileFailed = false;
    bool written = false;
    // The file is written once the row is, and the row undone when the file cannot be written.
    const bool stored = exchange.server.db.transaction([&] {
        const bool inserted =
            exchange.server.db
                .run(board.sql(
                         "INSERT INTO %1 (nom_prenom, poste, photo_path, eglise_locale) VALUES (?, ?, ?, ?)"),
                     {r.field(QStringLiteral("nom_prenom")), r.field(QStringLiteral("poste")),
                      photo.path.isEmpty() ? QVariant() : QVariant(photo.path),
                      r.field(QStringLiteral("eglise_locale"))})
                .ok;
        // Without a photo the insert alone decides whether the transaction is kept.
        if (!inserted || photo.path.isEmpty())
            return inserted;
        written = writeMedia(exchange.server, photo.path, photo.content);
        fileFailed = !written;
        return written;
    });
    if (!stored) {
        // The row and the file both succeeded here and yet the transaction failed as a whole, so
        // the file belongs to no row and is taken away again.
        if (written)
            removeMedia(exchange.server, photo.path);
        exchange.fail(500,
                      fileFailed ? QStringLiteral("La photo n'a pas pu être enregistrée.") : kInternalError);
        return;
    }
    if (board.statusReply) {
        exchange.reply(201, JsonReply()
                                .add(QStringLiteral("status"), QStringLiteral("success"))
                                .add(QStringLiteral("message"),
                                     QStringLiteral("Membre du bureau enregistré avec succès.")));
        return;
    }
    exchange.reply(200,
                   JsonReply()
                       .add(QStringLiteral("success"), true)
                       .add(QStringLiteral("message"), QStringLiteral("Membre enregistré avec succès.")));
}

// Exists for the committee only, which is why the table name is written out here and no BoardTable
// is passed.
void modifComitelocal(Exchange& exchange)
{
    // photo_path must be among the posted fields although its value is not used.
    const QStringList names{QStringLiteral("id"), QStringLiteral("nom_prenom"), QStringLiteral("poste"),
                            QStringLiteral("photo_path")};
    if (!exchange.requireFormBody() || !exchange.requireFields(names))
        return;
    const std::optional<qint64> id = committeeId(exchange.request.field(QStringLiteral("id")));
    if (!id) {
        exchange.fail(400, QStringLiteral("Identifiant de membre invalide."));
        return;
    }
    // A shorter list than above: photo_path may be blank, the name and the post may not.
    if (!committeeFieldsFilled(exchange, {QStringLiteral("nom_prenom"), QStringLiteral("poste")}))
        return;
    // The photo is not changed here: the one stored stays, whatever address the form posts back.
    const SqlResult result = exchange.server.db.run(
        QStringLiteral("UPDATE comite_local SET nom_prenom = ?, poste = ? WHERE ID_COMITE_LOCAL = ?"),
        {exchange.request.field(QStringLiteral("nom_prenom")),
         exchange.request.field(QStringLiteral("poste")), *id});
    if (!result.ok) {
        exchange.fail(500, kInternalError);
        return;
    }
    // SQLite counts a matched row as changed even when the new values equal the old ones, so zero
    // means that no member has this id, not that nothing was edited.
    if (result.changes == 0) {
        exchange.reply(200, JsonReply::failure(QStringLiteral("Membre du comité introuvable.")));
        return;
    }
    exchange.reply(200, JsonReply()
                            .add(QStringLiteral("success"), true)
                            .add(QStringLiteral("message"), QStringLiteral("Membre modifié avec succès.")));
}

// Both texts are UTF-8 literals and go through QString::fromUtf8 before they are stored or drawn.
struct DemoCommitteeMember {
    const char* nom_prenom;
    const char* poste;
};

const DemoCommitteeMember kDemoCommittee[] = {
    {"Jean-Marc KOUASSI", "Pasteur"},
    {"Aya Marie KONAN", "Vice-présidente"},
    {"Emmanuel YAO", "Secrétaire"},
    {"Grâce N'GUESSAN", "Secrétaire adjointe"},
    {"Serge KOFFI", "Trésorier"},
    {"Adjoua AKA", "Trésorière adjointe"},
    {"Paul TRAORÉ", "Responsable jeunesse"},
    {"Esther BAMBA", "Responsable des femmes"},
    {"Samuel OUATTARA", "Diacre"},
    {"Ruth COULIBALY", "Responsable de la chorale"},
    {"Daniel ZADI", "Responsable de l'accueil"},
    {"Sarah ESSIS", "Conseillère"},
};
const DemoCommitteeMember kDemoBureau[] = {
    {"Kévin ASSI", "Président"},
    {"Mariam DIABATÉ", "Vice-présidente"},
    {"Yann KOUAMÉ", "Secrétaire général"},
    {"Ange N'DRI", "Trésorière"},
    {"Fabrice GNAHORÉ", "Responsable des activités"},
    {"Prisca LOBA", "Responsable de la louange"},
    {"Junior SORO", "Chargé de la communication"},
    {"Estelle YAPI", "Conseillère"},
};
// Taken in turn by the member's index: with six entries, index 7 gets entry 1. Adding or removing
// one needs no other change.
const quint32 kCommitteeColours[] = {0x1E88E5, 0x43A047, 0x8E24AA, 0xF4511E, 0x00897B, 0x3949AB};

// N is deduced from the array, so both demo lists, of different lengths, can be passed without a
// separate count.
template <std::size_t N>
bool seedDemoBoard(Server::Impl& server, const BoardTable& board, const DemoCommitteeMember (&members)[N])
{
    const SqlResult existing = server.db.run(board.sql("SELECT COUNT(*) AS n FROM %1"));
    if (!existing.ok)
        return false;
    if (existing.first() && existing.first()->value(QStringLiteral("n")).toLongLong() > 0)
        return true; // a data folder reused across runs keeps what it holds
    // The church of the demo logins, the local one and the youth one alike.
    const QString church = QStringLiteral("Église Locale de Bethel");
    // One transaction for the whole board: if a member fails, no row remains, and the next start
    // finds an empty table and tries again.
    return server.db.transaction([&] {
        int index = 0;
        for (const DemoCommitteeMember& demo : members) {
            const QString name = QString::fromUtf8(demo.nom_prenom);
            QString path;
            QByteArray content;
            // One member in five has no photo, so that the placeholder shows too.
            if (index % 5 != 4) {
                // The portrait is made from the first and the last word of the name; a middle name
                // is left out. In the list of twelve, indexes 4 and 9 skip this block; in the list
                // of eight, only index 4.
                content =
                    portraitPng(name.section(QLatin1Char(' '), 0, 0), name.section(QLatin1Char(' '), -1),
                                kCommitteeColours[index % std::size(kCommitteeColours)]);
                // No path from freshMediaPath is turned into an empty one and ends the seeding,
                // since an empty path would otherwise be stored as a member without a photo.
                path = freshMediaPath(board.photoFolder, content).value_or(QString());
                if (path.isEmpty())
                    return false;
            }
            const SqlResult inserted = server.db.run(
                board.sql(
                    "INSERT INTO %1 (nom_prenom, poste, photo_path, eglise_locale) VALUES (?, ?, ?, ?)"),
                {name, QString::fromUtf8(demo.poste), path.isEmpty() ? QVariant() : QVariant(path), church});
            if (!inserted.ok || (!path.isEmpty() && !writeMedia(server, path, content)))
                return false;
            // Counts members without a photo too, so both the gaps and the colours follow the
            // place in the list.
            ++index;
        }
        return true;
    });
}

// The same three routes for each board, bound to its table.
void registerBoardRoutes(Server::Impl& server, const BoardTable& board, const QString& list,
                         const QString& remove, const QString& save)
{
    // The handlers keep a reference to the board, so it must live as long as the routes do. The
    // two constants above do; a temporary BoardTable would not.
    server.router.get(list, [&board](Exchange& exchange) { listeMembresComite(exchange, board); });
    server.router.get(remove, [&board](Exchange& exchange) { supprimeComite(exchange, board); });
    server.router.post(save, [&board](Exchange& exchange) { saisieNouveauMembreComite(exchange, board); });
}

} // namespace

void registerCommitteeRoutes(Server::Impl& server)
{
    server.createTables(kCommitteeSchema);
    registerBoardRoutes(server, kCommitteeTable, QStringLiteral("liste_des_membre_comite.php"),
                        QStringLiteral("supprimeComite.php"),
                        QStringLiteral("SaisieNouveau_MembreComite.php"));
    server.router.post(QStringLiteral("modifComitelocal.php"), modifComitelocal);
    registerBoardRoutes(server, kBureauTable, QStringLiteral("YULMARO/liste_des_membre_bureau.php"),
                        QStringLiteral("YULMARO/supprimeBureau.php"),
                        QStringLiteral("YULMARO/EnregistreBureauDovuduz.php"));
}

// Each board has its own transaction. A failure in the first stops before the second, and a
// failure in the second leaves the first one's rows in place.
bool seedDemoCommittee(Server::Impl& server)
{
    return seedDemoBoard(server, kCommitteeTable, kDemoCommittee) &&
           seedDemoBoard(server, kBureauTable, kDemoBureau);
}

} // namespace standin
