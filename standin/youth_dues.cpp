/*
 * Serves the youth dues of a church: the types of due, the payments made by youths, and a balance
 * of payments against expenses for a year or a month. Money is converted at the edges, from JSON
 * francs to integer hundredths by the parsing helpers and back by duesAmount, so sums and
 * differences stay exact. GET handlers share duesPeriod for church, year and month, and lists
 * readable by GET or POST share duesListChurch; both send their own 400. Month names are stored as
 * text, and kDuesMonths links them to month numbers. Demo seeding needs the youth register filled
 * first.
 */
#include "ServerImpl.h"

#include <QDate>
#include <QJsonArray>
#include <QRegularExpression>

#include <cmath>
#include <iterator>

namespace standin {

namespace {

// The youth dues of each church, the due types they are paid under, and the youth expenses that the
// youth balance sets against them. Amounts are kept in hundredths of a franc. A due names its type by
// label, as the entry sends it; the youth is the `jeunes` row of youth.cpp. The expense table is
// written by the youth expense routes; its DDL is repeated here word for word so that either family
// may create it first.
const QString kDuesSchema = QStringLiteral(R"(
CREATE TABLE IF NOT EXISTS types_cotisation_yulmaro (
    ID_TYPE_COTISATION INTEGER PRIMARY KEY,
    libelle TEXT NOT NULL,
    montant_centimes INTEGER NOT NULL,
    eglise_locale TEXT NOT NULL,
    annee INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS types_cotisation_yulmaro_eglise ON types_cotisation_yulmaro (eglise_locale);
CREATE TABLE IF NOT EXISTS cotisations_yulmaro (
    ID INTEGER PRIMARY KEY,
    ID_JEUNE INTEGER NOT NULL,
    TYPE_COTISATION TEXT NOT NULL,
    montant_centimes INTEGER NOT NULL,
    ANNEE INTEGER NOT NULL,
    MOIS TEXT NOT NULL,
    NOM TEXT NOT NULL,
    PRENOM TEXT NOT NULL,
    EGLISE_LOCALE TEXT NOT NULL,
    DATE_PAIEMENT TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS cotisations_yulmaro_periode ON cotisations_yulmaro (EGLISE_LOCALE, ANNEE, MOIS);
CREATE TABLE IF NOT EXISTS depenses_yulmaro (
    ID_DEPENSE INTEGER PRIMARY KEY,
    montant_centimes INTEGER NOT NULL,
    dateDepense TEXT NOT NULL,
    typeDepense TEXT NOT NULL,
    commentaire TEXT NOT NULL,
    eglise_locale TEXT NOT NULL
);
)");

// The position gives the month number: index + 1 in bilanParPeriode, and month - 1 when seeding.
// The order is therefore part of the logic. Requests must match a name exactly, capital and
// accents included, since the same text is stored in MOIS.
const QStringList kDuesMonths = {
    QStringLiteral("Janvier"), QStringLiteral("Février"),  QStringLiteral("Mars"),
    QStringLiteral("Avril"),   QStringLiteral("Mai"),      QStringLiteral("Juin"),
    QStringLiteral("Juillet"), QStringLiteral("Août"),     QStringLiteral("Septembre"),
    QStringLiteral("Octobre"), QStringLiteral("Novembre"), QStringLiteral("Décembre"),
};

// A JSON integer (a number without fraction) within the range a row id or a year can take.
std::optional<qint64> duesInteger(const QJsonValue& value)
{
    // Numbers sent as strings, such as "2024", are refused here rather than converted.
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // Finite is tested first, then the fraction, then the size. The 1e15 limit stays below 2^53,
    // so the conversion that follows loses nothing. 2024.0 counts as whole, 2024.5 does not.
    if (!std::isfinite(number) || number != std::floor(number) || std::fabs(number) > 1e15)
        return std::nullopt;
    return qint64(number);
}

// A JSON number of francs with at most two decimals, in hundredths.
std::optional<qint64> duesHundredths(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    // Scaled first, so that the limit applies to hundredths: 1e15 of them is 1e13 francs.
    const double scaled = value.toDouble() * 100.0;
    if (!std::isfinite(scaled) || std::fabs(scaled) > 1e15)
        return std::nullopt;
    // Rounding absorbs binary noise: 0.29 * 100 comes out just under 29 and must become 29, where
    // a plain cast would cut it to 28.
    const qint64 hundredths = std::llround(scaled);
    // What is left after rounding shows a third decimal: 1.005 scales to about 100.5, which is
    // half a unit from any whole number, and is refused.
    if (std::fabs(scaled - double(hundredths)) > 1e-6)
        return std::nullopt;
    return hundredths;
}

// The amount as the shortest JSON number: 1000 francs is 1000, 250.5 stays 250.5.
QJsonValue duesAmount(qint64 hundredths)
{
    // Whole francs go out as an integer. The test also holds for negative balances: -25050 leaves
    // -50 and goes out as -250.5, while -25000 goes out as -250.
    if (hundredths % 100 == 0)
        return QJsonValue(hundredths / 100);
    return QJsonValue(double(hundredths) / 100.0);
}

// Parses the year of a query string. The pattern asks for exactly four digits, so forms that a
// plain number parse might take, such as "+2024", are refused before toInt runs.
std::optional<int> duesYear(const QString& text)
{
    static const QRegularExpression digits(QStringLiteral(R"(^\d{4}$)"));
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    const int year = text.toInt();
    // The same 1900 to 2100 range that the POST handlers apply when they store a type or a due.
    if (year < 1900 || year > 2100)
        return std::nullopt;
    return year;
}

// Treats an absent church and a blank one alike, so callers need a single test.
bool duesChurchGiven(const std::optional<QString>& church)
{
    return church && !isBlank(*church);
}

// The church, the year and the optional month of a GET that reads a period; answers 400 itself and
// gives false when one is missing or unreadable.
bool duesPeriod(Exchange& exchange, QString* church, int* year, std::optional<QString>* month)
{
    // The three outputs are written after the last check has passed, so a caller's variables keep
    // their initial values when this gives false.
    const std::optional<QString> givenChurch = exchange.request.queryValue(QStringLiteral("eglise_locale"));
    if (!duesChurchGiven(givenChurch)) {
        exchange.fail(400, QStringLiteral("Le paramètre « eglise_locale » est obligatoire."));
        return false;
    }
    const std::optional<QString> yearText = exchange.request.queryValue(QStringLiteral("annee"));
    // A missing year and an unreadable one both end up as an empty optional and share one message.
    const std::optional<int> givenYear = yearText ? duesYear(*yearText) : std::nullopt;
    if (!givenYear) {
        exchange.fail(400, QStringLiteral("Le paramètre « annee » doit être une année valide."));
        return false;
    }
    const std::optional<QString> givenMonth = exchange.request.queryValue(QStringLiteral("mois"));
    // An empty mois is accepted and means the same as none: the whole year. Any other text must be
    // one of the known month names.
    if (givenMonth && !givenMonth->isEmpty() && !kDuesMonths.contains(*givenMonth)) {
        exchange.fail(400, QStringLiteral("Le paramètre « mois » doit être un nom de mois."));
        return false;
    }
    *church = *givenChurch;
    *year = *givenYear;
    // `month` is left untouched when no month was given, so callers must pass in an empty
    // optional.
    if (givenMonth && !givenMonth->isEmpty())
        *month = *givenMonth;
    return true;
}

// The plain success answer. Handlers that also return a new id build their reply themselves.
void duesOk(Exchange& exchange, int status, const QString& message)
{
    exchange.reply(status,
                   JsonReply().add(QStringLiteral("success"), true).add(QStringLiteral("message"), message));
}

void listerCotisations(Exchange& exchange)
{
    QString church;
    int year = 0;
    std::optional<QString> month;
    // duesPeriod has already sent the 400 at this point, so a second reply must not follow.
    if (!duesPeriod(exchange, &church, &year, &month))
        return;
    QString sql = QStringLiteral(
        "SELECT ID, ID_JEUNE, TYPE_COTISATION, montant_centimes, ANNEE, MOIS, NOM, PRENOM, EGLISE_LOCALE, "
        "DATE_PAIEMENT FROM cotisations_yulmaro WHERE EGLISE_LOCALE = ? AND ANNEE = ?");
    // Church and year fill the first two question marks; the month, when given, is appended as the
    // third together with its test.
    QVariantList params{church, year};
    if (month) {
        sql += QStringLiteral(" AND MOIS = ?");
        params.append(*month);
    }
    // Payment dates are stored as year-month-day text, so sorting the text sorts by day. The id
    // puts the latest entry first within a day.
    sql += QStringLiteral(" ORDER BY DATE_PAIEMENT DESC, ID DESC");
    const SqlResult rows = exchange.server.db.run(sql, params);
    if (!rows.ok) {
        exchange.fail(500, kInternalError);
        return;
    }
    QList<JsonReply> dues;
    dues.reserve(rows.rows.size());
    for (const QVariantMap& row : rows.rows) {
        // NOM and PRENOM come from the due itself, not from a join with `jeunes`, so a due shows
        // the name it was entered under.
        dues.append(
            JsonReply()
                .add(QStringLiteral("ID"), row.value(QStringLiteral("ID")).toLongLong())
                .add(QStringLiteral("ID_JEUNE"), row.value(QStringLiteral("ID_JEUNE")).toLongLong())
                .add(QStringLiteral("TYPE_COTISATION"),
                     row.value(QStringLiteral("TYPE_COTISATION")).toString())
                .add(QStringLiteral("MONTANT"),
                     duesAmount(row.value(QStringLiteral("montant_centimes")).toLongLong()))
                .add(QStringLiteral("ANNEE"), row.value(QStringLiteral("ANNEE")).toLongLong())
                .add(QStringLiteral("MOIS"), row.value(QStringLiteral("MOIS")).toString())
                .add(QStringLiteral("NOM"), row.value(QStringLiteral("NOM")).toString())
                .add(QStringLiteral("PRENOM"), row.value(QStringLiteral("PRENOM")).toString())
                .add(QStringLiteral("EGLISE_LOCALE"), row.value(QStringLiteral("EGLISE_LOCALE")).toString())
                .add(QStringLiteral("DATE_PAIEMENT"), row.value(QStringLiteral("DATE_PAIEMENT")).toString()));
    }
    exchange.reply(200,
                   JsonReply().add(QStringLiteral("success"), true).add(QStringLiteral("cotisations"), dues));
}

void supprimerCotisation(Exchange& exchange)
{
    const std::optional<QString> idText = exchange.request.queryValue(QStringLiteral("id_cotisation"));
    bool ok = false;
    // `ok` stays false when the parameter is missing as well as when it does not parse, so one
    // test covers both.
    const qint64 id = idText ? idText->toLongLong(&ok) : 0;
    // Ids below 1 are refused here instead of being looked up.
    if (!ok || id <= 0) {
        exchange.fail(400, QStringLiteral("Identifiant de cotisation invalide."));
        return;
    }
    const SqlResult result =
        exchange.server.db.run(QStringLiteral("DELETE FROM cotisations_yulmaro WHERE ID = ?"), {id});
    if (!result.ok) {
        exchange.fail(500, kInternalError);
        return;
    }
    // The statement ran but matched no row; this is answered as a refusal with status 200 rather
    // than an error status.
    if (result.changes == 0) {
        exchange.reply(200, JsonReply::failure(QStringLiteral("Cotisation introuvable.")));
        return;
    }
    duesOk(exchange, 200, QStringLiteral("Cotisation supprimée avec succès."));
}

// The church of a list that is read both ways: the query of a GET, `eglise_locale` of a JSON POST.
// `body` receives the JSON object of a POST. Answers 400 itself and gives none when it is missing.
std::optional<QString> duesListChurch(Exchange& exchange, QJsonObject* body)
{
    std::optional<QString> church;
    // On a GET `body` is not written, so the caller's empty object remains and optional fields
    // looked up in it come back undefined.
    if (exchange.request.method == QLatin1String("POST")) {
        const std::optional<QJsonObject> object = exchange.requireJsonObject();
        if (!object)
            return std::nullopt;
        *body = *object;
        const QJsonValue value = object->value(QStringLiteral("eglise_locale"));
        // A value that is not a string leaves `church` empty, which the shared test below turns
        // into the same 400 as a missing one.
        if (value.isString())
            church = value.toString();
    } else {
        church = exchange.request.queryValue(QStringLiteral("eglise_locale"));
    }
    if (!duesChurchGiven(church)) {
        exchange.fail(400, QStringLiteral("Le champ « eglise_locale » est obligatoire."));
        return std::nullopt;
    }
    return church;
}

void listerJeunesYulmaro(Exchange& exchange)
{
    // Needed for the call, though this list has no filter besides the church and does not read it
    // afterwards.
    QJsonObject body;
    const std::optional<QString> church = duesListChurch(exchange, &body);
    if (!church)
        return;
    const SqlResult rows = exchange.server.db.run(
        QStringLiteral("SELECT ID_JEUNE, nom, prenom, telephone, eglise_locale FROM jeunes "
                       "WHERE eglise_locale = ? ORDER BY nom, prenom, ID_JEUNE"),
        {*church});
    if (!rows.ok) {
        exchange.fail(500, kInternalError);
        return;
    }
    QList<JsonReply> jeunes;
    jeunes.reserve(rows.rows.size());
    for (const QVariantMap& row : rows.rows) {
        // A NULL telephone is passed on as a JSON null, distinct from an empty text.
        const QVariant telephone = row.value(QStringLiteral("telephone"));
        jeunes.append(
            JsonReply()
                .add(QStringLiteral("ID_JEUNE"), row.value(QStringLiteral("ID_JEUNE")).toLongLong())
                .add(QStringLiteral("nom"), row.value(QStringLiteral("nom")).toString())
                .add(QStringLiteral("prenom"), row.value(QStringLiteral("prenom")).toString())
                .add(QStringLiteral("telephone"),
                     telephone.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(telephone.toString()))
                .add(QStringLiteral("eglise_locale"), row.value(QStringLiteral("eglise_locale")).toString()));
    }
    exchange.reply(200,
                   JsonReply().add(QStringLiteral("success"), true).add(QStringLiteral("jeunes"), jeunes));
}

// Lists the types of due of a church, optionally for one year. The year is looked up in the JSON
// body, so the filter applies to a POST; a GET lists the types of every year.
void listerTypesCotisation(Exchange& exchange)
{
    QJsonObject body;
    const std::optional<QString> church = duesListChurch(exchange, &body);
    if (!church)
        return;
    QString sql = QStringLiteral("SELECT ID_TYPE_COTISATION, libelle, montant_centimes, eglise_locale, annee "
                                 "FROM types_cotisation_yulmaro WHERE eglise_locale = ?");
    QVariantList params{*church};
    const QJsonValue year = body.value(QStringLiteral("annee"));
    // Absent means no filter. A JSON null is present without being a number, so it leads to the
    // 400 and is not taken as "all years".
    if (!year.isUndefined()) {
        const std::optional<qint64> given = duesInteger(year);
        if (!given) {
            exchange.fail(400, QStringLiteral("Le champ « annee » doit être un entier."));
            return;
        }
        sql += QStringLiteral(" AND annee = ?");
        params.append(*given);
    }
    // Latest year first, then by label; the id fixes the order of equal labels.
    sql += QStringLiteral(" ORDER BY annee DESC, libelle, ID_TYPE_COTISATION");
    const SqlResult rows = exchange.server.db.run(sql, params);
    if (!rows.ok) {
        exchange.fail(500, kInternalError);
        return;
    }
    QList<JsonReply> types;
    types.reserve(rows.rows.size());
    for (const QVariantMap& row : rows.rows) {
        types.append(
            JsonReply()
                .add(QStringLiteral("ID_TYPE_COTISATION"),
                     row.value(QStringLiteral("ID_TYPE_COTISATION")).toLongLong())
                .add(QStringLiteral("libelle"), row.value(QStringLiteral("libelle")).toString())
                .add(QStringLiteral("montant"),
                     duesAmount(row.value(QStringLiteral("montant_centimes")).toLongLong()))
                .add(QStringLiteral("eglise_locale"), row.value(QStringLiteral("eglise_locale")).toString())
                .add(QStringLiteral("annee"), row.value(QStringLiteral("annee")).toLongLong()));
    }
    exchange.reply(
        200, JsonReply().add(QStringLiteral("success"), true).add(QStringLiteral("types_cotisation"), types));
}

void ajouterTypeCotisation(Exchange& exchange)
{
    const std::optional<QJsonObject> body = exchange.requireJsonObject();
    if (!body)
        return;
    const QJsonValue libelle = body->value(QStringLiteral("libelle"));
    const QJsonValue church = body->value(QStringLiteral("eglise_locale"));
    // A type's amount must be whole francs, unlike the amount of a due, which goes through
    // duesHundredths and may carry two decimals.
    const std::optional<qint64> montant = duesInteger(body->value(QStringLiteral("montant")));
    const std::optional<qint64> year = duesInteger(body->value(QStringLiteral("annee")));
    if (!libelle.isString() || isBlank(libelle.toString()) || !church.isString() ||
        isBlank(church.toString())) {
        exchange.fail(400, QStringLiteral("Les champs « libelle » et « eglise_locale » sont obligatoires."));
        return;
    }
    // The upper limit of 1e12 francs leaves room for the multiplication by 100 below: 1e14 is far
    // within 64 bits.
    if (!montant || *montant <= 0 || *montant > 1000000000000LL) {
        exchange.fail(400, QStringLiteral("Le champ « montant » doit être un nombre entier positif."));
        return;
    }
    // duesInteger has checked just that the number is whole, so the range of a year is tested
    // here.
    if (!year || *year < 1900 || *year > 2100) {
        exchange.fail(400, QStringLiteral("Le champ « annee » doit être une année valide."));
        return;
    }
    // Converted to hundredths at the moment of storing: 1000 francs becomes 100000 in
    // montant_centimes.
    const SqlResult result = exchange.server.db.run(
        QStringLiteral(
            "INSERT INTO types_cotisation_yulmaro (libelle, montant_centimes, eglise_locale, annee) "
            "VALUES (?, ?, ?, ?)"),
        {libelle.toString(), *montant * 100, church.toString(), *year});
    if (!result.ok) {
        exchange.fail(500, kInternalError);
        return;
    }
    // Answers 201 with the id of the new row, which is the value supprimerTypeCotisation takes as
    // ID_TYPE_COTISATION.
    exchange.reply(
        201, JsonReply()
                 .add(QStringLiteral("success"), true)
                 .add(QStringLiteral("message"), QStringLiteral("Type de cotisation ajouté avec succès."))
                 .add(QStringLiteral("id"), result.lastInsertId));
}

// Removes a type by id. Dues hold their type as a label and not as this id, so payments made under
// it stay in the list and in the balance.
void supprimerTypeCotisation(Exchange& exchange)
{
    const std::optional<QJsonObject> body = exchange.requireJsonObject();
    if (!body)
        return;
    const std::optional<qint64> id = duesInteger(body->value(QStringLiteral("ID_TYPE_COTISATION")));
    if (!id || *id <= 0) {
        exchange.fail(400, QStringLiteral("Identifiant de type de cotisation invalide."));
        return;
    }
    const SqlResult result = exchange.server.db.run(
        QStringLiteral("DELETE FROM types_cotisation_yulmaro WHERE ID_TYPE_COTISATION = ?"), {*id});
    if (!result.ok) {
        exchange.fail(500, kInternalError);
        return;
    }
    if (result.changes == 0) {
        exchange.reply(200, JsonReply::failure(QStringLiteral("Type de cotisation introuvable.")));
        return;
    }
    duesOk(exchange, 200, QStringLiteral("Type de cotisation supprimé avec succès."));
}

// Records a payment. The shape of the fields is checked first, then that the youth belongs to the
// given church, and the row is written last.
void ajouterCotisation(Exchange& exchange)
{
    const std::optional<QJsonObject> body = exchange.requireJsonObject();
    if (!body)
        return;
    const std::optional<qint64> idJeune = duesInteger(body->value(QStringLiteral("ID_JEUNE")));
    const std::optional<qint64> hundredths = duesHundredths(body->value(QStringLiteral("montant")));
    const std::optional<qint64> year = duesInteger(body->value(QStringLiteral("annee")));
    QStringList texts;
    // The positions are used below: 0 type, 1 month, 2 and 3 the names, 4 church, 5 payment date.
    // New keys belong at the end, or the indexes must be changed too.
    for (const char* key : {"type_cotisation", "mois", "nom", "prenom", "eglise_locale", "date_paiement"}) {
        const QJsonValue value = body->value(QLatin1String(key));
        if (!value.isString()) {
            exchange.fail(400, QStringLiteral("Le champ « %1 » est obligatoire.").arg(QLatin1String(key)));
            return;
        }
        texts.append(value.toString());
    }
    // References into `texts`, valid because nothing is appended after this point.
    const QString& type = texts.at(0);
    const QString& month = texts.at(1);
    const QString& church = texts.at(4);
    const QDate paid = QDate::fromString(texts.at(5), QStringLiteral("yyyy-MM-dd"));
    // The optionals are tested before they are dereferenced, so their order within this condition
    // matters. The date must parse and be ten characters long, as it is stored and sorted as text.
    // It is not compared with mois and annee: a due for Mars may be paid in May.
    if (!idJeune || !hundredths || *hundredths <= 0 || !year || *year < 1900 || *year > 2100 ||
        isBlank(type) || !kDuesMonths.contains(month) || isBlank(church) || !paid.isValid() ||
        texts.at(5).size() != 10) {
        exchange.fail(400, QStringLiteral("Données de cotisation invalides."));
        return;
    }
    // Asks for id and church together, so the id of a youth registered in another church counts as
    // not found.
    const SqlResult youth = exchange.server.db.run(
        QStringLiteral("SELECT COUNT(*) AS n FROM jeunes WHERE ID_JEUNE = ? AND eglise_locale = ?"),
        {*idJeune, church});
    if (!youth.ok) {
        exchange.fail(500, kInternalError);
        return;
    }
    // An aggregate without GROUP BY returns exactly one row, so first() has a row to point to once
    // the query succeeded.
    if (youth.first()->value(QStringLiteral("n")).toLongLong() == 0) {
        exchange.reply(200, JsonReply::failure(QStringLiteral("Jeune introuvable pour cette église.")));
        return;
    }
    // The text of the date is stored as sent, having been checked above; `paid` served for the
    // check alone.
    const SqlResult inserted = exchange.server.db.run(
        QStringLiteral("INSERT INTO cotisations_yulmaro (ID_JEUNE, TYPE_COTISATION, montant_centimes, ANNEE, "
                       "MOIS, NOM, PRENOM, EGLISE_LOCALE, DATE_PAIEMENT) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {*idJeune, type, *hundredths, *year, month, texts.at(2), texts.at(3), church, texts.at(5)});
    if (!inserted.ok) {
        exchange.fail(500, kInternalError);
        return;
    }
    exchange.reply(200,
                   JsonReply()
                       .add(QStringLiteral("success"), true)
                       .add(QStringLiteral("message"), QStringLiteral("Cotisation enregistrée avec succès."))
                       .add(QStringLiteral("id"), inserted.lastInsertId));
}

// Tells whether a youth has already paid a given type for a given month and year. It just reads;
// ajouterCotisation does not run this test itself, so a client has to ask beforehand.
void verifierCotisationExistante(Exchange& exchange)
{
    const std::optional<QJsonObject> body = exchange.requireJsonObject();
    if (!body)
        return;
    const std::optional<qint64> idJeune = duesInteger(body->value(QStringLiteral("ID_JEUNE")));
    const std::optional<qint64> idType = duesInteger(body->value(QStringLiteral("ID_TYPE_COTISATION")));
    const std::optional<qint64> year = duesInteger(body->value(QStringLiteral("annee")));
    const QJsonValue month = body->value(QStringLiteral("mois"));
    // One message covers the five conditions, so the reply does not say which field was wrong.
    if (!idJeune || !idType || !year || !month.isString() || !kDuesMonths.contains(month.toString())) {
        exchange.fail(400, QStringLiteral("Données de vérification invalides."));
        return;
    }
    // A due names its type by label within the type's church.
    const SqlResult found = exchange.server.db.run(
        QStringLiteral("SELECT COUNT(*) AS n FROM cotisations_yulmaro c JOIN types_cotisation_yulmaro t "
                       "ON t.libelle = c.TYPE_COTISATION AND t.eglise_locale = c.EGLISE_LOCALE "
                       "WHERE t.ID_TYPE_COTISATION = ? AND c.ID_JEUNE = ? AND c.MOIS = ? AND c.ANNEE = ?"),
        {*idType, *idJeune, month.toString(), *year});
    if (!found.ok) {
        exchange.fail(500, kInternalError);
        return;
    }
    // A count rather than a flag, because the join can produce several matching rows.
    const bool exists = found.first()->value(QStringLiteral("n")).toLongLong() > 0;
    JsonReply reply;
    reply.add(QStringLiteral("success"), true).add(QStringLiteral("exists"), exists);
    // The message is added just for the positive case; otherwise the reply holds success and
    // exists alone.
    if (exists)
        reply.add(
            QStringLiteral("message"),
            QStringLiteral("Cette cotisation a déjà été enregistrée pour ce jeune, ce type et ce mois."));
    exchange.reply(200, reply);
}

// Adds up dues and expenses for one church over a year or a month and reports both with their
// difference. Dues count by the period they were paid for (ANNEE and MOIS), not by DATE_PAIEMENT,
// while expenses count by the day they were made.
void bilanParPeriode(Exchange& exchange)
{
    QString church;
    int year = 0;
    std::optional<QString> month;
    if (!duesPeriod(exchange, &church, &year, &month))
        return;
    // SUM over no rows is NULL in SQL; COALESCE turns that into 0, so a period without dues reads
    // as zero.
    QString duesSql =
        QStringLiteral("SELECT COALESCE(SUM(montant_centimes), 0) AS total FROM cotisations_yulmaro "
                       "WHERE EGLISE_LOCALE = ? AND ANNEE = ?");
    QVariantList duesParams{church, year};
    // Expenses have a date but no year column, so the year is cut from the text: characters 1 to 4
    // of "2024-03-12" are "2024".
    QString spentSql =
        QStringLiteral("SELECT COALESCE(SUM(montant_centimes), 0) AS total FROM depenses_yulmaro "
                       "WHERE eglise_locale = ? AND substr(dateDepense, 1, 4) = ?");
    // The year is bound as text here, though as a number for the dues. substr gives text, and
    // SQLite does not treat text '2024' and the number 2024 as equal.
    QVariantList spentParams{church, QString::number(year)};
    if (month) {
        duesSql += QStringLiteral(" AND MOIS = ?");
        duesParams.append(*month);
        // SQL positions start at 1, so the month begins at 6, just after the first dash: "03" in
        // "2024-03-12".
        spentSql += QStringLiteral(" AND substr(dateDepense, 6, 2) = ?");
        // Mars has index 2, plus one is 3, padded to "03" to match the two characters cut from the
        // date. Without the padding, months before October would match nothing.
        spentParams.append(
            QStringLiteral("%1").arg(kDuesMonths.indexOf(*month) + 1, 2, 10, QLatin1Char('0')));
    }
    const SqlResult dues = exchange.server.db.run(duesSql, duesParams);
    const SqlResult spent = exchange.server.db.run(spentSql, spentParams);
    // Both results are tested before either total is read, so the balance is not built from half
    // of the data.
    if (!dues.ok || !spent.ok) {
        exchange.fail(500, kInternalError);
        return;
    }
    const qint64 collected = dues.first()->value(QStringLiteral("total")).toLongLong();
    const qint64 expenses = spent.first()->value(QStringLiteral("total")).toLongLong();
    // The difference is taken in whole hundredths and converted afterwards. Dues of 100000 and
    // expenses of 125050 give -25050, sent as -250.5; the balance may be negative.
    exchange.reply(200, JsonReply()
                            .add(QStringLiteral("success"), true)
                            .add(QStringLiteral("total_cotisations"), duesAmount(collected))
                            .add(QStringLiteral("total_depenses"), duesAmount(expenses))
                            .add(QStringLiteral("solde_restant"), duesAmount(collected - expenses)));
}

// A demo type of due. The amount is in whole francs and is multiplied by 100 at both places where
// it is stored.
struct DemoDueType {
    const char* libelle;
    qint64 francs;
};

// The position matters: the seeding loop treats entry 0 as the due paid in most months, entry 1 as
// paid less often and the rest as rare.
const DemoDueType kDemoDueTypes[] = {
    {"Cotisation mensuelle", 1000},
    {"Dîme des jeunes", 2500},
    {"Offrande de mission", 500},
    {"Fonds de construction", 5000},
};

// A demo expense, placed relative to the current day so that the demo data stays recent whenever
// it is created.
struct DemoYouthExpense {
    int monthsAgo;
    // The wanted day of the month; the seeding lowers it if the month is shorter.
    int day;
    // Already in hundredths, unlike the francs of DemoDueType: 1250050 is 12500.50 francs and goes
    // in without a multiplication.
    qint64 hundredths;
    const char* type;
    const char* comment;
};

const DemoYouthExpense kDemoYouthExpenses[] = {
    {1, 12, 4500000, "Sortie", "Sortie détente de la jeunesse"},
    {2, 20, 1250050, "Matériel", "Sonorisation de la salle des jeunes"},
    {4, 8, 800000, "Évangélisation", "Tracts et rafraîchissements"},
    {7, 15, 2200000, "Social", "Soutien à un jeune hospitalisé"},
    {10, 3, 650000, "Matériel", "Ballons et maillots"},
    {13, 22, 3000000, "Sortie", "Camp de jeunesse"},
    {16, 9, 975025, "Évangélisation", "Campagne de quartier"},
    {20, 18, 1500000, "Social", "Aide scolaire"},
};

} // namespace

// Creates the tables first, then binds the routes to their handlers. The two lists that go through
// duesListChurch are bound for GET and for POST with the same function, which tells them apart by
// the request method.
void registerYouthDuesRoutes(Server::Impl& server)
{
    server.createTables(kDuesSchema);
    Router& r = server.router;
    r.get(QStringLiteral("YULMARO/lister_cotisations_yulmaro.php"), listerCotisations);
    // A removal bound to GET, since supprimerCotisation takes its id from the query string.
    r.get(QStringLiteral("YULMARO/supprimer_cotisation.php"), supprimerCotisation);
    r.get(QStringLiteral("YULMARO/lister_jeunes_yulmaro.php"), listerJeunesYulmaro);
    r.post(QStringLiteral("YULMARO/lister_jeunes_yulmaro.php"), listerJeunesYulmaro);
    r.get(QStringLiteral("YULMARO/lister_types_cotisationYULMARO.php"), listerTypesCotisation);
    r.post(QStringLiteral("YULMARO/lister_types_cotisationYULMARO.php"), listerTypesCotisation);
    r.post(QStringLiteral("YULMARO/ajouter_type_cotisationYULMARO.php"), ajouterTypeCotisation);
    r.post(QStringLiteral("YULMARO/supprimer_type_cotisationYULMARO.php"), supprimerTypeCotisation);
    r.post(QStringLiteral("YULMARO/ajouter_cotisation_yulmaro.php"), ajouterCotisation);
    r.post(QStringLiteral("YULMARO/verifier_cotisation_existante_yulmaro.php"), verifierCotisationExistante);
    r.get(QStringLiteral("YULMARO/bilan_par_periode_yulmaro.php"), bilanParPeriode);
}

// Fills demo expenses, types and dues for one church. Expenses are guarded separately from types
// and dues, so a second run adds whichever part is still absent. Gives false when a query or an
// insert fails.
bool seedDemoYouthDues(Server::Impl& server)
{
    const QString church = QStringLiteral("Église Locale de Bethel");
    const SqlResult existing = server.db.run(
        QStringLiteral("SELECT COUNT(*) AS n FROM types_cotisation_yulmaro WHERE eglise_locale = ?"),
        {church});
    // Counts the expenses of all churches, whereas the types are counted for the demo church: a
    // single expense anywhere is enough to skip the demo ones.
    const SqlResult spent = server.db.run(QStringLiteral("SELECT COUNT(*) AS n FROM depenses_yulmaro"));
    const SqlResult youths = server.db.run(
        QStringLiteral("SELECT ID_JEUNE, nom, prenom FROM jeunes WHERE eglise_locale = ? ORDER BY ID_JEUNE"),
        {church});
    if (!existing.ok || !spent.ok || !youths.ok)
        return false;
    const QDate today = QDate::currentDate();
    return server.db.transaction([&] {
        // This part has to come before the early return below, or existing types would also keep
        // the expenses from being added.
        if (spent.first()->value(QStringLiteral("n")).toLongLong() == 0) {
            for (const DemoYouthExpense& expense : kDemoYouthExpenses) {
                // addMonths falls back to the last day when the target month is shorter, so one
                // month before 31 March is still in February.
                const QDate month = today.addMonths(-expense.monthsAgo);
                // Lowers the day to the length of the month, because QDate makes an invalid date
                // from a day that does not exist.
                const QDate day(month.year(), month.month(), std::min(expense.day, month.daysInMonth()));
                if (!server.db
                         .run(QStringLiteral(
                                  "INSERT INTO depenses_yulmaro (montant_centimes, dateDepense, "
                                  "typeDepense, commentaire, eglise_locale) VALUES (?, ?, ?, ?, ?)"),
                              {expense.hundredths, day.toString(QStringLiteral("yyyy-MM-dd")),
                               QString::fromUtf8(expense.type), QString::fromUtf8(expense.comment), church})
                         .ok)
                    return false;
            }
        }
        // The types stand for the dues too: once the church has a type, neither is written.
        // Returning true lets expenses inserted just above be kept as a success.
        if (existing.first()->value(QStringLiteral("n")).toLongLong() > 0)
            return true;
        for (int year = today.year() - 1; year <= today.year(); ++year) {
            for (const DemoDueType& type : kDemoDueTypes) {
                if (!server.db
                         .run(QStringLiteral(
                                  "INSERT INTO types_cotisation_yulmaro (libelle, montant_centimes, "
                                  "eglise_locale, annee) VALUES (?, ?, ?, ?)"),
                              {QString::fromUtf8(type.libelle), type.francs * 100, church, year})
                         .ok)
                    return false;
            }
        }
        // Over the last two years: most youths pay the monthly due most months, some a tithe, a
        // few a mission offering or the building fund.
        for (int monthsAgo = 23; monthsAgo >= 0; --monthsAgo) {
            const QDate month = today.addMonths(-monthsAgo);
            // QDate counts months from 1 and the list from 0.
            const QString monthName = kDuesMonths.at(month.month() - 1);
            // Reset for each month, so a youth keeps the same number throughout; that relies on
            // the fixed ORDER BY ID_JEUNE of the query.
            int index = 0;
            for (const QVariantMap& youth : youths.rows) {
                ++index;
                for (int t = 0; t < int(std::size(kDemoDueTypes)); ++t) {
                    // Mixes youth, month and type into a repeatable number, so seeding the same
                    // register gives the same pattern without a random source.
                    const int key = index * 7 + monthsAgo * 3 + t * 5;
                    // The first type is skipped for one key in five: youth 1 this month has key 7
                    // and pays, youth 2 two months ago has key 20 and does not. The second type is
                    // paid for one key in four, as with youth 1 this month, whose key is 12. The
                    // others are paid for one in eleven.
                    const bool pays = t == 0 ? key % 5 != 0 : t == 1 ? key % 4 == 0 : key % 11 == 0;
                    if (!pays)
                        continue;
                    // Days run from 1 to 25 and so exist in every month. Youth 1 pays the first
                    // type on the 2nd and the second type on the 3rd.
                    const QDate paid(month.year(), month.month(), 1 + (index + t) % 25);
                    // Matters for the current month, where the computed day may still lie ahead;
                    // such a due is left out.
                    if (paid > today)
                        continue;
                    // The label is stored as text, the same text as in the types table, which is
                    // what the join in verifierCotisationExistante depends on.
                    if (!server.db
                             .run(
                                 QStringLiteral("INSERT INTO cotisations_yulmaro (ID_JEUNE, TYPE_COTISATION, "
                                                "montant_centimes, ANNEE, MOIS, NOM, PRENOM, EGLISE_LOCALE, "
                                                "DATE_PAIEMENT) "
                                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                                 {youth.value(QStringLiteral("ID_JEUNE")),
                                  QString::fromUtf8(kDemoDueTypes[t].libelle), kDemoDueTypes[t].francs * 100,
                                  month.year(), monthName, youth.value(QStringLiteral("nom")),
                                  youth.value(QStringLiteral("prenom")), church,
                                  paid.toString(QStringLiteral("yyyy-MM-dd"))})
                             .ok)
                        return false;
                }
            }
        }
        return true;
    });
}

} // namespace standin
