// The incomes of the local churches: tithes and offerings, donations and special collections.
//
// Every amount is stored exactly, as an integer: whole francs for the tithes, the offerings and the
// donations (the forms send whole francs), hundredths of a franc for the special collections (their
// form takes up to two decimals). SQLite's REAL would round them. Anything that sums incomes (the
// general balance) adds these integers as they are:
//   dimes_offrandes(ID_DIMES_OFFRANDES, date, dimes, offrandes, eglise_locale)   francs
//   dons(id, dateDon, valeur, nature, donateur, commentaire, eglise_locale)       francs
//   collectes_speciales(ID_COLLECTE_SPECIALE, dateCollecte, montant_centimes,     hundredths
//                       commentaire, designation, eglise_locale)
// Days are "yyyy-MM-dd" texts, so that a date bound compares them as texts.
#include "JsonRows.h"
#include "ServerImpl.h"

#include <QDate>
#include <QJsonValue>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

namespace standin {

namespace {

// Serves the HTTP endpoints that record, list and delete a church's tithes, donations and special
// collections in three SQLite tables, and fills them with demo data on request.
// registerIncomeRoutes creates the tables and then binds each handler to its route. A recording
// handler checks the request's shape, parses days and amounts into optionals, picks one refusal
// message and inserts only when there is none. The lists build their SQL and its parameters side
// by side and let jsonRows turn the rows into JSON, while the deletions share deleteIncome. A
// malformed request is mostly answered with 400, a well-formed one with unacceptable content with
// status 200 and a failure body.
const QString kIncomeSchema = QStringLiteral(R"(
CREATE TABLE IF NOT EXISTS dimes_offrandes (
    ID_DIMES_OFFRANDES INTEGER PRIMARY KEY,
    date TEXT NOT NULL,
    dimes INTEGER NOT NULL,
    offrandes INTEGER NOT NULL,
    eglise_locale TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS dimes_offrandes_eglise ON dimes_offrandes (eglise_locale, date);
CREATE TABLE IF NOT EXISTS dons (
    id INTEGER PRIMARY KEY,
    dateDon TEXT NOT NULL,
    valeur INTEGER NOT NULL,
    nature TEXT NOT NULL,
    donateur TEXT NOT NULL,
    commentaire TEXT NOT NULL,
    eglise_locale TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS dons_eglise ON dons (eglise_locale, dateDon);
CREATE TABLE IF NOT EXISTS collectes_speciales (
    ID_COLLECTE_SPECIALE INTEGER PRIMARY KEY,
    dateCollecte TEXT NOT NULL,
    montant_centimes INTEGER NOT NULL,
    commentaire TEXT,
    designation TEXT,
    eglise_locale TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS collectes_speciales_eglise ON collectes_speciales (eglise_locale, dateCollecte);
)");

// Amounts above this many francs are refused: no church collects a thousand billion at once, and
// every sum of them stays far inside 64 bits.
constexpr qint64 kIncomeMaxFrancs = 1000000000000LL;

// A calendar day written yyyy-MM-dd and nothing else.
std::optional<QDate> incomeDay(const QString& text)
{
    // The shape is checked apart from the calendar: 2024-1-5 fails here for its missing zeros,
    // while 2023-02-30 passes here and is refused by isValid below. The fixed width matters
    // because stored days are compared as texts, where 2024-1-5 would sort after 2024-01-31.
    static const QRegularExpression shape(QStringLiteral(R"(^\d{4}-\d{2}-\d{2}$)"));
    if (!shape.match(text).hasMatch())
        return std::nullopt;
    const QDate day = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    return day.isValid() ? std::optional<QDate>(day) : std::nullopt;
}

// Whole francs written as decimal digits alone.
std::optional<qint64> incomeFrancs(const QString& text)
{
    // Signs, spaces, separators and an empty text all fail the pattern, so a parsed amount is
    // never negative. Thirteen digits are allowed because the cap itself has thirteen.
    static const QRegularExpression digits(QStringLiteral(R"(^[0-9]{1,13}$)"));
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    // The conversion needs no overflow check, since thirteen digits fit easily in 64 bits. The cap
    // still has to be compared: 1000000000001 passes the pattern and is refused here.
    const qint64 value = text.toLongLong();
    return value <= kIncomeMaxFrancs ? std::optional<qint64>(value) : std::nullopt;
}

// A JSON number of francs with at most two decimals, in hundredths; read through its shortest
// decimal text so that 1234.56 is 123456 hundredths exactly.
std::optional<qint64> incomeHundredths(const QJsonValue& value)
{
    // An amount sent as a text, such as "1500", is refused, and so is a missing member, which
    // reads as an undefined value.
    if (!value.isDouble())
        return std::nullopt;
    // The 'f' format keeps large numbers out of exponent notation, which the pattern would not
    // match. Multiplying the double by 100 and truncating could lose a hundredth, whereas the text
    // keeps the digits that were sent. A number such as 12.345 keeps its third decimal here and is
    // refused by the pattern, as is a negative one by its sign.
    const QString text = QString::number(value.toDouble(), 'f', QLocale::FloatingPointShortest);
    static const QRegularExpression shape(QStringLiteral(R"(^([0-9]{1,13})(?:\.([0-9]{1,2}))?$)"));
    const QRegularExpressionMatch match = shape.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const qint64 francs = match.captured(1).toLongLong();
    // Padding on the right gives a lone decimal its weight: 1500.5 captures "5", which becomes
    // "50" and yields 150050. With no decimals the capture is empty and becomes "00".
    const QString cents = match.captured(2).leftJustified(2, u'0');
    // The cap applies to the whole francs alone, so 1000000000000.99 is still accepted. The
    // largest result is therefore 100000000000099, far inside 64 bits.
    if (francs > kIncomeMaxFrancs)
        return std::nullopt;
    return francs * 100 + cents.toLongLong();
}

// Hundredths as the shortest JSON number: 150000 francs is 150000, 1500.5 stays 1500.5.
QByteArray hundredthsJson(qint64 hundredths)
{
    // Expects a value that is not negative, as incomeHundredths produces; a minus sign would end
    // up in the middle of the text. The division gives the whole francs and the remainder, 0 to
    // 99, the decimals.
    QByteArray text = QByteArray::number(hundredths / 100);
    const qint64 cents = hundredths % 100;
    if (cents != 0) {
        text += '.';
        // A remainder divisible by ten drops its last zero, and one below ten needs its leading
        // zero. So 150050 gives 1500.5, 150005 gives 1500.05 and 123456 gives 1234.56; without the
        // padding, 150005 would read as 1500.5.
        text += cents % 10 == 0 ? QByteArray::number(cents / 10)
                                : QByteArray::number(cents).rightJustified(2, '0');
    }
    return text;
}

JsonReply incomeSuccess(const QString& message)
{
    return JsonReply().add(QStringLiteral("success"), true).add(QStringLiteral("message"), message);
}

// Adds " AND <column> >= ?" / " <= ?" for each bound given and not empty; false (and the refusal
// answered) when a bound is not a day.
bool addIncomeBounds(Exchange& exchange, const QString& column, const std::optional<QString>& debut,
                     const std::optional<QString>& fin, QString* sql, QVariantList* params)
{
    // Each pass appends one placeholder and one parameter together, which keeps them aligned by
    // position. The SQL handed in must already have its WHERE clause and params the values for it.
    // With both bounds, the tithes query ends in "eglise_locale = ? AND date >= ? AND date <= ?",
    // with the church, the first day and the last day bound in that order; both days are included.
    for (const auto& [bound, comparison, name] :
         {std::tuple{debut, QStringLiteral(" >= ?"), QStringLiteral("date_debut")},
          std::tuple{fin, QStringLiteral(" <= ?"), QStringLiteral("date_fin")}}) {
        // An empty bound means no limit on that side. The test for emptiness is needed beside the
        // one for absence because listerDons passes plain form texts, which always arrive here as
        // a present value.
        if (!bound || bound->isEmpty())
            continue;
        const std::optional<QDate> day = incomeDay(*bound);
        if (!day) {
            // The SQL may already hold the first bound when the second one is refused, so a caller
            // that gets false must return without running the query or replying again.
            exchange.fail(
                400,
                QStringLiteral("Date invalide pour « %1 » : le format attendu est AAAA-MM-JJ.").arg(name));
            return false;
        }
        *sql += QStringLiteral(" AND ") + column + comparison;
        params->append(day->toString(QStringLiteral("yyyy-MM-dd")));
    }
    return true;
}

// A deletion by id: 400 for an id that is not a number, a refusal when nothing had that id.
void deleteIncome(Exchange& exchange, const QString& idText, const QString& table, const QString& idColumn,
                  const QString& missing, const QString& done)
{
    bool ok = false;
    // An empty text fails the conversion too. The JSON handlers rely on this: they pass an empty
    // text when the id is missing or is not a text, and the request ends in the 400 below.
    const qint64 id = idText.trimmed().toLongLong(&ok);
    if (!ok) {
        exchange.fail(400, QStringLiteral("Identifiant invalide."));
        return;
    }
    // Table and column names are constants of this file, never from the request.
    const SqlResult result =
        exchange.server.db.run(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table, idColumn), {id});
    if (!result.ok) {
        exchange.fail(500, kInternalError);
        return;
    }
    // The number of deleted rows tells whether the id existed, so no SELECT is needed beforehand.
    // Deleting the same id twice gives the success message first and the "missing" message the
    // second time, both with status 200.
    if (result.changes == 0) {
        exchange.reply(200, JsonReply::failure(missing));
        return;
    }
    exchange.reply(200, incomeSuccess(done));
}

// --- tithes and offerings ---

void listeDimesOffrandes(Exchange& exchange)
{
    const std::optional<QString> church = exchange.request.queryValue(QStringLiteral("eglise_locale"));
    if (!church || isBlank(*church)) {
        exchange.fail(400, QStringLiteral("Le paramètre « eglise_locale » est obligatoire."));
        return;
    }
    QString sql = QStringLiteral(
        "SELECT ID_DIMES_OFFRANDES, date, dimes, offrandes FROM dimes_offrandes WHERE eglise_locale = ?");
    // The church is the first parameter because its placeholder comes first in the SQL; the date
    // bounds are appended after it. The column has no special collation, so the name must match
    // the stored one exactly, including case.
    QVariantList params{*church};
    if (!addIncomeBounds(exchange, QStringLiteral("date"),
                         exchange.request.queryValue(QStringLiteral("date_debut")),
                         exchange.request.queryValue(QStringLiteral("date_fin")), &sql, &params))
        return;
    // The id settles the order of records that share a day, so the list comes out the same on each
    // call.
    sql += QStringLiteral(" ORDER BY date DESC, ID_DIMES_OFFRANDES DESC");
    // The answer is a bare JSON array, unlike the donation and collection lists, which wrap theirs
    // in an object with a success member. The numbers passed to row follow the SELECT's column
    // order, so both must change together.
    exchange.replyList(
        jsonRows(exchange.server.db, sql, params, "[", "]", [](QByteArray& out, const SqlRow& row) {
            out.append(R"({"ID_DIMES_OFFRANDES":)");
            out.append(QByteArray::number(row.integer(0)));
            out.append(R"(,"date":)");
            appendJsonString(out, row.bytes(1));
            out.append(R"(,"dimes":)");
            out.append(QByteArray::number(row.integer(2)));
            out.append(R"(,"offrandes":)");
            out.append(QByteArray::number(row.integer(3)));
            out.append('}');
            return true;
        }));
}

void enregistrerDimesOffrande(Exchange& exchange)
{
    const QStringList names{QStringLiteral("date"), QStringLiteral("dimes"), QStringLiteral("offrandes"),
                            QStringLiteral("egliseLocale")};
    // The checks run in this order and stop at the first that fails. The handler then returns
    // without replying, leaving the answer to the check.
    if (!exchange.requireFormBody() || !exchange.requireFields(names))
        return;
    const RecordedRequest& request = exchange.request;
    // All values are parsed before any is judged, and the chain below reports only the first
    // problem, starting with the church. Its order also protects the test for two zeros, which
    // dereferences both amounts and is reached only once they are known to be present.
    const std::optional<QDate> day = incomeDay(request.field(QStringLiteral("date")));
    const std::optional<qint64> dimes = incomeFrancs(request.field(QStringLiteral("dimes")));
    const std::optional<qint64> offrandes = incomeFrancs(request.field(QStringLiteral("offrandes")));
    const QString church = request.field(QStringLiteral("egliseLocale"));
    QString refusal;
    if (isBlank(church))
        refusal = QStringLiteral("Le nom de l'église locale est obligatoire.");
    else if (!day)
        refusal = QStringLiteral("La date doit être une date valide au format AAAA-MM-JJ.");
    else if (!dimes || !offrandes)
        refusal = QStringLiteral("Les montants doivent être des nombres entiers de francs.");
    // A service may bring offerings without tithes, or the reverse, but a record of nothing is none.
    else if (*dimes == 0 && *offrandes == 0)
        refusal = QStringLiteral("Les dîmes et les offrandes ne peuvent pas être nulles toutes les deux.");
    // An empty refusal is the sign of acceptance, so each branch above must set a message that is
    // not empty. Past this block the day and both amounts are known to hold values, which the
    // INSERT relies on when it dereferences them.
    if (!refusal.isEmpty()) {
        exchange.reply(200, JsonReply::failure(refusal));
        return;
    }
    // The church name is bound as received, without trimming. Lists compare it by equality, so a
    // name recorded with a trailing space is found only when asked for with that space.
    const SqlResult result = exchange.server.db.run(
        QStringLiteral(
            "INSERT INTO dimes_offrandes (date, dimes, offrandes, eglise_locale) VALUES (?, ?, ?, ?)"),
        {day->toString(QStringLiteral("yyyy-MM-dd")), *dimes, *offrandes, church});
    exchange.replyInserted(result, QStringLiteral("Dîmes et offrandes enregistrées avec succès."));
}

void supprimerDimeOffrande(Exchange& exchange)
{
    if (!exchange.requireFormBody() || !exchange.requireFields({QStringLiteral("id")}))
        return;
    deleteIncome(exchange, exchange.request.field(QStringLiteral("id")), QStringLiteral("dimes_offrandes"),
                 QStringLiteral("ID_DIMES_OFFRANDES"), QStringLiteral("Enregistrement introuvable."),
                 QStringLiteral("Enregistrement supprimé avec succès."));
}

// --- donations ---

// A text member of a JSON request, or none when it is missing or not a text.
std::optional<QString> incomeText(const QJsonObject& object, const QString& key)
{
    // An empty text counts as present and is returned as such; only the callers decide whether
    // blank is acceptable. A JSON null or number gives none.
    const QJsonValue value = object.value(key);
    return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}

void enregistrerDon(Exchange& exchange)
{
    const std::optional<QJsonObject> body = exchange.requireJsonObject();
    if (!body)
        return;
    // The amount travels as a text of digits, so "5000" is accepted while the JSON number 5000
    // counts as a missing field. Special collections do the opposite and take a JSON number.
    const std::optional<QString> valeur = incomeText(*body, QStringLiteral("valeur"));
    const std::optional<QString> nature = incomeText(*body, QStringLiteral("nature"));
    const std::optional<QString> church = incomeText(*body, QStringLiteral("eglise_locale"));
    const std::optional<QString> commentaire = incomeText(*body, QStringLiteral("commentaire"));
    const std::optional<QString> donateur = incomeText(*body, QStringLiteral("donateur"));
    const std::optional<QString> dateDon = incomeText(*body, QStringLiteral("dateDon"));
    // The donor and the comment must be sent but may be empty, since no later check looks at their
    // content. This test must come before the parsing below, which dereferences the amount and the
    // day.
    if (!valeur || !nature || !church || !commentaire || !donateur || !dateDon) {
        exchange.fail(400, QStringLiteral("Champs manquants : valeur, nature, eglise_locale, commentaire, "
                                          "donateur et dateDon sont attendus en texte."));
        return;
    }
    const std::optional<qint64> francs = incomeFrancs(*valeur);
    const std::optional<QDate> day = incomeDay(*dateDon);
    QString refusal;
    if (isBlank(*church))
        refusal = QStringLiteral("Le nom de l'église locale est obligatoire.");
    else if (!francs)
        refusal = QStringLiteral("La valeur du don doit être un nombre entier de francs.");
    // A gift of nothing is no gift: like every other amount, zero is refused.
    else if (*francs == 0)
        refusal = QStringLiteral("La valeur du don doit être un nombre entier de francs, positif.");
    else if (isBlank(*nature))
        refusal = QStringLiteral("La nature du don est obligatoire.");
    else if (!day)
        refusal = QStringLiteral("La date du don doit être une date valide au format AAAA-MM-JJ.");
    // Past this block francs and day hold values. A donation of "0" parses correctly and is
    // stopped only by its own branch in the chain above.
    if (!refusal.isEmpty()) {
        exchange.reply(200, JsonReply::failure(refusal));
        return;
    }
    // The backend keeps texts HTML-escaped, as the list then sends them back.
    const SqlResult result = exchange.server.db.run(
        QStringLiteral("INSERT INTO dons (dateDon, valeur, nature, donateur, commentaire, eglise_locale) "
                       "VALUES (?, ?, ?, ?, ?, ?)"),
        {day->toString(QStringLiteral("yyyy-MM-dd")), *francs, nature->toHtmlEscaped(),
         donateur->toHtmlEscaped(), commentaire->toHtmlEscaped(), *church});
    exchange.replyInserted(result, QStringLiteral("Don enregistré avec succès."));
}

void listerDons(Exchange& exchange)
{
    if (!exchange.requireFormBody() || !exchange.requireFields({QStringLiteral("eglise_locale")}))
        return;
    const RecordedRequest& request = exchange.request;
    const QString church = request.field(QStringLiteral("eglise_locale"));
    if (isBlank(church)) {
        exchange.reply(200, JsonReply::failure(QStringLiteral("Le nom de l'église locale est obligatoire.")));
        return;
    }
    QString sql = QStringLiteral(
        "SELECT id, dateDon, valeur, nature, donateur, commentaire FROM dons WHERE eglise_locale = ?");
    // The name is compared unescaped because enregistrerDon stores it unescaped, unlike the
    // nature, donor and comment. Escaping it on one side only would hide the donations of a church
    // whose name contains an ampersand.
    QVariantList params{church};
    if (!addIncomeBounds(exchange, QStringLiteral("dateDon"), request.field(QStringLiteral("date_debut")),
                         request.field(QStringLiteral("date_fin")), &sql, &params))
        return;
    sql += QStringLiteral(" ORDER BY dateDon DESC, id DESC");
    const std::optional<QByteArray> body =
        jsonRows(exchange.server.db, sql, params, R"({"success":true,"dons":[)", "]}",
                 [](QByteArray& out, const SqlRow& row) {
                     out.append(R"({"id":)");
                     out.append(QByteArray::number(row.integer(0)));
                     out.append(R"(,"dateDon":)");
                     appendJsonString(out, row.bytes(1));
                     out.append(R"(,"valeur":)");
                     out.append(QByteArray::number(row.integer(2)));
                     // The three keys stand for columns 3, 4 and 5 and must keep the SELECT's
                     // order. These texts were escaped for HTML when stored, so they go out
                     // without a second escaping, which would turn &amp; into &amp;amp;.
                     appendTextColumns(out, row, 3, {"nature", "donateur", "commentaire"});
                     out.append('}');
                     return true;
                 });
    exchange.replyList(body);
}

void supprimerDon(Exchange& exchange)
{
    const std::optional<QJsonObject> body = exchange.requireJsonObject();
    if (!body)
        return;
    // The id is expected as a text, such as "12". A JSON number becomes an empty text in the call
    // below and is answered as an invalid id.
    const QJsonValue id = body->value(QStringLiteral("id_don"));
    deleteIncome(exchange, id.isString() ? id.toString() : QString(), QStringLiteral("dons"),
                 QStringLiteral("id"), QStringLiteral("Don introuvable."),
                 QStringLiteral("Don supprimé avec succès."));
}

// --- special collections ---

void ajouterCollecteSpeciale(Exchange& exchange)
{
    const std::optional<QJsonObject> body = exchange.requireJsonObject();
    if (!body)
        return;
    const std::optional<QString> church = incomeText(*body, QStringLiteral("eglise_locale"));
    const std::optional<QString> date = incomeText(*body, QStringLiteral("date_collecte"));
    const std::optional<QString> commentaire = incomeText(*body, QStringLiteral("commentaire"));
    // Parsing before the presence check is harmless, because a missing member simply gives no
    // amount. The contains test below then separates the two cases: no montant_collecte gives 400,
    // while 12.345 or the text "1500" is present but unusable and gets the refusal about the
    // amount.
    const std::optional<qint64> hundredths =
        incomeHundredths(body->value(QStringLiteral("montant_collecte")));
    if (!church || !date || !commentaire || !body->contains(QStringLiteral("montant_collecte"))) {
        exchange.fail(400, QStringLiteral("Champs manquants : eglise_locale, montant_collecte, date_collecte "
                                          "et commentaire sont attendus."));
        return;
    }
    const std::optional<QDate> day = incomeDay(*date);
    QString refusal;
    if (isBlank(*church))
        refusal = QStringLiteral("Le nom de l'église locale est obligatoire.");
    else if (!hundredths || *hundredths == 0)
        refusal = QStringLiteral("Le montant doit être un nombre positif avec au plus deux décimales.");
    else if (!day)
        refusal = QStringLiteral("La date de la collecte doit être une date valide au format AAAA-MM-JJ.");
    // Past this block the church, the amount and the day can be dereferenced. An amount of 0
    // parses to zero hundredths and is refused in the chain, so stored amounts from this route
    // start at one hundredth.
    if (!refusal.isEmpty()) {
        exchange.reply(200, JsonReply::failure(refusal));
        return;
    }
    // A comment made only of spaces is stored as NULL, which the list sends as a JSON null; any
    // other comment keeps its outer spaces. The designation is always NULL on this route, and only
    // the demo data fills it.
    const SqlResult result = exchange.server.db.run(
        QStringLiteral(
            "INSERT INTO collectes_speciales (dateCollecte, montant_centimes, commentaire, designation, "
            "eglise_locale) VALUES (?, ?, ?, NULL, ?)"),
        {day->toString(QStringLiteral("yyyy-MM-dd")), *hundredths,
         commentaire->trimmed().isEmpty() ? QVariant() : QVariant(*commentaire), *church});
    exchange.replyInserted(result, QStringLiteral("Collecte spéciale ajoutée avec succès!"));
}

void listerCollectesSpeciales(Exchange& exchange)
{
    const std::optional<QJsonObject> body = exchange.requireJsonObject();
    if (!body)
        return;
    const std::optional<QString> church = incomeText(*body, QStringLiteral("eglise_locale"));
    if (!church || isBlank(*church)) {
        exchange.reply(200, JsonReply::failure(QStringLiteral("Le nom de l'église locale est obligatoire.")));
        return;
    }
    QString sql =
        QStringLiteral("SELECT ID_COLLECTE_SPECIALE, montant_centimes, dateCollecte, commentaire, "
                       "eglise_locale, designation FROM collectes_speciales WHERE eglise_locale = ?");
    QVariantList params{*church};
    if (!addIncomeBounds(exchange, QStringLiteral("dateCollecte"),
                         incomeText(*body, QStringLiteral("date_debut")),
                         incomeText(*body, QStringLiteral("date_fin")), &sql, &params))
        return;
    sql += QStringLiteral(" ORDER BY dateCollecte DESC, ID_COLLECTE_SPECIALE DESC");
    const std::optional<QByteArray> list = jsonRows(
        exchange.server.db, sql, params, R"({"success":true,"collectes_speciales":[)", "]}",
        [](QByteArray& out, const SqlRow& row) {
            out.append(R"({"ID_COLLECTE_SPECIALE":)");
            out.append(QByteArray::number(row.integer(0)));
            out.append(R"(,"montant":)");
            // The table holds hundredths while clients expect francs, so the stored 150050 has to
            // leave as 1500.5. Writing the integer directly would show amounts a hundred times too
            // large.
            out.append(hundredthsJson(row.integer(1)));
            out.append(R"(,"dateCollecte":)");
            appendJsonString(out, row.bytes(2));
            // The comment and the designation may be NULL in the schema, so these columns need a
            // test that the other lists do without. The church cannot be NULL and shares the loop
            // only for its place in the output.
            for (const auto& [column, key] :
                 {std::pair{3, "commentaire"}, std::pair{4, "eglise_locale"}, std::pair{5, "designation"}}) {
                out.append(",\"");
                out.append(key);
                out.append("\":");
                // NULL has to become the bare word null, without quotes, so that a reader can tell
                // an absent text from an empty one.
                if (row.type(column) == SqlRow::Type::Null)
                    out.append("null");
                else
                    appendJsonString(out, row.bytes(column));
            }
            out.append('}');
            return true;
        });
    exchange.replyList(list);
}

void supprimerCollecteSpeciale(Exchange& exchange)
{
    const std::optional<QJsonObject> body = exchange.requireJsonObject();
    if (!body)
        return;
    const QJsonValue id = body->value(QStringLiteral("id"));
    deleteIncome(exchange, id.isString() ? id.toString() : QString(), QStringLiteral("collectes_speciales"),
                 QStringLiteral("ID_COLLECTE_SPECIALE"), QStringLiteral("Collecte introuvable."),
                 QStringLiteral("Collecte supprimée avec succès !"));
}

} // namespace

void registerIncomeRoutes(Server::Impl& server)
{
    // The tables come before the routes so that no handler can be reached without them. IF NOT
    // EXISTS lets this run on each start, but it also leaves an existing table as it is: changing
    // a column in the schema does not alter databases already created.
    server.createTables(kIncomeSchema);
    server.router.get(QStringLiteral("liste_dimes_offrandes.php"), listeDimesOffrandes);
    server.router.post(QStringLiteral("enregistrer_dimes_offrande.php"), enregistrerDimesOffrande);
    server.router.post(QStringLiteral("supprimer_dime_offrande.php"), supprimerDimeOffrande);
    server.router.post(QStringLiteral("enregistrer_don.php"), enregistrerDon);
    server.router.post(QStringLiteral("lister_dons.php"), listerDons);
    server.router.post(QStringLiteral("supprimer_don.php"), supprimerDon);
    server.router.post(QStringLiteral("ajouter_collecte_speciale.php"), ajouterCollecteSpeciale);
    server.router.post(QStringLiteral("lister_collectes_speciales.php"), listerCollectesSpeciales);
    server.router.post(QStringLiteral("supprimer_collecte_speciale.php"), supprimerCollecteSpeciale);
}

// Returns true when the data was written or when tithes already exist, and false when a statement
// fails. The tables must exist by then, so registerIncomeRoutes has to run first.
bool seedDemoIncomes(Server::Impl& server)
{
    // Only the tithes are counted, and they stand for all three tables. A single tithe record,
    // even one entered by a user, is enough to skip the seeding. COUNT always yields one row,
    // which is why first() is dereferenced once the query has succeeded.
    const SqlResult existing = server.db.run(QStringLiteral("SELECT COUNT(*) AS n FROM dimes_offrandes"));
    if (!existing.ok)
        return false;
    if (existing.first()->value(QStringLiteral("n")).toLongLong() > 0)
        return true; // a data folder reused across runs keeps what it holds
    const QString church = QStringLiteral("Église Locale de Bethel");
    // These rows are inserted directly, without the escaping done in enregistrerDon, so the
    // entities are already written in the literals. A bare ampersand added here would be stored
    // and listed as it stands.
    static const char* const kNatures[] = {
        "Argent", "Mat&eacute;riel",       "Vivres", "Argent", "Chaises et b&acirc;ches",
        "Argent", "Livres &amp; cantiques"};
    static const char* const kDonors[] = {
        "Frère Kossi Mensah", "Sœur Afi Agbeko", "", "Famille Amegbor", "Diacre Yao Lawson", "", "Anonyme"};
    // Six comments against seven natures and seven donors: a nature always comes with the same
    // donor, but the comments shift against them, and a full combination repeats only after 42
    // donations.
    static const char* const kDonComments[] = {"", "Pour la construction du temple",
                                               "", "Don remis au trésorier apr&egrave;s le culte",
                                               "", "Action de grâces"};
    // A null pointer becomes a NULL column. Both collection arrays have five entries and share one
    // index, so the fourth collection of each cycle has neither designation nor comment, which
    // exercises both nulls in the list.
    static const char* const kDesignations[] = {"Collecte pour la mission", "Collecte de Noël",
                                                "Construction du temple", nullptr, "Aide aux veuves"};
    static const char* const kCollectionComments[] = {nullptr, "Culte de reconnaissance", "Aucun", nullptr,
                                                      "Offrande spéciale des jeunes"};
    // More than 600 rows are inserted, and a single transaction spares SQLite a commit for each.
    // The lambda reports the first failed insert by returning false.
    return server.db.transaction([&] {
        // The date is read once, so a run that crosses midnight still counts back from the same
        // day. The demo data thus always ends on the day it is created.
        const QDate today = QDate::currentDate();
        // Two years of services: Sunday and Wednesday tithes, a donation most weeks, a special
        // collection every other week or so.
        for (int day = 0, n = 0; day < 730; ++day) {
            const QDate date = today.addDays(-day);
            const QString wire = date.toString(QStringLiteral("yyyy-MM-dd"));
            // Qt numbers the days from Monday as 1 to Sunday as 7, so these are Sundays and
            // Wednesdays.
            if (date.dayOfWeek() == 7 || date.dayOfWeek() == 3) {
                ++n;
                // The products and remainders scatter the amounts without a random generator, so a
                // given n always has the same ones. Tithes run from 50000 to 249000 francs in
                // steps of 1000, offerings from 10000 to 39500 in steps of 500. For n = 1, the
                // remainders 119 and 29 give 169000 and 24500.
                const qint64 dimes = 50000 + (n * 7919 % 200) * 1000;
                const qint64 offrandes = 10000 + (n * 104729 % 60) * 500;
                if (!server.db
                         .run(QStringLiteral(
                                  "INSERT INTO dimes_offrandes (date, dimes, offrandes, eglise_locale) "
                                  "VALUES (?, ?, ?, ?)"),
                              {wire, dimes, offrandes, church})
                         .ok)
                    return false;
            }
            // Every third day, starting today, gets a donation, which makes 244 in all. The index
            // k counts them from 0; with k = 1 the value is 5000 + 31 * 2500, or 82500 francs.
            if (day % 3 == 0) {
                const int k = day / 3;
                if (!server.db
                         .run(QStringLiteral("INSERT INTO dons (dateDon, valeur, nature, donateur, "
                                             "commentaire, eglise_locale) VALUES (?, ?, ?, ?, ?, ?)"),
                              {wire, qint64(5000 + (k * 31 % 100) * 2500),
                               QString::fromUtf8(kNatures[k % std::size(kNatures)]),
                               QString::fromUtf8(kDonors[k % std::size(kDonors)]),
                               QString::fromUtf8(kDonComments[k % std::size(kDonComments)]), church})
                         .ok)
                    return false;
            }
            // Days 1, 5, 9 and so on up to 729 get a collection, 183 in all, and the integer
            // division numbers them from 0. The amount is computed in francs and then turned into
            // hundredths, with half a franc added for every seventh one. For k = 0 this stores
            // 2000050, listed as 20000.5, so the demo data also covers amounts with decimals.
            if (day % 4 == 1) {
                const int k = day / 4;
                const char* designation = kDesignations[k % std::size(kDesignations)];
                const char* comment = kCollectionComments[k % std::size(kCollectionComments)];
                if (!server.db
                         .run(QStringLiteral(
                                  "INSERT INTO collectes_speciales (dateCollecte, montant_centimes, "
                                  "commentaire, designation, eglise_locale) VALUES (?, ?, ?, ?, ?)"),
                              {wire, qint64(20000 + (k * 53 % 80) * 2500) * 100 + (k % 7 == 0 ? 50 : 0),
                               comment ? QVariant(QString::fromUtf8(comment)) : QVariant(),
                               designation ? QVariant(QString::fromUtf8(designation)) : QVariant(), church})
                         .ok)
                    return false;
            }
        }
        return true;
    });
}

} // namespace standin
