/*
 * Keeps the members of local churches in the `fideles` table and serves them over four routes that
 * list, add, change and delete them, with an optional photo file for each member. A handler checks
 * its request first, answers and stops at the first problem, and otherwise works on the shared
 * database and replies in JSON. Rows and photo files are kept in step: a file is written inside
 * the transaction that stores its row, and an old file is deleted only after the change has gone
 * through. The rest draws small portraits as PNG and fills one church with demo members. The table
 * must have been created before a handler or the seeding runs.
 */
#include "JsonRows.h"
#include "ServerImpl.h"

#include <QHash>
#include <QMutex>

#include <sodium.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>

namespace standin {

namespace {

// The inserts leave out ID_FIDELE, so the database assigns it. Only eglise_locale must be
// non-null; telephone and photo are stored as null when there is none. The index serves the
// queries that pick out one church, in the listing and in the seeding.
const QString kMembersSchema = QStringLiteral(R"(
CREATE TABLE IF NOT EXISTS fideles (
    ID_FIDELE INTEGER PRIMARY KEY,
    nom TEXT,
    prenom TEXT,
    telephone TEXT,
    domicile TEXT,
    responsabilite TEXT,
    profession TEXT,
    baptise TEXT,
    eglise_locale TEXT NOT NULL,
    photo TEXT,
    civilite TEXT
);
CREATE INDEX IF NOT EXISTS fideles_eglise ON fideles (eglise_locale);
)");

// Rows hold the bare file name, while paths handed to the media functions start with this folder.
// Photo::column strips the folder and dropPhotoFile puts it back, so the two must change together.
const QString kPhotoFolder = QStringLiteral("fidele");

// The member fields the forms send, in their order on the wire.
const QStringList kMemberFields = {
    QStringLiteral("nom"),
    QStringLiteral("prenom"),
    QStringLiteral("profession"),
    QStringLiteral("eglise_locale"),
    QStringLiteral("telephone"),
    QStringLiteral("domicile"),
    QStringLiteral("responsabilite"),
    QStringLiteral("baptise"),
    QStringLiteral("civilite"),
};

// Column order of a member as listeFideles.php writes it.
const QStringList kColumns = {
    QStringLiteral("ID_FIDELE"),  QStringLiteral("nom"),      QStringLiteral("prenom"),
    QStringLiteral("telephone"),  QStringLiteral("domicile"), QStringLiteral("responsabilite"),
    QStringLiteral("profession"), QStringLiteral("baptise"),  QStringLiteral("eglise_locale"),
    QStringLiteral("photo"),      QStringLiteral("civilite"),
};

// The position of each of kColumns in a row, or -1 when the table has no such column (its value is
// then null); the last of two columns of one name wins, as it did when rows were keyed by name.
QList<int> columnPositions(const SqlRow& row)
{
    // Starting from -1 lets a column the table lacks show up as such. With the columns of
    // kMembersSchema the result is simply 0 to 10; a table with an extra column in front would
    // give 1 to 11, since unknown names are skipped.
    QList<int> positions(kColumns.size(), -1);
    for (int c = 0; c < row.columnCount(); ++c) {
        const qsizetype index = kColumns.indexOf(QString::fromUtf8(row.columnName(c)));
        if (index >= 0)
            positions[index] = c;
    }
    return positions;
}

// Streams the members of one church, in ID order, into a JSON array. Each object is written by
// hand from ready-made key texts and column positions, which avoids building a map or a JSON
// object per row.
void listeFideles(Exchange& exchange)
{
    const std::optional<QString> church = exchange.request.queryValue(QStringLiteral("nom_eglise"));
    if (!church) {
        exchange.fail(400, QStringLiteral("Paramètre manquant : nom_eglise."));
        return;
    }
    // Every key's JSON text once, and where its column is in the rows.
    static const QList<QByteArray> keys = [] {
        // Holds ready-to-append pieces such as "nom": with the quotes and the colon. They are
        // built on the first request and shared by later ones, in the same order as kColumns, so
        // that one index serves both lists.
        QList<QByteArray> texts;
        for (const QString& column : kColumns) {
            QByteArray text;
            appendJsonString(text, column.toUtf8());
            texts.append(text + ':');
        }
        return texts;
    }();
    QList<int> positions;
    // Every value as the backend's database driver gives it: a text, or null.
    const std::optional<QByteArray> body =
        jsonRows(exchange.server.db,
                 QStringLiteral("SELECT * FROM fideles WHERE eglise_locale = ? ORDER BY ID_FIDELE"),
                 {*church}, "[", "]", [&](QByteArray& out, const SqlRow& row) {
                     // Column names are read from a row, so the positions can only be worked out
                     // once the first one arrives. An empty list means "not yet done": once filled
                     // it has one entry per kColumns name, so later rows skip this. A church with
                     // no members never gets here.
                     if (positions.isEmpty())
                         positions = columnPositions(row);
                     out.append('{');
                     for (qsizetype i = 0; i < kColumns.size(); ++i) {
                         if (i > 0)
                             out.append(',');
                         out.append(keys.at(i));
                         const int column = positions.at(i);
                         // The test for -1 must come first, because it is not a column that `row`
                         // could be asked about.
                         if (column < 0 || row.type(column) == SqlRow::Type::Null)
                             out.append("null", 4);
                         else
                             appendTextValue(out, row, column);
                     }
                     out.append('}');
                     return true;
                 });
    exchange.replyList(body);
}

// A photo checked and named, written only once its row is.
struct Photo {
    QString path; // "fidele/<name>"; empty when none was sent
    QByteArray content;

