#include "JsonRows.h"
#include "ServerImpl.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <algorithm>
#include <iterator>

namespace standin {

namespace {

// The churches the national bureaus know, and what the stand-in keeps of its own for them: the
// worship head counts and the two bureaus' members. Members and committees are the local
// families' tables (members.cpp, committee.cpp), the youth register the youth family's (youth.cpp).
const QString kNationalSchema = QStringLiteral(R"(
CREATE TABLE IF NOT EXISTS eglises (
    id_eglise INTEGER PRIMARY KEY,
    nom_eglise TEXT NOT NULL UNIQUE,
    adresse_eglise TEXT
);
CREATE TABLE IF NOT EXISTS effectifs_culte (
    id INTEGER PRIMARY KEY,
    dateEffectif TEXT NOT NULL,
    eglise_locale TEXT NOT NULL,
    effectif_homme INTEGER NOT NULL,
    effectif_femmes INTEGER NOT NULL,
    effectif_enfants INTEGER NOT NULL,
    effectif_visiteurs INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS effectifs_culte_eglise ON effectifs_culte (eglise_locale, dateEffectif);
CREATE TABLE IF NOT EXISTS bureau_national (
    id INTEGER PRIMARY KEY,
    bureau TEXT NOT NULL,
    nom_prenom TEXT NOT NULL,
    poste TEXT NOT NULL,
    photo_path TEXT
);
)");

// The two bureaus: their member table key, their photo folder and their reply's id key.
struct NationalBureau {
    // Stored in the `bureau` column of bureau_national and matched in every query on that table,
    // so changing it would hide the rows already saved.
    const char* name;
    // Rows keep only a photo's file name. Deletion rebuilds the media path by putting this folder
    // and a slash in front, so it must stay the folder the upload was stored under.
    const char* photoFolder;
    // The key a member's row id goes out under in the list reply; both bureaus draw their ids from
    // the same table.
    const char* idKey;
};
const NationalBureau kBureauUlmaro{"BN", "BN/photo_membre_comite", "ID_BUREAU_ULMARO_NATIONAL"};
const NationalBureau kBureauYulmaro{"BN_YULMARO", "BN_YULMARO/photo_membre_bureau", "ID"};

// Asks SQLite's own catalogue, with the name bound as a value. A failed query also gives false, so
// callers then treat the table as absent.
bool tableExists(Database& db, const QString& name)
{
    const SqlResult found =
        db.run(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"), {name});
    return found.ok && !found.rows.isEmpty();
}

// Every church: those the bureau registered, and any a member register names.
QStringList churchNames(Database& db)
{
    // UNION drops duplicates, so a church that is both registered and named by members comes out
    // once. The result column takes its name from the first SELECT, which is why the loop reads
    // nom_eglise for both halves.
    QString sql = QStringLiteral("SELECT nom_eglise FROM eglises");
    if (tableExists(db, QStringLiteral("fideles")))
        sql += QStringLiteral(" UNION SELECT eglise_locale FROM fideles");
    // ORDER BY 1 sorts the combined result by its single column. The order matters to
    // effectifsParEglise, which numbers churches by their place in this list.
    const SqlResult found = db.run(sql + QStringLiteral(" ORDER BY 1"));
    QStringList names;
    for (const QVariantMap& row : found.rows)
        names.append(row.value(QStringLiteral("nom_eglise")).toString());
    return names;
}

// The address a photo is fetched from: the stand-in's own root, as the client reached it.
QString absoluteMedia(const Exchange& exchange, const QString& folder, const QVariant& stored)
{
    // An empty string is the answer for no photo; the searches turn it into a JSON null.
    if (stored.isNull() || stored.toString().isEmpty())
        return {};
    const QString value = stored.toString();
    // A value that is already a full address goes out unchanged.
    if (value.startsWith(QLatin1String("http")))
        return value;
    // A value with a slash is taken as a path below the root, a bare file name gets the folder
    // first: with folder "fidele", "a.png" becomes "fidele/a.png" while "x/a.png" stays as it is.
    const QString path = value.contains(QLatin1Char('/')) ? value : folder + QLatin1Char('/') + value;
    return QStringLiteral("http://") + exchange.request.header(QStringLiteral("Host")) +
           QStringLiteral("/taviro/") + path;
}

// A bare JSON array of objects, as the searches answer.
QByteArray nationalArray(const QList<JsonReply>& objects)
{
    QByteArray out("[");
    for (const JsonReply& object : objects) {
        // Only the opening bracket is there before the first object, so a length above 1 means an
        // object has been written and a comma is due.
        if (out.size() > 1)
            out.append(',');
        out.append(object.toJson());
    }
    out.append(']');
    return out;
}

// Keeps a database NULL apart from an empty text: the first becomes null, the second "".
QJsonValue textOrNull(const QVariant& value)
{
    return value.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(value.toString());
}

// --- rows written straight from the query into the reply ---

// The start of every photo address of one reply: the stand-in's own root, as the client reached it.
QString mediaRoot(const Exchange& exchange)
{
    // The same for every row of a reply, so handlers compute it once and hand it to appendPhoto,
    // where absoluteMedia would read the header again for each photo.
    return QStringLiteral("http://") + exchange.request.header(QStringLiteral("Host")) +
           QStringLiteral("/taviro/");
}

// `,"key":` then the column as text, or null when it holds none.
void appendTextOrNull(QByteArray& out, const char* key, const SqlRow& row, int column)
{
    // The comma comes first, so the object must already hold a member; the callers write the id
    // before anything else. The key is copied without escaping and must therefore be plain text
    // that needs none.
    out.append(",\"", 2).append(key).append("\":", 2);
    if (row.type(column) == SqlRow::Type::Null)
        out.append("null", 4);
    else
        appendTextValue(out, row, column);
}

// A text as a JSON string, exactly as QJsonDocument writes it.
void appendJsonText(QByteArray& out, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    // The cast to uchar matters: where char is signed, bytes of 0x80 and above are negative and
    // would pass the comparison as ASCII.
    const bool ascii = std::all_of(utf8.cbegin(), utf8.cend(), [](char c) { return uchar(c) < 0x80; });
    if (ascii) {
        appendJsonString(out, utf8);
        return;
    }
    // Any other text is wrapped in a one-element array, written compactly and stripped of its
    // first and last byte, the brackets: ["é"] leaves "é" with its quotes. Compact form is
    // required, as indented output would leave line breaks around the string.
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    out.append(array.constData() + 1, array.size() - 2);
}

// `,"photo":` then the photo's absolute address below `root`, or null without one, as absoluteMedia
// gives it.
void appendPhoto(QByteArray& out, const QString& root, const QString& folder, const SqlRow& row, int column)
{
    out.append(R"(,"photo":)");
    // NULL and an empty text both end up as an empty value here, so both are sent as null.
    const QString value = row.type(column) == SqlRow::Type::Null ? QString() : row.value(column).toString();
    if (value.isEmpty())
        out.append("null", 4);
    else if (value.startsWith(QLatin1String("http")))
        appendJsonText(out, value);
    else
        appendJsonText(out,
                       root + (value.contains(QLatin1Char('/')) ? value : folder + QLatin1Char('/') + value));
}

// --- the youth register, kept by the youth family (youth.cpp) ---

// The youth counts the register gives: total, men, women, children, baptised, non-baptised.
const QString kYouthCountColumns =
    QStringLiteral("COUNT(*), COALESCE(SUM(civilite = 'Homme'), 0), COALESCE(SUM(civilite = 'Femme'), 0), "
                   "COALESCE(SUM(civilite = 'Enfant'), 0), COALESCE(SUM(baptise = 'Oui'), 0), "
                   "COALESCE(SUM(baptise = 'Non'), 0)");

// Reads six consecutive columns starting at `first`, in the order of kYouthCountColumns. Callers
// pick counts by position (0 total, 1 men, 2 women, 3 children, 4 baptised, 5 non-baptised), so
// the column list, this loop and those indexes must change together.
QList<qint64> youthCountsOf(const SqlRow& row, int first)
{
    QList<qint64> counts;
    for (int c = first; c < first + 6; ++c)
        counts.append(row.integer(c));
    return counts;
}

// Youth counts of the whole register.
QList<qint64> youthCounts(Database& db)
{
    // The zeros stand if the scan delivers no row, so callers can index 0 to 5 without a check. On
    // an empty register the query still gives one row, where COALESCE turns the NULL of SUM into
    // 0.
    QList<qint64> counts{0, 0, 0, 0, 0, 0};
    db.scan(QStringLiteral("SELECT %1 FROM jeunes").arg(kYouthCountColumns), {},
            [&](const SqlRow& row) { counts = youthCountsOf(row, 0); });
    return counts;
}

// Youth counts of each church that has youths, where a youth's church is its `eglise_locale`, in one
// pass over the register (a read through the church index would visit every youth's row apart).
QHash<QString, QList<qint64>> youthCountsPerChurch(Database& db)
{
    QHash<QString, QList<qint64>> perChurch;
    db.scan(QStringLiteral("SELECT eglise_locale, %1 FROM jeunes NOT INDEXED GROUP BY eglise_locale")
                .arg(kYouthCountColumns),
            {}, [&](const SqlRow& row) {
                // Rows without a church form a group of their own under NULL. It is left out here,
                // though youthCounts still counts those youths. The counts start at column 1
                // because column 0 is the name.
                if (row.type(0) != SqlRow::Type::Null) // no church's name
                    perChurch.insert(row.value(0).toString(), youthCountsOf(row, 1));
            });
    return perChurch;
}

// --- statistics ---

void tableauDeBordBn(Exchange& exchange)
{
    // Only the presence of the two parameters is checked. Their values do not narrow the counts,
    // which cover the whole fideles table.
    if (!exchange.request.queryValue(QStringLiteral("church_name")) ||
        !exchange.request.queryValue(QStringLiteral("typeAdmin"))) {
        exchange.fail(400, QStringLiteral("Paramètres manquants : church_name et typeAdmin."));
        return;
    }
    Database& db = exchange.server.db;
    // Stays empty when there is no fideles table. Each lookup below then gives an invalid
    // QVariant, which toLongLong reads as 0, so the reply has the same keys either way.
    QVariantMap counts;
    if (tableExists(db, QStringLiteral("fideles"))) {
        // SUM over a comparison counts the rows where it is true, as SQLite yields 1 or 0. A
        // member whose civilite or baptise is NULL or some other word counts in the total but in
        // none of that column's groups, so the groups need not add up to the total.
        const SqlResult found = db.run(QStringLiteral(
            "SELECT COUNT(*) AS total_fideles, COALESCE(SUM(civilite = 'Homme'), 0) AS total_hommes, "
            "COALESCE(SUM(civilite = 'Femme'), 0) AS total_femmes, COALESCE(SUM(civilite = 'Enfant'), 0) AS "
            "total_enfants, "
            "COALESCE(SUM(LOWER(profession) = 'pasteur'), 0) AS total_pasteurs, "
            "COALESCE(SUM(baptise = 'Oui'), 0) AS total_baptises, COALESCE(SUM(baptise = 'Non'), 0) AS "
            "total_non_baptises "
            "FROM fideles"));
        // An aggregate without GROUP BY gives exactly one row even on an empty table, so a missing
        // row is treated as an error and not as zero members.
        if (!found.ok || !found.first()) {
            exchange.fail(500, kInternalError);
            return;
        }
        counts = *found.first();
    }
    JsonReply data;
    for (const char* key : {"total_hommes", "total_femmes", "total_baptises", "total_non_baptises",
                            "total_enfants", "total_pasteurs"})
        data.add(QString::fromLatin1(key), counts.value(QString::fromLatin1(key)).toLongLong());
    // Counted from the merged name list, so a church known only through its members is included.
    data.add(QStringLiteral("total_eglises"), qint64(churchNames(db).size()));
    data.add(QStringLiteral("total_fideles"), counts.value(QStringLiteral("total_fideles")).toLongLong());
    exchange.reply(200, JsonReply()
                            .add(QStringLiteral("success"), true)
                            .add(QStringLiteral("message"), QStringLiteral("Données récupérées avec succès."))
                            .add(QStringLiteral("data"), data));
}

// The persons counted here come from the youth register, while effectif_eglise is the number of
// all churches churchNames finds, with or without youths.
void dashboardDataYulmaro(Exchange& exchange)
{
    Database& db = exchange.server.db;
    const QList<qint64> youth = youthCounts(db);
    exchange.reply(200, JsonReply()
                            .add(QStringLiteral("success"), true)
                            .add(QStringLiteral("message"), QStringLiteral("Données récupérées avec succès."))
                            .add(QStringLiteral("data"),
                                 JsonReply()
                                     .add(QStringLiteral("effectif_eglise"), qint64(churchNames(db).size()))
                                     .add(QStringLiteral("total_fideles"), youth[0])
                                     .add(QStringLiteral("effectif_homme"), youth[1])
                                     .add(QStringLiteral("effectif_femme"), youth[2])
                                     .add(QStringLiteral("effectif_enfant"), youth[3])
                                     .add(QStringLiteral("total_baptise"), youth[4])
                                     .add(QStringLiteral("total_non_baptise"), youth[5])));
}

// One grouped query gives the counts of all churches, which are then matched by name to the full
// church list. A church without members still gets its line, with zeros.
void effectifsParEglise(Exchange& exchange)
{
    Database& db = exchange.server.db;
    const bool members = tableExists(db, QStringLiteral("fideles"));
    QHash<QString, QVariantMap> perChurch;
    if (members) {
        const SqlResult found =
            db.run(QStringLiteral("SELECT eglise_locale, COUNT(*) AS effectif_total, COALESCE(SUM(civilite = "
                                  "'Homme'), 0) AS total_hommes, "
                                  "COALESCE(SUM(civilite = 'Femme'), 0) AS total_femmes, "
                                  "COALESCE(SUM(civilite = 'Enfant'), 0) AS total_enfants, "
                                  "COALESCE(SUM(baptise = 'Oui'), 0) AS total_baptises, COALESCE(SUM(baptise "
                                  "= 'Non'), 0) AS total_non_baptises "
                                  "FROM fideles NOT INDEXED GROUP BY eglise_locale"));
        if (!found.ok) {
            exchange.fail(500, kInternalError);
            return;
        }
        for (const QVariantMap& row : found.rows)
            perChurch.insert(row.value(QStringLiteral("eglise_locale")).toString(), row);
    }
    QList<JsonReply> churches;
    qint64 id = 0;
    // id_eglise is the church's place in the sorted list, from 1, and not the key of its row in
    // eglises. A new church that sorts earlier shifts the numbers after it.
    for (const QString& name : churchNames(db)) {
        // A name without a group gives an empty map, whose missing keys read as 0 below.
        const QVariantMap counts = perChurch.value(name);
        JsonReply church;
        church.add(QStringLiteral("id_eglise"), ++id).add(QStringLiteral("nom_eglise"), name);
        for (const char* key : {"total_hommes", "total_femmes", "total_baptises", "total_non_baptises",
                                "effectif_total", "total_enfants"})
            church.add(QString::fromLatin1(key), counts.value(QString::fromLatin1(key)).toLongLong());
        churches.append(church);
    }
    exchange.reply(200,
                   JsonReply().add(QStringLiteral("success"), true).add(QStringLiteral("data"), churches));
}

// Joins three sources by church name: the address from eglises, the counts from the youth register
// and the list of names from churchNames, which decides the lines and their order.
void effectifsJeunesParEglise(Exchange& exchange)
{
    Database& db = exchange.server.db;
    QHash<QString, QString> addresses;
    // The loop keeps the temporary result alive, because `rows` is a data member of it. Going
    // through a function that returned a reference to the rows would not extend its life.
    for (const QVariantMap& row :
         db.run(QStringLiteral("SELECT nom_eglise, adresse_eglise FROM eglises")).rows)
        addresses.insert(row.value(QStringLiteral("nom_eglise")).toString(),
                         row.value(QStringLiteral("adresse_eglise")).toString());
    const QHash<QString, QList<qint64>> perChurch = youthCountsPerChurch(db);
    QList<JsonReply> churches;
    for (const QString& name : churchNames(db)) {
        // The default must have six entries, since the counts are read by index below.
        const QList<qint64> youth = perChurch.value(name, {0, 0, 0, 0, 0, 0});
        JsonReply church;
        church.add(QStringLiteral("nom_eglise"), name);
        // A NULL address was turned into an empty string when the hash was filled, so a church
        // without an address and one missing from eglises both send null.
        if (addresses.contains(name) && !addresses.value(name).isEmpty())
            church.add(QStringLiteral("adresse_eglise"), addresses.value(name));
        else
            church.add(QStringLiteral("adresse_eglise"), QJsonValue(QJsonValue::Null));
        church.add(QStringLiteral("total_membres"), youth[0])
            .add(QStringLiteral("total_hommes"), youth[1])
            .add(QStringLiteral("total_femmes"), youth[2])
            .add(QStringLiteral("total_enfants"), youth[3]);
        churches.append(church);
    }
    exchange.reply(200,
                   JsonReply().add(QStringLiteral("success"), true).add(QStringLiteral("data"), churches));
}

// --- churches and their people ---

void getEglises(Exchange& exchange)
{
    QJsonArray names;
    for (const QString& name : churchNames(exchange.server.db))
        names.append(name);
    exchange.reply(200, JsonReply().add(QStringLiteral("success"), true).add(QStringLiteral("data"), names));
}

// The persons of one church from `table`, each with its id under `idKey` and an absolute photo.
void personsOfChurch(Exchange& exchange, const QString& table, const QString& idKey,
                     const QString& photoFolder)
{
    // Only the blank test ignores surrounding spaces, if any; the query compares the name as it
    // was sent, so it must equal the stored eglise_locale.
    const std::optional<QString> church = exchange.request.queryValue(QStringLiteral("nom_eglise"));
    if (!church || isBlank(*church)) {
        exchange.fail(400, QStringLiteral("Paramètre manquant : nom_eglise."));
        return;
    }
    // A register that does not exist is answered as an empty list with status 200, not as an
    // error.
    if (!tableExists(exchange.server.db, table)) {
        exchange.replyBytes(200, "[]", "application/json");
        return;
    }
    // Built once, as every object opens with the same key. The key is both the column name in the
    // query and the JSON name, for example {"ID_FIDELE": followed by the number.
    const QByteArray idKeyJson = "{\"" + idKey.toUtf8() + "\":";
    const QString root = mediaRoot(exchange);
    // Table and column names cannot be bound as SQL parameters, so they are put into the text with
    // arg and must be fixed names from the callers, never request input. The church, which does
    // come from the request, is bound to the placeholder.
    const std::optional<QByteArray> body = jsonRows(
        exchange.server.db,
        QStringLiteral("SELECT %1, nom, prenom, telephone, domicile, responsabilite, profession, baptise, "
                       "eglise_locale, "
                       "photo FROM %2 WHERE eglise_locale = ? ORDER BY nom, prenom")
            .arg(idKey, table),
        {*church}, "[", "]", [&](QByteArray& out, const SqlRow& row) {
            out.append(idKeyJson).append(QByteArray::number(row.integer(0)));
            // These keys must follow the order of the SELECT: column 0 is the id, key i belongs to
            // column i + 1, and the photo is column 9. Adding a column means changing the query,
            // this array, the loop bound and the photo's index.
            const char* keys[] = {"nom",        "prenom",  "telephone",    "domicile", "responsabilite",
                                  "profession", "baptise", "eglise_locale"};
            for (int i = 0; i < 8; ++i)
                appendTextOrNull(out, keys[i], row, i + 1);
            appendPhoto(out, root, photoFolder, row, 9);
            out.append('}');
            return true;
        });
    exchange.replyList(body);
}

void listeFidelesBN(Exchange& exchange)
{
    personsOfChurch(exchange, QStringLiteral("fideles"), QStringLiteral("ID_FIDELE"),
                    QStringLiteral("fidele"));
}

void listeJeunesBN(Exchange& exchange)
{
    personsOfChurch(exchange, QStringLiteral("jeunes"), QStringLiteral("ID_JEUNE"),
                    QStringLiteral("YULMARO/photo_jeune"));
}

// The pattern fixes the shape, four, two and two digits, and QDate then rejects days the calendar
// lacks: 2023-02-30 has the right shape but is no valid date. The zero-padded shape also matters
// to the date query, which compares dates as text.
bool isWireDay(const QString& text)
{
    // Static, so the expression is built once and reused by later calls.
    static const QRegularExpression pattern(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    return pattern.match(text).hasMatch() && QDate::fromString(text, Qt::ISODate).isValid();
}

// Lists the head counts of one church, newest first, over all dates or within a range when both
// ends are given.
void listeEffectifsCulte(Exchange& exchange)
{
    // No reply is sent from here when either check fails, so both must run before anything else
    // uses the form.
    if (!exchange.requireFormBody() || !exchange.requireFields({QStringLiteral("eglise_locale")}))
        return;
    const RecordedRequest& r = exchange.request;
    const QString church = r.field(QStringLiteral("eglise_locale"));
    // Presence is looked up in the form's own pairs, so a date field sent empty still counts as
    // sent and then fails isWireDay, instead of being taken for no filter.
    const bool hasStart = std::any_of(r.form.cbegin(), r.form.cend(),
                                      [](const auto& f) { return f.first == QLatin1String("startDate"); });
    const bool hasEnd = std::any_of(r.form.cbegin(), r.form.cend(),
                                    [](const auto& f) { return f.first == QLatin1String("endDate"); });
    const QString start = r.field(QStringLiteral("startDate"));
    const QString end = r.field(QStringLiteral("endDate"));
    // The dates come as a pair or not at all: one alone is refused, and so is a pair with an
    // invalid day. The text of the two fields is judged only when they were sent.
    if (hasStart != hasEnd || (hasStart && (!isWireDay(start) || !isWireDay(end)))) {
        exchange.fail(400, QStringLiteral("Dates invalides : startDate et endDate au format AAAA-MM-JJ."));
        return;
    }
    QString sql = QStringLiteral(
        "SELECT dateEffectif, eglise_locale, effectif_homme, effectif_femmes, effectif_enfants, "
        "effectif_visiteurs FROM effectifs_culte WHERE eglise_locale = ?");
    QVariantList params{church};
    if (hasStart) {
        // BETWEEN includes both end days. Comparing text works because year, month and day stand
        // in that order with fixed widths, so text order is date order. A start after the end
        // matches nothing and gives an empty list.
        sql += QStringLiteral(" AND dateEffectif BETWEEN ? AND ?");
        params << start << end;
    }
    // Sorting by id as well gives records of the same day a fixed order, the higher id first.
    const SqlResult found =
        exchange.server.db.run(sql + QStringLiteral(" ORDER BY dateEffectif DESC, id DESC"), params);
    if (!found.ok) {
        exchange.fail(500, kInternalError);
        return;
    }
    QList<JsonReply> records;
    for (const QVariantMap& row : found.rows) {
        JsonReply record;
        record.add(QStringLiteral("dateEffectif"), row.value(QStringLiteral("dateEffectif")).toString())
            .add(QStringLiteral("eglise_locale"), row.value(QStringLiteral("eglise_locale")).toString());
        for (const char* key :
             {"effectif_homme", "effectif_femmes", "effectif_enfants", "effectif_visiteurs"})
            record.add(QString::fromLatin1(key), row.value(QString::fromLatin1(key)).toLongLong());
        records.append(record);
    }
    exchange.reply(200,
                   JsonReply().add(QStringLiteral("success"), true).add(QStringLiteral("data"), records));
}

void listeDesPasteurs(Exchange& exchange)
{
    // The opening and closing bytes are shared by the empty answer and the streamed one, so both
    // have the same envelope.
    static const QByteArray kOpen = R"({"success":true,"data":[)";
    static const QByteArray kClose = "]}";
    if (!tableExists(exchange.server.db, QStringLiteral("fideles"))) {
        exchange.replyBytes(200, kOpen + kClose, "application/json; charset=utf-8");
        return;
    }
    // The national list of persons; the page keeps the pastors. Each row is sent as it is read: the
    // country's members are never held whole, and the first of them leave at once.
    const QString root = mediaRoot(exchange);
    const QString folder = QStringLiteral("fidele");
    // The row writer holds its own copies of root and folder, so it does not depend on this
    // function's locals while rows are being sent. Key i again belongs to column i + 1, and the
    // photo is column 6.
    exchange.streamList(QStringLiteral("SELECT ID_FIDELE, nom, prenom, profession, telephone, "
                                       "domicile, photo FROM fideles ORDER BY nom, prenom"),
                        {}, kOpen, kClose, [root, folder](QByteArray& out, const SqlRow& row) {
                            out.append(R"({"id_fidele":)").append(QByteArray::number(row.integer(0)));
                            const char* keys[] = {"nom", "prenom", "profession", "telephone", "domicile"};
                            for (int i = 0; i < 5; ++i)
                                appendTextOrNull(out, keys[i], row, i + 1);
                            appendPhoto(out, root, folder, row, 6);
                            out.append('}');
                            return true;
                        });
}

// --- searches ---

// A LIKE pattern that finds `text` anywhere, its own wildcards taken literally.
QString containsPattern(const QString& text)
{
    QString escaped = text;
    // The backslash has to be escaped first. Done last, it would also double the backslashes just
    // put before % and _, and those would be wildcards again. The text 5%_a becomes %5\%\_a%,
    // which only works in a LIKE with ESCAPE '\'.
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    escaped.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

// An empty result means the error reply has already been sent, so the caller must simply return.
// Otherwise the name comes back without surrounding spaces.
std::optional<QString> searchedName(Exchange& exchange)
{
    const std::optional<QString> nom = exchange.request.queryValue(QStringLiteral("nom"));
    if (!nom || isBlank(*nom)) {
        exchange.fail(400, QStringLiteral("Paramètre manquant : nom."));
        return std::nullopt;
    }
    return nom->trimmed();
}

// Shared by both searches. Callers must first make sure that fideles exists, since the query names
// it directly.
SqlResult searchPersons(Exchange& exchange, const QString& nom, bool pastorsOnly)
{
    // The third test joins nom and prenom with a space, so a search for both together, in that
    // order, also matches. The parentheses around the three tests are needed: without them the
    // pastor condition would bind only to the last one. SQLite's LIKE ignores case for ASCII
    // letters only by default, so é and É differ. At most 200 rows come back.
    return exchange.server.db.run(
        QStringLiteral(
            "SELECT ID_FIDELE, nom, prenom, eglise_locale, telephone, responsabilite, profession, domicile, "
            "baptise, photo FROM fideles WHERE (nom LIKE ? ESCAPE '\\' OR prenom LIKE ? ESCAPE '\\'"
            " OR (nom || ' ' || prenom) LIKE ? ESCAPE '\\')%1 ORDER BY nom, prenom LIMIT 200")
            .arg(pastorsOnly ? QStringLiteral(" AND LOWER(profession) = 'pasteur'") : QString()),
        {containsPattern(nom), containsPattern(nom), containsPattern(nom)});
}

// The reply has two shapes: an array of persons when something matches, and an object with the
// message no_data when nothing does or the table is missing.
void rechercheFidele(Exchange& exchange)
{
    const std::optional<QString> nom = searchedName(exchange);
    if (!nom)
        return;
    if (!tableExists(exchange.server.db, QStringLiteral("fideles"))) {
        exchange.reply(200, JsonReply().add(QStringLiteral("message"), QStringLiteral("no_data")));
        return;
    }
    const SqlResult found = searchPersons(exchange, *nom, false);
    if (!found.ok) {
        exchange.fail(500, kInternalError);
        return;
    }
    // An empty result must not reach nationalArray, which would answer [] instead of the no_data
    // object.
    if (found.rows.isEmpty()) {
        exchange.reply(200, JsonReply().add(QStringLiteral("message"), QStringLiteral("no_data")));
        return;
    }
    QList<JsonReply> persons;
    for (const QVariantMap& row : found.rows) {
        JsonReply person;
        person.add(QStringLiteral("id_fidele"), row.value(QStringLiteral("ID_FIDELE")).toLongLong());
        for (const char* key : {"nom", "prenom", "eglise_locale", "telephone", "profession", "domicile",
                                "responsabilite", "baptise"})
            person.add(QString::fromLatin1(key), textOrNull(row.value(QString::fromLatin1(key))));
        const QString photo =
            absoluteMedia(exchange, QStringLiteral("fidele"), row.value(QStringLiteral("photo")));
        // absoluteMedia marks a missing photo with an empty string, which is turned into null
        // here.
        person.add(QStringLiteral("photo"),
                   photo.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(photo));
        persons.append(person);
    }
    exchange.replyBytes(200, nationalArray(persons), "application/json");
}

// Differs from rechercheFidele in more than the profession filter: no match gives an empty array,
// the id goes out as id_pasteur, and baptise is not sent.
void recherchePasteur(Exchange& exchange)
{
    const std::optional<QString> nom = searchedName(exchange);
    if (!nom)
        return;
    if (!tableExists(exchange.server.db, QStringLiteral("fideles"))) {
        exchange.replyBytes(200, "[]", "application/json");
        return;
    }
    const SqlResult found = searchPersons(exchange, *nom, true);
    if (!found.ok) {
        exchange.fail(500, kInternalError);
        return;
    }
    QList<JsonReply> persons;
    for (const QVariantMap& row : found.rows) {
        JsonReply person;
        person.add(QStringLiteral("id_pasteur"), row.value(QStringLiteral("ID_FIDELE")).toLongLong());
        for (const char* key :
             {"nom", "prenom", "eglise_locale", "telephone", "responsabilite", "profession", "domicile"})
            person.add(QString::fromLatin1(key), textOrNull(row.value(QString::fromLatin1(key))));
        const QString photo =
            absoluteMedia(exchange, QStringLiteral("fidele"), row.value(QStringLiteral("photo")));
        person.add(QStringLiteral("photo"),
                   photo.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(photo));
        persons.append(person);
    }
    exchange.replyBytes(200, nationalArray(persons), "application/json");
}

// --- the bureaus' own members ---

void listeMembresBureau(Exchange& exchange, const NationalBureau& bureau)
{
    // photo_path is sent as stored, a bare file name or null, and not as an absolute address like
    // the photos in the person lists. Ordering by id lists members in the order of their ids.
    const std::optional<QByteArray> body = jsonRows(
        exchange.server.db,
        QStringLiteral(
            "SELECT id, nom_prenom, poste, photo_path FROM bureau_national WHERE bureau = ? ORDER BY id"),
        {QString::fromLatin1(bureau.name)}, "[", "]", [&](QByteArray& out, const SqlRow& row) {
            JsonReply membre;
            membre.add(QString::fromLatin1(bureau.idKey), row.integer(0))
                .add(QStringLiteral("nom_prenom"), row.value(1).toString())
                .add(QStringLiteral("poste"), row.value(2).toString())
                .add(QStringLiteral("photo_path"), textOrNull(row.value(3)));
            out.append(membre.toJson());
            return true;
        });
    exchange.replyList(body);
}

// Removes one member and then the photo file. An id that belongs to the other bureau counts as not
// found, because both statements also match on the bureau.
void supprimeMembreBureau(Exchange& exchange, const NationalBureau& bureau)
{
    const QString text = exchange.request.queryValue(QStringLiteral("id")).value_or(QString());
    bool ok = false;
    const qint64 id = text.toLongLong(&ok);
    // Converting the number back to text and comparing accepts one spelling per id: "12" passes,
    // while "+12", "012" and " 12" are refused, as are zero, negatives and a missing parameter.
    if (!ok || id <= 0 || text != QString::number(id)) {
        exchange.fail(400, QStringLiteral("Identifiant de membre invalide."));
        return;
    }
    Database& db = exchange.server.db;
    QVariant photo;
    SqlResult removed;
    // The photo's name has to be read before the row that holds it is deleted. Both steps run in
    // one transaction, so the name belongs to the row that is removed.
    const bool done = db.transaction([&] {
        const SqlResult found =
            db.run(QStringLiteral("SELECT photo_path FROM bureau_national WHERE id = ? AND bureau = ?"),
                   {id, QString::fromLatin1(bureau.name)});
        if (!found.ok)
            return false;
        if (found.first())
            photo = found.first()->value(QStringLiteral("photo_path"));
        removed = db.run(QStringLiteral("DELETE FROM bureau_national WHERE id = ? AND bureau = ?"),
                         {id, QString::fromLatin1(bureau.name)});
        return removed.ok;
    });
    if (!done) {
        exchange.fail(500, kInternalError);
        return;
    }
    // An unknown member is not an HTTP error: the status stays 200 and the body carries the
    // failure.
    if (removed.changes == 0) {
        exchange.reply(200, JsonReply::failure(QStringLiteral("Membre du bureau introuvable.")));
        return;
    }
    // The file goes only after the transaction has succeeded, so a failed delete does not leave a
    // row pointing to a missing photo. The row holds just the file name, hence the folder in
    // front.
    if (!photo.isNull() && !photo.toString().isEmpty())
        removeMedia(exchange.server,
                    QString::fromLatin1(bureau.photoFolder) + QLatin1Char('/') + photo.toString());
    exchange.reply(200, JsonReply()
                            .add(QStringLiteral("success"), true)
                            .add(QStringLiteral("message"), QStringLiteral("Membre supprimé avec succès.")));
}

// Adds a member with an optional photo. The row and the file are kept in step: a failed file write
// fails the transaction, and a file whose row could not be stored is removed again.
void saisieMembreBureau(Exchange& exchange, const NationalBureau& bureau)
{
    const QStringList names{QStringLiteral("nom_prenom"), QStringLiteral("poste")};
    if (!exchange.requireMultipart() || !exchange.requireFields(names))
        return;
    // requireFields is followed by a check of its own for blank values, so a field of nothing but
    // spaces is refused with 400.
    for (const QString& name : names) {
        if (isBlank(exchange.request.field(name))) {
            exchange.fail(400, QStringLiteral("Veuillez remplir tous les champs."));
            return;
        }
    }
    UploadedPhoto photo;
    // Only the path and content are taken here; the file is written later, inside the transaction.
    // An empty path from then on means that no photo was sent.
    if (!takeUploadedPhoto(exchange, QString::fromLatin1(bureau.photoFolder), &photo))
        return;
    // Lives outside the lambda so that the cleanup below can tell whether a file was put on disk.
    bool written = false;
    const bool stored = exchange.server.db.transaction([&] {
        // section with index -1 keeps what follows the last slash: BN/photo_membre_comite/a.png is
        // stored as a.png. Without a photo an invalid QVariant is bound, which stores NULL.
        const bool inserted =
            exchange.server.db
                .run(QStringLiteral("INSERT INTO bureau_national (bureau, nom_prenom, poste, photo_path) "
                                    "VALUES (?, ?, ?, ?)"),
                     {QString::fromLatin1(bureau.name), exchange.request.field(QStringLiteral("nom_prenom")),
                      exchange.request.field(QStringLiteral("poste")),
                      photo.path.isEmpty() ? QVariant() : QVariant(photo.path.section(QLatin1Char('/'), -1))})
                .ok;
        // With a failed insert there is nothing to write, and without a photo the insert alone
        // decides the outcome.
        if (!inserted || photo.path.isEmpty())
            return inserted;
        written = writeMedia(exchange.server, photo.path, photo.content);
        return written;
    });
    if (!stored) {
        // If the file was written, the lambda returned true, so getting here with it set means the
        // transaction failed at its end. The file would then belong to no row.
        if (written)
            removeMedia(exchange.server, photo.path);
        exchange.fail(500, kInternalError);
        return;
    }
    exchange.reply(
        201, JsonReply()
                 .add(QStringLiteral("success"), true)
                 .add(QStringLiteral("message"), QStringLiteral("Membre du bureau enregistré avec succès.")));
}

// --- demo data ---

struct DemoChurch {
    const char* nom;
    const char* adresse;
};
// The first entry is special: seedDemoNational gives it no members or committee of its own. An
// entry's position also sets how many members a church gets and which names they take, so
// reordering changes the demo data.
const DemoChurch kDemoChurches[] = {
    {"Église Locale de Bethel", "Cocody, Abidjan"},
    {"Église Locale de Canaan", "Yopougon, Abidjan"},
    {"Église Locale de Sion", "Bouaké"},
    {"Église Locale d'Emmaüs", "Yamoussoukro"},
    {"Église Locale de Béthanie", "San-Pédro"},
    {"Église Locale de Galilée", "Korhogo"},
};
// Saved in UTF-8 and read with fromUtf8. The indexes into these arrays are wrapped with std::size,
// so entries can be added or removed, though that changes who is generated.
const char* const kDemoNoms[] = {"KOUAMÉ", "DIALLO", "KONÉ", "TOURÉ", "N'DRI", "GBAGBO", "SORO", "AHOUA",
                                 "BLÉ",    "KACOU",  "DIBY", "TANOH", "YAPI",  "LOBA",   "SEKA", "GUEU"};
const char* const kDemoPrenoms[] = {"Marc",    "Awa",    "Luc",    "Mariam",  "Pierre",  "Fanta",
                                    "Jacques", "Nadège", "Thomas", "Chantal", "Étienne", "Ruth",
                                    "André",   "Irène",  "Simon",  "Prisca"};
const char* const kDemoMetiers[] = {"Enseignant", "Commerçante", "Infirmière",
                                    "Comptable",  "Étudiant",    "Agriculteur"};
const quint32 kNationalColours[] = {0x3949AB, 0x00897B, 0xF4511E, 0x8E24AA, 0x43A047, 0x6D4C41};

// Creates the members of one church by fixed arithmetic on the indexes, so every run gives the
// same people. churchIndex must be the position of `church` in kDemoChurches, because the address
// is read from there. Returns false at the first failure, which makes the caller's transaction
// fail.
bool seedDemoMembersOf(Server::Impl& server, const QString& church, int churchIndex)
{
    // Grows with the index: churches 1 to 5 get 11, 14, 17, 20 and 23 members.
    const int count = 8 + churchIndex * 3;
    for (int i = 0; i < count; ++i) {
        // Names and first names advance by different steps, 1 and 3, so that they do not pair up
        // the same way in each church. Both lists have 16 entries, so within one church the pairs
        // start to repeat at i = 16.
        const QString nom = QString::fromUtf8(kDemoNoms[(i + churchIndex * 5) % std::size(kDemoNoms)]);
        const QString prenom =
            QString::fromUtf8(kDemoPrenoms[(i * 3 + churchIndex) % std::size(kDemoPrenoms)]);
        // Every fifth person is a child, the others alternate. For the 11 members of church 1 that
        // gives children at 4 and 9, women at 1, 3, 5 and 7, and men at 0, 2, 6, 8 and 10.
        const QString civilite = i % 5 == 4 ? QStringLiteral("Enfant")
                                            : (i % 2 ? QStringLiteral("Femme") : QStringLiteral("Homme"));
        const bool pastor = i == 0;
        QString photo;
        QByteArray content;
        // Every third person has no photo, so the lists also contain null photos: 2, 5 and 8 in a
        // church of 11.
        if (i % 3 != 2) {
            content =
                portraitPng(prenom, nom, kNationalColours[(i + churchIndex) % std::size(kNationalColours)]);
            // An absent path is folded into an empty string and ends the seeding, so below this
            // block an empty photo can only mean that none was wanted.
            photo = freshMediaPath(QStringLiteral("fidele"), content).value_or(QString());
            if (photo.isEmpty())
                return false;
        }
        const SqlResult inserted = server.db.run(
            QStringLiteral(
                "INSERT INTO fideles (nom, prenom, telephone, domicile, responsabilite, profession, baptise, "
                "eglise_locale, photo, civilite) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {nom, prenom,
             QStringLiteral("+225 05 %1 %2 %3").arg(20 + i).arg(30 + churchIndex).arg(40 + i * 2),
             QString::fromUtf8(kDemoChurches[churchIndex].adresse),
             pastor ? QStringLiteral("Pasteur principal") : QStringLiteral("Membre"),
             pastor ? QStringLiteral("Pasteur")
                    : (civilite == QLatin1String("Enfant")
                           ? QStringLiteral("Élève")
                           : QString::fromUtf8(kDemoMetiers[i % std::size(kDemoMetiers)])),
             i % 3 == 1 ? QStringLiteral("Non") : QStringLiteral("Oui"), church,
             photo.isEmpty() ? QVariant() : QVariant(photo.section(QLatin1Char('/'), -1)), civilite});
        // The file is written only once its row is in, under the full media path, while the row
        // keeps just the file name, as absoluteMedia and appendPhoto expect for the folder fidele.
        if (!inserted.ok || (!photo.isEmpty() && !writeMedia(server, photo, content)))
            return false;
    }
    return true;
}

// nom_prenom must be three words, a title, a first name and a last name, separated by single
// spaces: seedBureau splits it to draw the portrait.
struct DemoBureauMember {
    const char* nom_prenom;
    const char* poste;
};
const DemoBureauMember kDemoBureauUlmaro[] = {
    {"Révérend Joseph AMANI", "Président National"},     {"Pasteur Hélène KOUADIO", "Vice-présidente"},
    {"Frère Albert DOSSO", "Secrétaire Général"},        {"Sœur Bernadette YAO", "Trésorière Nationale"},
    {"Frère Ismaël KONÉ", "Chargé de l'évangélisation"},
};
const DemoBureauMember kDemoBureauYulmaro[] = {
    {"Frère Yannick GNAHORÉ", "Président National de la Jeunesse"},
    {"Sœur Carine BOKA", "Secrétaire Générale"},
    {"Frère Fabrice ANOH", "Trésorier"},
    {"Sœur Linda TIÉMOKO", "Responsable des activités"},
};

// The array arrives as a pointer without its length, so count must not exceed the number of
// entries. Like the members' seeding, it stops with false at the first failure.
bool seedBureau(Server::Impl& server, const NationalBureau& bureau, const DemoBureauMember* members,
                int count)
{
    for (int i = 0; i < count; ++i) {
        const QString name = QString::fromUtf8(members[i].nom_prenom);
        QString photo;
        QByteArray content;
        // Leaves out the photo of every fourth member, index 3 in both demo lists, so that each
        // bureau also has one with a NULL photo_path.
        if (i % 4 != 3) {
            // Word 0 is the title and is skipped. value gives an empty string for a word that is
            // not there, where an index out of range would be an error.
            const QStringList words = name.split(QLatin1Char(' '));
            content = portraitPng(words.value(1), words.value(2),
                                  kNationalColours[i % std::size(kNationalColours)]);
            photo = freshMediaPath(QString::fromLatin1(bureau.photoFolder), content).value_or(QString());
            if (photo.isEmpty())
                return false;
        }
        const bool inserted =
            server.db
                .run(QStringLiteral("INSERT INTO bureau_national (bureau, nom_prenom, poste, photo_path) "
                                    "VALUES (?, ?, ?, ?)"),
                     {QString::fromLatin1(bureau.name), name, QString::fromUtf8(members[i].poste),
                      photo.isEmpty() ? QVariant() : QVariant(photo.section(QLatin1Char('/'), -1))})
                .ok;
        if (!inserted || (!photo.isEmpty() && !writeMedia(server, photo, content)))
            return false;
    }
    return true;
}

} // namespace

// Call this before seedDemoNational, which inserts into the tables created here.
void registerNationalRoutes(Server::Impl& server)
{
    // The tables are created before any route is registered, as the handlers query eglises,
    // effectifs_culte and bureau_national without testing for them.
    server.createTables(kNationalSchema);
    Router& r = server.router;
    r.get(QStringLiteral("BN/tableau_de_bord_bn.php"), tableauDeBordBn);
    r.get(QStringLiteral("get_dashboard_data_YULMARO.php"), dashboardDataYulmaro);
    r.get(QStringLiteral("BN/efectif_des_eglise_ppar_eglise.php"), effectifsParEglise);
    r.get(QStringLiteral("BN_YULMARO/efectif_des_jeunes_par_eglise.php"), effectifsJeunesParEglise);
    r.get(QStringLiteral("BN/getEglises.php"), getEglises);
    r.get(QStringLiteral("BN/listeFidelesBN.php"), listeFidelesBN);
    r.get(QStringLiteral("BN_YULMARO/listeJeunesBN.php"), listeJeunesBN);
    // A POST although it only reads, because the church and the dates come in a form body.
    r.post(QStringLiteral("BN/liste_effectifs_culteBN.php"), listeEffectifsCulte);
    r.get(QStringLiteral("BN/liste_des_pasteurs.php"), listeDesPasteurs);
    r.get(QStringLiteral("rechercheFidele.php"), rechercheFidele);
    r.get(QStringLiteral("recherchePasteur.php"), recherchePasteur);
    // The bureau handlers take a second argument, so a small lambda fixes which bureau each path
    // serves. No capture is needed, as the two bureaus are constants at namespace scope.
    r.get(QStringLiteral("BN/liste_membre_bureau_BN.php"),
          [](Exchange& e) { listeMembresBureau(e, kBureauUlmaro); });
    r.get(QStringLiteral("BN_YULMARO/liste_membre_bureau_BN_YULMARO.php"),
          [](Exchange& e) { listeMembresBureau(e, kBureauYulmaro); });
    // Deletion is a GET here, with the member's id in the query string.
    r.get(QStringLiteral("BN/supprimeMembreBureauBN.php"),
          [](Exchange& e) { supprimeMembreBureau(e, kBureauUlmaro); });
    r.get(QStringLiteral("BN_YULMARO/supprimeMembreBureauBN_YULMARO.php"),
          [](Exchange& e) { supprimeMembreBureau(e, kBureauYulmaro); });
    r.post(QStringLiteral("BN/saisie_membre_comite.php"),
           [](Exchange& e) { saisieMembreBureau(e, kBureauUlmaro); });
    r.post(QStringLiteral("BN_YULMARO/saisie_membre_bureau.php"),
           [](Exchange& e) { saisieMembreBureau(e, kBureauYulmaro); });
}

// Returns true when the data is in place, whether just written or already there, and false on a
// failure. The tables fideles and comite_local must exist before the call, since the seeding
// inserts into both.
bool seedDemoNational(Server::Impl& server)
{
    const SqlResult existing = server.db.run(QStringLiteral("SELECT COUNT(*) AS n FROM eglises"));
    if (!existing.ok)
        return false;
    // Any single church is enough to skip the whole seeding, including the bureaus and head
    // counts, so a second start does not add everything again.
    if (existing.first() && existing.first()->value(QStringLiteral("n")).toLongLong() > 0)
        return true; // a data folder reused across runs keeps what it holds
    // One transaction covers churches, members, committees, head counts and bureaus. This matters
    // for the check above: a half-filled database with churches in it would be taken as complete
    // on the next start.
    return server.db.transaction([&] {
        int index = 0;
        for (const DemoChurch& demo : kDemoChurches) {
            const QString church = QString::fromUtf8(demo.nom);
            if (!server.db
                     .run(QStringLiteral("INSERT INTO eglises (nom_eglise, adresse_eglise) VALUES (?, ?)"),
                          {church, QString::fromUtf8(demo.adresse)})
                     .ok)
                return false;
            // Bethel's members and committee come with the local church's own demo data.
            if (index > 0) {
                if (!seedDemoMembersOf(server, church, index))
                    return false;
                const char* const posts[] = {"Pasteur", "Secrétaire", "Trésorier", "Diacre"};
                for (int i = 0; i < 4; ++i) {
                    // The same wrapped arithmetic as for the members, with other steps: for church
                    // 1 and i = 2, first name (2 + 2) % 16 = 4 and name (10 + 1) % 16 = 11.
                    const QString name =
                        QString::fromUtf8(kDemoPrenoms[(i + index * 2) % std::size(kDemoPrenoms)]) +
                        QLatin1Char(' ') +
                        QString::fromUtf8(kDemoNoms[(i * 5 + index) % std::size(kDemoNoms)]);
                    if (!server.db
                             .run(QStringLiteral("INSERT INTO comite_local (nom_prenom, poste, photo_path, "
                                                 "eglise_locale) "
                                                 "VALUES (?, ?, NULL, ?)"),
                                  {name, QString::fromUtf8(posts[i]), church})
                             .ok)
                        return false;
                }
            }
            // A service every Sunday of the last ten weeks.
            QDate sunday = QDate::currentDate().addDays(-(QDate::currentDate().dayOfWeek() % 7));
            // dayOfWeek runs from 1 for Monday to 7 for Sunday, so the remainder by 7 is the
            // number of days since the last Sunday: 3 on a Wednesday, 0 on a Sunday, which then
            // counts itself. The loop steps back from there a week at a time, for every church
            // including the first.
            for (int week = 0; week < 10; ++week, sunday = sunday.addDays(-7)) {
                // The remainders keep the counts varied but in range: men 20 to 44, women 30 to
                // 59, children 10 to 24, visitors 0 to 5. Week 2 of church 1 gives 20 + 17 = 37
                // men, 30 + 14 = 44 women, 10 + 7 = 17 children and 3 visitors.
                if (!server.db
                         .run(QStringLiteral(
                                  "INSERT INTO effectifs_culte (dateEffectif, eglise_locale, effectif_homme, "
                                  "effectif_femmes, effectif_enfants, effectif_visiteurs) VALUES (?, ?, ?, "
                                  "?, ?, ?)"),
                              {sunday.toString(Qt::ISODate), church, 20 + (week * 7 + index * 3) % 25,
                               30 + (week * 5 + index * 4) % 30, 10 + (week * 3 + index) % 15,
                               (week + index) % 6})
                         .ok)
                    return false;
            }
            // Must come last in the loop, as the members, committee and head counts above all use
            // the index of the current church.
            ++index;
        }
        // The second bureau is seeded only if the first succeeded, and the combined result decides
        // the outcome of the whole transaction.
        return seedBureau(server, kBureauUlmaro, kDemoBureauUlmaro, int(std::size(kDemoBureauUlmaro))) &&
               seedBureau(server, kBureauYulmaro, kDemoBureauYulmaro, int(std::size(kDemoBureauYulmaro)));
    });
}

} // namespace standin