    // The value for the photo column: the part after the last slash, so "fidele/a.png" is stored
    // as "a.png". Without a photo it is a null QVariant, which stores NULL and not an empty text.
    QVariant column() const
    {
        return path.isEmpty() ? QVariant() : QVariant(path.section(QLatin1Char('/'), -1));
    }
};

// RowFailed covers each failure that is not the file's: a refused statement as well as a
// transaction that does not complete after the file was written. failStore picks its message by
// this difference.
enum class Stored { Done, RowFailed, FileFailed };

// The row and the photo file together: the file is written once the row is, and the row is undone
// when the file cannot be written, so that no row names a missing file and no file outlives its row.
Stored storeWithPhoto(Server::Impl& server, const Photo& photo, const std::function<bool()>& writeRow)
{
    // Both flags live outside the lambda because they are needed once the transaction has ended.
    // If writeRow fails, both stay false and the result is RowFailed; if the file cannot be
    // written, fileFailed is true and the result is FileFailed.
    bool fileFailed = false;
    bool written = false;
    const bool stored = server.db.transaction([&] {
        if (!writeRow())
            return false;
        if (photo.path.isEmpty())
            return true;
        written = writeMedia(server, photo.path, photo.content);
        fileFailed = !written;
        return written;
    });
    if (stored)
        return Stored::Done;
    // Reached with `written` true only when the lambda succeeded but the transaction as a whole
    // did not. The row is gone then, so the file has to go too, and the result is RowFailed.
    if (written)
        removeMedia(server, photo.path);
    return fileFailed ? Stored::FileFailed : Stored::RowFailed;
}

// A photo no member names any more is deleted, so that its address stops serving it.
void dropPhotoFile(Server::Impl& server, const QVariant& name)
{
    // A member stored without a photo has nothing to delete. Without this test the path below
    // would be just the folder and a slash.
    if (name.isNull() || name.toString().isEmpty())
        return;
    // Call this after the row has been deleted or changed, or that row would still count as naming
    // the photo and the file would stay. The file is deleted only when the query worked and found
    // no row; a failed query keeps it, since another member may still use it.
    const SqlResult named =
        server.db.run(QStringLiteral("SELECT 1 FROM fideles WHERE photo = ? LIMIT 1"), {name});
    if (named.ok && !named.first())
        removeMedia(server, kPhotoFolder + QLatin1Char('/') + name.toString());
}

// Deletes one member by ID and then the photo file, if no other row names it. An unknown ID is not
// an error for the database: the deletion changes no row, and the client is told so with a status
// 200.
void supprimeFidele(Exchange& exchange)
{
    const std::optional<QJsonObject> object = exchange.requireJsonObject();
    if (!object)
        return;
    const QJsonValue id = object->value(QStringLiteral("id_fidele"));
    if (!id.isString() && !id.isDouble()) {
        exchange.fail(400, QStringLiteral("Champ manquant : id_fidele."));
        return;
    }
    // The ID may come as a JSON text or as a number, so "12" and 12 both end up as the text "12".
    // Qt's toInteger gives 0 for a number that is not whole.
    const QString idText = id.isString() ? id.toString() : QString::number(id.toInteger());
    Database& db = exchange.server.db;
    // Filled inside the transaction but used after it, for the reply and for deleting the file.
    // For an unknown ID `photo` stays null.
    QVariant photo;
    SqlResult removed;
    // The photo is read with the deletion, so that a change in between cannot leave its file behind.
    const bool done = db.transaction([&] {
        const SqlResult found =
            db.run(QStringLiteral("SELECT photo FROM fideles WHERE ID_FIDELE = ?"), {idText});
        if (!found.ok)
            return false;
        if (found.first())
            photo = found.first()->value(QStringLiteral("photo"));
        removed = db.run(QStringLiteral("DELETE FROM fideles WHERE ID_FIDELE = ?"), {idText});
        return removed.ok;
    });
    if (!done) {
        exchange.fail(500, QStringLiteral("Erreur interne du serveur."));
        return;
    }
    // The transaction succeeded here even if there was nothing to delete, so the count of changed
    // rows is what tells an unknown member from a deleted one.
    if (removed.changes == 0) {
        exchange.reply(200, JsonReply::failure(QStringLiteral("Fidèle introuvable.")));
        return;
    }
    // Runs after the transaction on purpose: were the file deleted inside it and the deletion then
    // undone, the row would be back but name a file that is gone.
    dropPhotoFile(exchange.server, photo);
    exchange.reply(200, JsonReply()
                            .add(QStringLiteral("success"), true)
                            .add(QStringLiteral("message"), QStringLiteral("Fidèle supprimé avec succès.")));
}

// The member entry carries the access token when the server was given one.
bool tokenAccepted(Exchange& exchange)
{
    const QString& token = exchange.server.options.accessToken;
    if (token.isEmpty())
        return true;
    const QByteArray expected = (QStringLiteral("Bearer ") + token).toUtf8();
    const QByteArray given = exchange.request.header(QStringLiteral("Authorization")).toUtf8();
    // The sizes are compared first because sodium_memcmp reads the same number of bytes from both
    // sides; a shorter header would be read past its end. For the token "abc" the header must be
    // exactly "Bearer abc", 10 bytes. sodium_memcmp takes the same time wherever the bytes differ,
    // so the timing does not tell how much of a guess was right.
    if (given.size() == expected.size() &&
        sodium_memcmp(given.constData(), expected.constData(), static_cast<size_t>(expected.size())) == 0)
        return true;
    exchange.fail(401, QStringLiteral("Accès refusé : jeton d'accès invalide."));
    return false;
}

// The uploaded photo, checked and named but not yet written. Returns false after answering when it
// is refused; `photo` stays empty when none was sent.
bool takePhoto(Exchange& exchange, Photo* photo)
{
    UploadedPhoto uploaded;
    if (!takeUploadedPhoto(exchange, kPhotoFolder, &uploaded))
        return false;
    *photo = {uploaded.path, uploaded.content};
    return true;
}

// Answers a failed storeWithPhoto.
void failStore(Exchange& exchange, Stored stored)
{
    exchange.fail(500, stored == Stored::FileFailed ? QStringLiteral("La photo n'a pas pu être enregistrée.")
                                                    : QStringLiteral("Erreur interne du serveur."));
}

// Run after requireFields, which asks for the full list of fields; here three of them must also
// hold more than blanks. The others may be empty. The refusal goes out with status 200 and a
// failure body, as for an unknown member.
bool requiredFilled(Exchange& exchange)
{
    // The backend refuses a member without a name or a church.
    for (const char* name : {"nom", "prenom", "eglise_locale"}) {
        if (isBlank(exchange.request.field(QString::fromLatin1(name)))) {
            exchange.reply(
                200, JsonReply::failure(QStringLiteral("Veuillez remplir tous les champs obligatoires.")));
            return false;
        }
    }
    return true;
}

// Adds one member with an optional photo. The checks run from left to right and stop at the first
// that fails, so the token is looked at before the form. Nothing is answered here after a failed
// check: each one must have replied itself before returning false.
void enregistrerFidele(Exchange& exchange)
{
    if (!tokenAccepted(exchange) || !exchange.requireMultipart() || !exchange.requireFields(kMemberFields) ||
        !requiredFilled(exchange))
        return;
    Photo photo;
    if (!takePhoto(exchange, &photo))
        return;
    const RecordedRequest& r = exchange.request;
    // The lambda runs inside the transaction opened by storeWithPhoto, before the photo file is
    // written. The values follow the column list of the statement, not the order of kMemberFields,
    // so a new column has to be added at the same place in both.
    const Stored stored = storeWithPhoto(exchange.server, photo, [&] {
        return exchange.server.db
            .run(QStringLiteral("INSERT INTO fideles (nom, prenom, telephone, domicile, responsabilite, "
                                "profession, baptise, eglise_locale, photo, civilite) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {r.field(QStringLiteral("nom")), r.field(QStringLiteral("prenom")),
                  r.field(QStringLiteral("telephone")), r.field(QStringLiteral("domicile")),
                  r.field(QStringLiteral("responsabilite")), r.field(QStringLiteral("profession")),
                  r.field(QStringLiteral("baptise")), r.field(QStringLiteral("eglise_locale")),
                  photo.column(), r.field(QStringLiteral("civilite"))})
            .ok;
    });
    if (stored != Stored::Done) {
        failStore(exchange, stored);
        return;
    }
    exchange.reply(200,
                   JsonReply()
                       .add(QStringLiteral("success"), true)
                       .add(QStringLiteral("message"), QStringLiteral("Fidèle enregistré avec succès.")));
}

// Replaces a member's fields and, if a new photo came, its photo. The row is looked up twice: once
// to answer an unknown ID early, and once inside the transaction to learn which photo is being
// replaced.
void modifierFidele(Exchange& exchange)
{
    // Works on a copy, since kMemberFields is shared with enregistrerFidele, where a new member
    // has no ID to send.
    QStringList fields = kMemberFields;
    fields.prepend(QStringLiteral("id_fidele"));
    if (!exchange.requireMultipart() || !exchange.requireFields(fields) || !requiredFilled(exchange))
        return;
    const RecordedRequest& r = exchange.request;
    const QString id = r.field(QStringLiteral("id_fidele"));
    // Used only to see whether the member exists, before the uploaded photo is examined. The photo
    // name it reads may be out of date by the time of the update, so it is not used.
    const SqlResult existing =
        exchange.server.db.run(QStringLiteral("SELECT photo FROM fideles WHERE ID_FIDELE = ?"), {id});
    if (!existing.ok) {
        exchange.fail(500, QStringLiteral("Erreur interne du serveur."));
        return;
    }
    if (!existing.first()) {
        exchange.reply(200, JsonReply::failure(QStringLiteral("Fidèle introuvable.")));
        return;
    }
    Photo photo;
    if (!takePhoto(exchange, &photo))
        return;
    Database& db = exchange.server.db;
    QVariant formerPhoto;
    const Stored stored = storeWithPhoto(exchange.server, photo, [&] {
        // Read again with the change: the photo it replaces is the one the row names now.
        const SqlResult current =
            db.run(QStringLiteral("SELECT photo FROM fideles WHERE ID_FIDELE = ?"), {id});
        // A member deleted since the first look ends here: the transaction is undone, no photo is
        // written, and the client gets the general error with status 500 rather than "Fidèle
        // introuvable.".
        if (!current.ok || !current.first())
            return false;
        formerPhoto = current.first()->value(QStringLiteral("photo"));
        // Without a new photo the stored one stays.
        const QVariant keptPhoto = photo.path.isEmpty() ? formerPhoto : photo.column();
        return db
            .run(QStringLiteral("UPDATE fideles SET nom = ?, prenom = ?, telephone = ?, domicile = ?, "
                                "responsabilite = ?, "
                                "profession = ?, baptise = ?, eglise_locale = ?, photo = ?, civilite = ? "
                                "WHERE ID_FIDELE = ?"),
                 {r.field(QStringLiteral("nom")), r.field(QStringLiteral("prenom")),
                  r.field(QStringLiteral("telephone")), r.field(QStringLiteral("domicile")),
                  r.field(QStringLiteral("responsabilite")), r.field(QStringLiteral("profession")),
                  r.field(QStringLiteral("baptise")), r.field(QStringLiteral("eglise_locale")), keptPhoto,
                  r.field(QStringLiteral("civilite")), id})
            .ok;
    });
    if (stored != Stored::Done) {
        failStore(exchange, stored);
        return;
    }
    // Without a new photo the row still names formerPhoto, so there is nothing to drop. With one,
    // the row has already moved on to the new name, which lets dropPhotoFile see whether the old
    // file is still in use.
    if (!photo.path.isEmpty())
        dropPhotoFile(exchange.server, formerPhoto);
    exchange.reply(200, JsonReply()
                            .add(QStringLiteral("success"), true)
                            .add(QStringLiteral("message"), QStringLiteral("Fidèle modifié avec succès.")));
}

// --- demo portraits: initials on a coloured disc, written as PNG without any image library ---

quint32 crc32(const QByteArray& data)
{
    // The table is filled on first use without a lock of its own. That works because appendChunk
    // is the only caller, and portraitPng calls it while holding drawnLock; a caller elsewhere
    // would need its own protection.
    static quint32 table[256];
    static bool ready = false;
    if (!ready) {
        for (quint32 n = 0; n < 256; ++n) {
            // Each entry is the remainder of one byte after eight steps, lowest bit first, as
            // PNG's CRC-32 requires. For n = 128 seven steps only shift, down to 1, and the eighth
            // gives 0xEDB88320.
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
        ready = true;
    }
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : data)
        crc = table[(crc ^ static_cast<quint8>(byte)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// PNG stores its numbers with the highest byte first whatever the machine's own order: the side 96
// becomes 00 00 00 60.
void appendBigEndian(QByteArray& out, quint32 value)
{
    out += char((value >> 24) & 0xFF);
    out += char((value >> 16) & 0xFF);
    out += char((value >> 8) & 0xFF);
    out += char(value & 0xFF);
}

// Writes length, type, data and checksum. The length counts the data alone, while the checksum
// covers type and data, which is why the two are joined first. `type` must have at least four
// characters. The 13-byte IHDR data makes a chunk of 25 bytes.
void appendChunk(QByteArray& png, const char* type, const QByteArray& data)
{
    appendBigEndian(png, quint32(data.size()));
    const QByteArray typed = QByteArray(type, 4) + data;
    png += typed;
    appendBigEndian(png, crc32(typed));
}

// 5 × 7 capitals, one row per byte, the leftmost pixel in bit 4.
const quint8 kGlyphs[26][7] = {
    {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}, {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E},
    {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}, {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E},
    {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}, {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10},
    {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}, {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11},
    {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}, {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C},
    {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}, {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F},
    {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}, {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11},
    {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}, {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10},
    {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}, {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11},
    {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}, {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04},
    {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}, {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04},
    {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}, {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11},
    {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04}, {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F},
};

// Finds the first letter from A to Z in a word and returns its row in kGlyphs, 0 to 25.
// Decomposing splits an accented letter into a plain one and a mark, so "Élodie" gives E, which is
// 4. A word without such a letter, an empty one included, gives X, so the result is always a valid
// index.
int glyphIndex(const QString& word)
{
    const QString base = word.normalized(QString::NormalizationForm_D).toUpper();
    for (const QChar c : base) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            return c.unicode() - 'A';
    }
    return 'X' - 'A';
}

} // namespace

// Draws a 96 × 96 RGBA PNG: the initials of `prenom` and `nom` in white on a disc of colour `rgb`,
// given as 0xRRGGBB, with a transparent surround. The same initials and colour return the stored
// bytes of the first drawing.
QByteArray portraitPng(const QString& prenom, const QString& nom, quint32 rgb)
{
    constexpr int kSide = 96;
    constexpr int kScale = 5;
    const int glyphs[2] = {glyphIndex(prenom), glyphIndex(nom)};
    // A portrait depends only on its two letters and its colour, and the demo draws the same few
    // hundred again for every church and every server started: each is drawn and compressed once.
    static QMutex drawnLock;
    static QHash<quint64, QByteArray> drawn;
    // The letters sit above the 32 bits of the colour, so the parts cannot overlap. A and K on
    // 0x43A047 give (0 << 40) | (10 << 32) | 0x43A047, which is 0xA0043A047. Swapping the initials
    // gives another key, as the picture differs.
    const quint64 key = (quint64(glyphs[0]) << 40) | (quint64(glyphs[1]) << 32) | rgb;
    // Held until the function returns, so lookup, drawing and insertion are one step: two threads
    // asking for the same portrait draw it once. It also guards the table in crc32. Entries are
    // never removed.
    const QMutexLocker locker(&drawnLock);
    if (const auto found = drawn.constFind(key); found != drawn.constEnd())
        return found.value();
    // Two letters of 25 pixels with a gap of 5 make 55. Integer division then gives left = 20 and
    // top = 30, so the letters cover x 20 to 44 and 50 to 74, and y 30 to 64.
    const int textWidth = 2 * 5 * kScale + kScale;
    const int left = (kSide - textWidth) / 2;
    const int top = (kSide - 7 * kScale) / 2;
    const auto letterPixel = [&](int x, int y) {
        const int gy = (y - top) / kScale;
        // The test on y itself is needed because integer division rounds towards zero: for y = 29,
        // (29 - 30) / 5 is 0, which would pass for the first row of the glyph.
        if (y < top || gy >= 7)
            return false;
        for (int g = 0; g < 2; ++g) {
            const int gx0 = left + g * (5 * kScale + kScale);
            if (x < gx0 || x >= gx0 + 5 * kScale)
                continue;
            const int gx = (x - gx0) / kScale;
            // Column 0 is the leftmost pixel and sits in bit 4, hence the shift by 4 - gx. With x
            // = 20 the first letter is read at bit 4, with x = 44 at bit 0.
            return ((kGlyphs[glyphs[g]][gy] >> (4 - gx)) & 1) != 0;
        }
        return false;
    };
    QByteArray raw;
    raw.reserve((kSide * 4 + 1) * kSide);
    // The middle of 96 pixels lies between pixels 47 and 48, at 47.5. The radius of 47 leaves room
    // for the soft edge inside the picture.
    const double centre = (kSide - 1) / 2.0;
    const double radius = kSide / 2.0 - 1;
    for (int y = 0; y < kSide; ++y) {
        raw += char(0); // no filter
        for (int x = 0; x < kSide; ++x) {
            const double d = std::hypot(x - centre, y - centre);
            // Fades the edge over one pixel: fully opaque up to 46.5 from the centre, half at 47,
            // transparent from 47.5. The corners, about 67 away, get 0. The letters stay within
            // about 33 of the centre, so they are always opaque.
            const double coverage = std::clamp(radius - d + 0.5, 0.0, 1.0);
            const bool letter = letterPixel(x, y);
            raw += char(letter ? 255 : (rgb >> 16) & 0xFF);
            raw += char(letter ? 255 : (rgb >> 8) & 0xFF);
            raw += char(letter ? 255 : rgb & 0xFF);
            raw += char(int(std::lround(coverage * 255)));
        }
    }
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    appendBigEndian(header, kSide);
    appendBigEndian(header, kSide);
    header += char(8); // bits per channel
    header += char(6); // RGBA
    // The three zeros are the compression method, the filter method and "not interlaced". They
    // complete the 13 bytes that IHDR must have.
    header += char(0);
    header += char(0);
    header += char(0);
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", qCompress(raw, 9).mid(4)); // qCompress prefixes the zlib stream with its length
    appendChunk(png, "IEND", QByteArray());
    drawn.insert(key, png);
    return png;
}

namespace {

struct DemoMember {
    const char* nom;
    const char* prenom;
    const char* civilite;
};

// A member's place in this list decides its photo, colour, telephone, district, role, profession
// and baptism in seedDemoMembers, so inserting an entry in the middle changes those that follow.
// The texts are read as UTF-8, so the source must be saved that way.
const DemoMember kDemoMembers[] = {
    {"KOUASSI", "Jean-Marc", "Homme"}, {"KONAN", "Aya Marie", "Femme"}, {"YAO", "Emmanuel", "Homme"},
    {"N'GUESSAN", "Grâce", "Femme"},   {"KOFFI", "Serge", "Homme"},     {"AKA", "Adjoua", "Femme"},
    {"TRAORÉ", "Paul", "Homme"},       {"BAMBA", "Esther", "Femme"},    {"OUATTARA", "Samuel", "Homme"},
    {"COULIBALY", "Ruth", "Femme"},    {"ASSI", "Josué", "Enfant"},     {"BROU", "Rébecca", "Femme"},
    {"GNAGNE", "David", "Homme"},      {"DJÉDJÉ", "Élodie", "Femme"},   {"ZADI", "Daniel", "Homme"},
    {"LOUKOU", "Christelle", "Femme"}, {"AMANI", "Joseph", "Homme"},    {"ESSIS", "Sarah", "Enfant"},
    {"TANOH", "Isaac", "Homme"},       {"DIALLO", "Déborah", "Femme"},  {"KOUAMÉ", "Timothée", "Homme"},
    {"ACHI", "Priscille", "Femme"},    {"BLÉ", "Étienne", "Homme"},     {"SEKA", "Naomi", "Enfant"},
    {"AHOUA", "Philippe", "Homme"},    {"DOUKOURÉ", "Lydie", "Femme"},  {"GBAGBO", "Aimé", "Homme"},
    {"KACOU", "Marthe", "Femme"},      {"N'DRI", "Élie", "Enfant"},     {"TOURÉ", "Salomé", "Femme"},
    {"ABOUA", "Barnabé", "Homme"},     {"YAPI", "Eunice", "Femme"},     {"KOUADIO", "Silas", "Homme"},
    {"MEL", "Dorcas", "Femme"},        {"AMON", "Jonas", "Enfant"},     {"ETTIEN", "Judith", "Femme"},
    {"KRAGBÉ", "Nathan", "Homme"},     {"OBOU", "Léa", "Femme"},        {"DAGO", "Matthieu", "Homme"},
    {"ZOUZOU", "Abigaïl", "Femme"},    {"BOKA", "Caleb", "Homme"},      {"ANOH", "Tabitha", "Femme"},
};

const char* const kProfessions[] = {"Enseignant", "Commerçante", "Infirmière",  "Comptable",   "Étudiant",
                                    "Mécanicien", "Couturière",  "Agriculteur", "Ingénieur",   "Chauffeur",
                                    "Médecin",    "Menuisier",   "Secrétaire",  "Électricien", "Retraité"};
// "Membre" stands here three times in twelve so that it comes up more often than the other roles.
const char* const kRoles[] = {"Diacre",
                              "Chantre",
                              "Membre",
                              "Trésorier",
                              "Ancien",
                              "Membre",
                              "Moniteur école du dimanche",
                              "Accueil",
                              "Intercesseur",
                              "Membre",
                              "Responsable jeunesse",
                              "Secrétaire"};
const char* const kQuartiers[] = {"Cocody",   "Yopougon", "Abobo",   "Marcory",    "Treichville",
                                  "Koumassi", "Adjamé",   "Plateau", "Port-Bouët", "Bingerville"};
const quint32 kColours[] = {0x1E88E5, 0x43A047, 0x8E24AA, 0xF4511E, 0x00897B, 0x3949AB, 0xD81B60, 0x6D4C41};

} // namespace

// Creates the table and ties the handlers to their paths. It must run before seedDemoMembers,
// which reads and fills that table.
void registerMemberRoutes(Server::Impl& server)
{
    server.createTables(kMembersSchema);
    server.router.get(QStringLiteral("listeFideles.php"), listeFideles);
    server.router.post(QStringLiteral("supprimeFidele.php"), supprimeFidele);
    server.router.post(QStringLiteral("enregistrerFidele.php"), enregistrerFidele);
    server.router.post(QStringLiteral("modifierFidele.php"), modifierFidele);
}

// Fills one church with the demo members in a single transaction. Returns true when they were
// added or the church already had members, and false when a query, a photo name or a file failed.
bool seedDemoMembers(Server::Impl& server)
{
    const QString church = QStringLiteral("Église Locale de Bethel");
    const SqlResult existing =
        server.db.run(QStringLiteral("SELECT COUNT(*) AS n FROM fideles WHERE eglise_locale = ?"), {church});
    if (!existing.ok)
        return false;
    // A data folder reused across runs already holds them.
    if (existing.first() && existing.first()->value(QStringLiteral("n")).toLongLong() > 0)
        return true;
    // Returning false from the lambda undoes the rows inserted so far. A half-filled church would
    // otherwise pass for a seeded one at the next start.
    return server.db.transaction([&] {
        int index = 0;
        for (const DemoMember& demo : kDemoMembers) {
            const QString nom = QString::fromUtf8(demo.nom);
            const QString prenom = QString::fromUtf8(demo.prenom);
            const QString civilite = QString::fromUtf8(demo.civilite);
            const bool child = civilite == QLatin1String("Enfant");
            Photo photo;
            // One member in four has no photo, so that the default avatar shows too.
            if (index % 4 != 3) {
                photo.content = portraitPng(prenom, nom, kColours[index % std::size(kColours)]);
                // The name must be known before the insert, because the row stores it; the file
                // itself follows after. No name comes back as an empty path and ends the seeding.
                photo.path = freshMediaPath(kPhotoFolder, photo.content).value_or(QString());
                if (photo.path.isEmpty())
                    return false;
            }
            QVariant telephone;
            // Places 5, 12, 19 and so on keep a null telephone, so that the listing also shows a
            // missing number. Each group is 10 plus a remainder below 90 and so always has two
            // digits: index 1 gives 17, 23, 27 and 39.
            if (index % 7 != 5)
                telephone = QStringLiteral("+225 07 %1 %2 %3 %4")
                                .arg(10 + (index * 7) % 90)
                                .arg(10 + (index * 13) % 90)
                                .arg(10 + (index * 17) % 90)
                                .arg(10 + (index * 29) % 90);
            // Children get a fixed role and profession in place of the rotating ones. The lists
            // have 10, 12 and 15 entries, so district, role and profession drift apart from one
            // member to the next. Every third member, from index 2 on, is marked as not baptised.
            const SqlResult inserted = server.db.run(
                QStringLiteral("INSERT INTO fideles (nom, prenom, telephone, domicile, responsabilite, "
                               "profession, baptise, eglise_locale, photo, civilite) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {nom, prenom, telephone, QString::fromUtf8(kQuartiers[index % std::size(kQuartiers)]),
                 child ? QStringLiteral("Membre") : QString::fromUtf8(kRoles[index % std::size(kRoles)]),
                 child ? QStringLiteral("Élève")
                       : QString::fromUtf8(kProfessions[index % std::size(kProfessions)]),
                 index % 3 == 2 ? QStringLiteral("Non") : QStringLiteral("Oui"), church, photo.column(),
                 civilite});
            // The portrait is written once its row is.
            if (!inserted.ok || (!photo.path.isEmpty() && !writeMedia(server, photo.path, photo.content)))
                return false;
            ++index;
        }
        return true;
    });
}

} // namespace standin
