/*
 * Serves a church's youth activities, attendance sheets and yearly programmes from three tables
 * created here. A handler reads the JSON body (the programme list reads the query string), picks
 * out named strings, checks them, runs SQL with bound values and answers through a shared reply
 * helper. A helper that returns an empty optional has already sent the error, so its caller simply
 * returns. Malformed input and database failures go out through exchange.fail, while refusals such
 * as an unknown id are status 200 replies built by JsonReply::failure. Demo seeding takes its
 * attendance names from the youth register, which must be filled first.
 */
#include "ServerImpl.h"

#include <QDate>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTime>

#include <algorithm>

namespace standin {

namespace {

// The youth activities, the attendance sheets (one row per youth present, named by display name as
// the sheet sends it) and the yearly youth programmes of each church.
const QString kYouthActivitiesSchema = QStringLiteral(R"(
CREATE TABLE IF NOT EXISTS activites_jeunesse (
    ID_ACTIVITE_JEUNESSE INTEGER PRIMARY KEY,
    type_activite TEXT NOT NULL,
    date TEXT NOT NULL,
    heureDebut TEXT NOT NULL,
    heureFin TEXT NOT NULL,
    dirigeant TEXT NOT NULL,
    nbre_participant TEXT NOT NULL,
    lieu TEXT NOT NULL,
    resume TEXT NOT NULL,
    type_admin TEXT NOT NULL,
    eglise_locale TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS activites_jeunesse_eglise ON activites_jeunesse (eglise_locale, date);
CREATE TABLE IF NOT EXISTS fiches_presence (
    ID_FICHE INTEGER PRIMARY KEY,
    dateActivite TEXT NOT NULL,
    type_actibvite TEXT NOT NULL,
    nom_prenom TEXT NOT NULL,
    eglise_locale TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS fiches_presence_eglise ON fiches_presence (eglise_locale, dateActivite);
CREATE TABLE IF NOT EXISTS programmes_jeunesse (
    ID_PROG_JEUNESSE INTEGER PRIMARY KEY,
    date TEXT NOT NULL,
    lieu TEXT NOT NULL,
    dirigeant TEXT NOT NULL,
    orateur TEXT NOT NULL,
    type_activite TEXT NOT NULL,
    annee INTEGER NOT NULL,
    heureDebut TEXT NOT NULL,
    heureFin TEXT NOT NULL,
    type_admin TEXT NOT NULL,
    eglise_locale TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS programmes_jeunesse_eglise ON programmes_jeunesse (eglise_locale, annee);
)");

// Needs both tests: the pattern fixes the zero-padded width, and the parse rejects days the
// calendar lacks. "2024-2-3" fails the first, "2024-02-30" the second. The fixed width matters
// because the SQL here compares and sorts dates as text.
bool activityDay(const QString& text)
{
    static const QRegularExpression shape(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    return shape.match(text).hasMatch() && QDate::fromString(text, QStringLiteral("yyyy-MM-dd")).isValid();
}

// The JSON strings `names` of `body`, in order; none after a 400 naming the first one that is
// missing or not a string.
std::optional<QStringList> activityStrings(Exchange& exchange, const QJsonObject& body,
                                           const QStringList& names)
{
    // Callers read the result by position, so the order of `names` at a call site and the indexes
    // used after it must change together.
    QStringList values;
    for (const QString& name : names) {
        const QJsonValue value = body.value(name);
        // A missing key yields an undefined value and a JSON null yields a null one; neither is a
        // string, so both end in the 400. An empty string passes, and judging blanks is left to
        // the caller.
        if (!value.isString()) {
            exchange.fail(400, QStringLiteral("Champ manquant ou invalide : %1.").arg(name));
            return std::nullopt;
        }
        values.append(value.toString());
    }
    return values;
}

// The parsed body of a POST, with overlong fields refused before a handler looks at them. Callers
// return without replying when they get none, so both ways out must have answered the request by
// then.
std::optional<QJsonObject> activityBody(Exchange& exchange)
{
    std::optional<QJsonObject> body = exchange.requireJsonObject();
    if (!body)
        return std::nullopt;
    if (const std::optional<QString> tooLong = overlongJsonField(*body)) {
        exchange.fail(400, *tooLong);
        return std::nullopt;
    }
    return body;
}

// The common success answer of the inserts and, through replyRemoved, of the deletes.
void replyDone(Exchange& exchange, const QString& message)
{
    exchange.reply(200,
                   JsonReply().add(QStringLiteral("success"), true).add(QStringLiteral("message"), message));
}

// The answer to a DELETE: 500 when it failed, a refusal when it removed nothing.
void replyRemoved(Exchange& exchange, const SqlResult& removed, const QString& nothing, const QString& done)
{
    // The failure test comes first because a change count says something about the request only
    // after a statement that ran.
    if (!removed.ok) {
        exchange.fail(500, kInternalError);
        return;
    }
    // Nothing matched the id or key. This goes out as status 200 with a failure body, so a client
    // has to read the body to tell it from a real removal.
    if (removed.changes == 0) {
        exchange.reply(200, JsonReply::failure(nothing));
        return;
    }
    replyDone(exchange, done);
}

// SQL NULL, or a column absent from the row, becomes an empty JSON string rather than a JSON null,
// so readers of these lists can treat the field as text throughout.
QJsonValue activityText(const QVariant& value)
{
    return value.isNull() ? QJsonValue(QString()) : QJsonValue(value.toString());
}

// How a column of a listed row goes over the wire.
enum class RowCell { Text, NumberText, Number };

// One column of a list answer. Most entries at the call sites give just the key, as in {"lieu"},
// and rely on the default cell kind.
struct RowColumn {
    // Serves both as the SQL column name and as the JSON name, so renaming a column in the SELECT
    // also changes the wire format. It is read as Latin-1 and must outlive the call, which string
    // literals do.
    const char* key;
    // Text is the default; numeric columns have to ask for NumberText or Number explicitly.
    RowCell cell = RowCell::Text;
};

// The answer to a list: 500 when the query failed, else "success" and the rows under `listKey`,
// each with the given columns in their order.
void replyRows(Exchange& exchange, const QString& sql, const QVariantList& params, const QString& listKey,
               std::initializer_list<RowColumn> columns)
{
    // The number and order of `params` must match the question marks in `sql`, which the callers
    // build up side by side.
    const SqlResult rows = exchange.server.db.run(sql, params);
    if (!rows.ok) {
        exchange.fail(500, kInternalError);
        return;
    }
    QList<JsonReply> items;
    for (const QVariantMap& row : rows.rows) {
        JsonReply item;
        for (const RowColumn& column : columns) {
            const QString key = QLatin1String(column.key);
            // A key that the SELECT does not return gives an invalid variant here, which would go
            // out as "" or 0 instead of raising an error. Keep the column lists and the SELECT
            // lists in step.
            const QVariant value = row.value(key);
            switch (column.cell) {
            case RowCell::Text:
                item.add(key, activityText(value));
                break;
            case RowCell::NumberText:
                // Row 12 goes out as the string "12". The activity list uses this for its id, and
                // supprimerActiviteJeunesse accepts the id back in that same string form.
                item.add(key, QString::number(value.toLongLong()));
                break;
            case RowCell::Number:
                // Row 12 goes out as the JSON number 12, the form that supprimerProgramme expects
                // back for a programme id.
                item.add(key, value.toLongLong());
                break;
            }
        }
        items.append(item);
    }
    // A query that finds no rows is still a success, with an empty list under `listKey`.
    exchange.reply(200, JsonReply().add(QStringLiteral("success"), true).add(listKey, items));
}

// --- activities ---

void listerActivitesJeunesse(Exchange& exchange)
{
    const std::optional<QJsonObject> body = activityBody(exchange);
    if (!body)
        return;
    const std::optional<QStringList> church =
        activityStrings(exchange, *body, {QStringLiteral("eglise_locale")});
    if (!church)
        return;
    // Kept as an unfinished statement: the optional date bounds are appended below, and the ORDER
    // BY has to come after them.
    QString sql = QStringLiteral("SELECT ID_ACTIVITE_JEUNESSE, type_activite, date, dirigeant, heureDebut, "
                                 "heureFin, nbre_participant, "
                                 "lieu, resume FROM activites_jeunesse WHERE eglise_locale = ?");
    // The church fills the first question mark. Each bound that is accepted adds one test and one
    // value in the same pass, which keeps the two aligned.
    QVariantList params{church->first()};
    // Bounds compare calendar days, both ends included.
    for (const auto& [key, test] :
         {std::pair{QStringLiteral("date_debut"), QStringLiteral(" AND date >= ?")},
          std::pair{QStringLiteral("date_fin"), QStringLiteral(" AND date <= ?")}}) {
        const QJsonValue bound = body->value(key);
        // A missing or empty bound leaves that side of the range open. A JSON null is neither
        // undefined nor a string, so it falls through to the 400 below.
        if (bound.isUndefined() || (bound.isString() && bound.toString().isEmpty()))
            continue;
        // The strict form is needed because the column is compared as text: "2024-3-1" would sort
        // after "2024-12-31", since "3" is greater than "1".
        if (!bound.isString() || !activityDay(bound.toString())) {
            exchange.fail(400, QStringLiteral("Date invalide : %1 (aaaa-mm-jj attendu).").arg(key));
            return;
        }
        // The appended SQL comes from the fixed list above, and the date itself travels as a bound
        // value. With just date_debut given, the filter reads: eglise_locale = ? AND date >= ?.
        sql += test;
        params.append(bound.toString());
    }
    // Newest first. The id settles ties between activities with the same day and start, so the
    // order is the same from one call to the next.
    sql += QStringLiteral(" ORDER BY date DESC, heureDebut DESC, ID_ACTIVITE_JEUNESSE DESC");
    replyRows(exchange, sql, params, QStringLiteral("activites"),
              {{"ID_ACTIVITE_JEUNESSE", RowCell::NumberText},
               {"type_activite"},
               {"date"},
               {"dirigeant"},
               {"heureDebut"},
               {"heureFin"},
               {"nbre_participant"},
               {"lieu"},
               {"resume"}});
}

// Removes one activity by id. Attendance rows carry a date, a type and a church but no activity
// id, and this statement leaves them in place; supprimerFichePresence removes those.
void supprimerActiviteJeunesse(Exchange& exchange)
{
    const std::optional<QJsonObject> body = activityBody(exchange);
    if (!body)
        return;
    const QJsonValue idValue = body->value(QStringLiteral("id_activite"));
    bool ok = false;
    // `ok` stays false unless a string parses as a whole number. "12" passes, while the JSON
    // number 12, "12a" and an empty string all reach the 400.
    const qint64 id = idValue.isString() ? idValue.toString().toLongLong(&ok) : 0;
    if (!ok) {
        exchange.fail(400, QStringLiteral("Identifiant d'activité invalide."));
        return;
    }
    const SqlResult removed = exchange.server.db.run(
        QStringLiteral("DELETE FROM activites_jeunesse WHERE ID_ACTIVITE_JEUNESSE = ?"), {id});
    replyRemoved(exchange, removed, QStringLiteral("Activité introuvable."),
                 QStringLiteral("Activité supprimée avec succès."));
}

// Checks run from general to specific: all ten strings present, then blanks, then date, hours and
// head count. The first one to fail decides the answer, and nothing is written before all have
// passed.
void saisieActiviteJeunesse(Exchange& exchange)
{
    const std::optional<QJsonObject> body = activityBody(exchange);
    if (!body)
        return;
    // This order is used three times: it is the column order of the INSERT, and the checks below
    // rely on 2 being the date, 3 and 4 the hours and 6 the head count. Moving a name means
    // changing all of them.
    const QStringList names{
        QStringLiteral("eglise_locale"),    QStringLiteral("type_activite"), QStringLiteral("date"),
        QStringLiteral("heureDebut"),       QStringLiteral("heureFin"),      QStringLiteral("dirigeant"),
        QStringLiteral("nbre_participant"), QStringLiteral("lieu"),          QStringLiteral("resume"),
        QStringLiteral("type_admin")};
    const std::optional<QStringList> values = activityStrings(exchange, *body, names);
    if (!values)
        return;
    // Walks by index because the name and its value sit at the same position in two lists, and the
    // refusal quotes the name.
    for (int i = 0; i < names.size(); ++i) {
        // The summary alone may be left empty.
        if (names.at(i) != QLatin1String("resume") && isBlank(values->at(i))) {
            exchange.reply(
                200, JsonReply::failure(QStringLiteral("Le champ « %1 » est obligatoire.").arg(names.at(i))));
            return;
        }
    }
    if (!activityDay(values->at(2))) {
        exchange.fail(400, QStringLiteral("Date invalide (aaaa-mm-jj attendu)."));
        return;
    }
    // The false asks for hours without seconds. Programmes pass true for the same check and so use
    // a different text form in their own table.
    if (!isTimeOfDay(values->at(3), false) || !isTimeOfDay(values->at(4), false)) {
        exchange.fail(400, QStringLiteral("Heure invalide (HH:mm attendu)."));
        return;
    }
    // The number is checked here but stored as the text that was sent, since nbre_participant is a
    // TEXT column and is listed as text.
    if (!headCount(values->at(6))) {
        exchange.reply(
            200, JsonReply::failure(QStringLiteral("Le nombre de participants doit être un nombre entier.")));
        return;
    }
    // Copies the strings into variants in the order of `names`, which is why the INSERT below
    // lists its columns in that order and not in the order of the table.
    QVariantList params;
    for (const QString& value : *values)
        params.append(value);
    const SqlResult inserted = exchange.server.db.run(
        QStringLiteral(
            "INSERT INTO activites_jeunesse (eglise_locale, type_activite, date, heureDebut, heureFin, "
            "dirigeant, nbre_participant, lieu, resume, type_admin) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        params);
    if (!inserted.ok) {
        exchange.fail(500, kInternalError);
        return;
    }
    replyDone(exchange, QStringLiteral("Activité ajoutée avec succès."));
}

// --- attendance ---

// The youth register of a church for the attendance sheet (also answered by GET elsewhere).
void listerJeunesPourPresence(Exchange& exchange)
{
    const std::optional<QJsonObject> body = activityBody(exchange);
    if (!body)
        return;
    const std::optional<QStringList> church =
        activityStrings(exchange, *body, {QStringLiteral("eglise_locale")});
    if (!church)
        return;
    // Reads the `jeunes` table, which the schema of this family does not create. The id closes the
    // sort so that two youths with the same name keep a fixed order.
    const SqlResult rows = exchange.server.db.run(
        QStringLiteral(
            "SELECT ID_JEUNE, nom, prenom, telephone, eglise_locale FROM jeunes WHERE eglise_locale = ? "
            "ORDER BY nom, prenom, ID_JEUNE"),
        {church->first()});
    if (!rows.ok) {
        exchange.fail(500, kInternalError);
        return;
    }
    QList<JsonReply> jeunes;
    for (const QVariantMap& row : rows.rows) {
        // Unlike the names, which go through activityText, a missing telephone stays a JSON null,
        // so a client can tell "none recorded" from an empty text.
        const QVariant telephone = row.value(QStringLiteral("telephone"));
        jeunes.append(
            JsonReply()
                .add(QStringLiteral("ID_JEUNE"), row.value(QStringLiteral("ID_JEUNE")).toLongLong())
                .add(QStringLiteral("nom"), activityText(row.value(QStringLiteral("nom"))))
                .add(QStringLiteral("prenom"), activityText(row.value(QStringLiteral("prenom"))))
                .add(QStringLiteral("telephone"),
                     telephone.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(telephone.toString()))
                .add(QStringLiteral("eglise_locale"), row.value(QStringLiteral("eglise_locale")).toString()));
    }
    exchange.reply(200,
                   JsonReply().add(QStringLiteral("success"), true).add(QStringLiteral("jeunes"), jeunes));
}

// Stores one attendance sheet as one row per youth, with the date, type and church repeated on
// each row. Those three repeated values are what later identifies the sheet.
void enregistrerPresence(Exchange& exchange)
{
    const std::optional<QJsonObject> body = activityBody(exchange);
    if (!body)
        return;
    // The key type_actibvite is spelled the same way in the request, the column and the list
    // answer. Correcting it in one place alone would break the match with the others.
    const std::optional<QStringList> values = activityStrings(
        exchange, *body,
        {QStringLiteral("dateActivite"), QStringLiteral("type_actibvite"), QStringLiteral("eglise_locale")});
    if (!values)
        return;
    if (!activityDay(values->at(0))) {
        exchange.fail(400, QStringLiteral("Date invalide (aaaa-mm-jj attendu)."));
        return;
    }
    if (isBlank(values->at(1)) || isBlank(values->at(2))) {
        exchange.reply(
            200, JsonReply::failure(QStringLiteral("Le type d'activité et l'église sont obligatoires.")));
        return;
    }
    // Read separately because activityStrings handles strings and this field is an array.
    const QJsonValue present = body->value(QStringLiteral("jeunes_presents"));
    if (!present.isArray()) {
        exchange.fail(400, QStringLiteral("Champ manquant ou invalide : jeunes_presents."));
        return;
    }
    QStringList names;
    for (const QJsonValue& name : present.toArray()) {
        // One bad entry refuses the whole sheet. Since the writing starts after this loop, no
        // partial sheet is left behind.
        if (!name.isString() || isBlank(name.toString())) {
            exchange.fail(400, QStringLiteral("Nom de jeune invalide dans jeunes_presents."));
            return;
        }
        // Names are compared as exact text: "Koffi Ama" sent twice gives one row, while "Koffi Ama
        // " with a trailing space counts as another name.
        if (!names.contains(name.toString()))
            names.append(name.toString());
    }
    // Reached for an empty array. Without this test the transaction would insert nothing and still
    // report success.
    if (names.isEmpty()) {
        exchange.reply(200, JsonReply::failure(QStringLiteral("Aucun jeune présent.")));
        return;
    }
    // The inserts share one transaction. The lambda returns false at the first insert that fails,
    // so the remaining names are not tried and the request ends in a 500.
    const bool stored = exchange.server.db.transaction([&] {
        for (const QString& name : names) {
            if (!exchange.server.db
                     .run(QStringLiteral(
                              "INSERT INTO fiches_presence (dateActivite, type_actibvite, nom_prenom, "
                              "eglise_locale) VALUES (?, ?, ?, ?)"),
                          {values->at(0), values->at(1), name, values->at(2)})
                     .ok)
                return false;
        }
        return true;
    });
    if (!stored) {
        exchange.fail(500, kInternalError);
        return;
    }
    // Counts the names left after duplicates were dropped, which equals the number of rows
    // written.
    replyDone(exchange,
              QStringLiteral("Présence enregistrée avec succès pour %1 jeune(s).").arg(names.size()));
}

void listerFichesPresence(Exchange& exchange)
{
    const std::optional<QJsonObject> body = activityBody(exchange);
    if (!body)
        return;
    // Both bounds must be present as strings here, unlike date_debut and date_fin of the activity
    // list, which may be missing. An empty string leaves that side open.
    const std::optional<QStringList> values = activityStrings(
        exchange, *body,
        {QStringLiteral("eglise_locale"), QStringLiteral("start_date"), QStringLiteral("end_date")});
    if (!values)
        return;
    QString sql = QStringLiteral(
        "SELECT dateActivite, type_actibvite, nom_prenom FROM fiches_presence WHERE eglise_locale = ?");
    QVariantList params{values->at(0)};
    // Position 1 is the lower bound and 2 the upper. Going through them in this order keeps the
    // appended tests and the bound values in step.
    for (int i : {1, 2}) {
        if (values->at(i).isEmpty())
            continue;
        if (!activityDay(values->at(i))) {
            exchange.fail(400, QStringLiteral("Date invalide (aaaa-mm-jj attendu)."));
            return;
        }
        sql += i == 1 ? QStringLiteral(" AND dateActivite >= ?") : QStringLiteral(" AND dateActivite <= ?");
        params.append(values->at(i));
    }
    // Sorting by type within a day keeps the rows of one sheet together, in the order in which
    // they were inserted.
    sql += QStringLiteral(" ORDER BY dateActivite DESC, type_actibvite, ID_FICHE");
    replyRows(exchange, sql, params, QStringLiteral("fiches_presence"),
              {{"dateActivite"}, {"type_actibvite"}, {"nom_prenom"}});
}

// A sheet has no id of its own, so date, type and church together select its rows. They are
// matched as exact text, and a value that fits no row leads to the refusal.
void supprimerFichePresence(Exchange& exchange)
{
    const std::optional<QJsonObject> body = activityBody(exchange);
    if (!body)
        return;
    const std::optional<QStringList> values = activityStrings(
        exchange, *body,
        {QStringLiteral("dateActivite"), QStringLiteral("type_actibvite"), QStringLiteral("eglise_locale")});
    if (!values)
        return;
    const SqlResult removed =
        exchange.server.db.run(QStringLiteral("DELETE FROM fiches_presence WHERE dateActivite = ? AND "
                                              "type_actibvite = ? AND eglise_locale = ?"),
                               {values->at(0), values->at(1), values->at(2)});
    // This message is built before the outcome is known; replyRemoved uses it just when rows were
    // removed, so a count of 0 is not shown.
    replyRemoved(exchange, removed, QStringLiteral("Aucune fiche de présence pour cette activité."),
                 QStringLiteral("Fiche de présence supprimée (%1 entrée(s)).").arg(removed.changes));
}

// --- programmes ---

void listerProgrammes(Exchange& exchange)
{
    // The list of programmes is a GET, so its filters come from the query string and activityBody
    // plays no part.
    const std::optional<QString> church = exchange.request.queryValue(QStringLiteral("eglise_locale"));
    if (!church) {
        exchange.fail(400, QStringLiteral("Paramètre manquant : eglise_locale."));
        return;
    }
    QString sql = QStringLiteral(
        "SELECT ID_PROG_JEUNESSE, date, lieu, dirigeant, orateur, type_activite, annee, "
        "heureDebut, heureFin, eglise_locale FROM programmes_jeunesse WHERE eglise_locale = ?");
    QVariantList params{*church};
    if (const std::optional<QString> year = exchange.request.queryValue(QStringLiteral("annee"))) {
        bool ok = false;
        // The year is optional, but one that is given must parse as a whole number. It is bound as
        // an integer to match the INTEGER column.
        const int annee = year->toInt(&ok);
        if (!ok) {
            exchange.fail(400, QStringLiteral("Année invalide."));
            return;
        }
        sql += QStringLiteral(" AND annee = ?");
        params.append(annee);
    }
    // Earliest first, as a calendar reads, where the activity list runs from the newest back.
    sql += QStringLiteral(" ORDER BY date, heureDebut, ID_PROG_JEUNESSE");
    replyRows(exchange, sql, params, QStringLiteral("data"),
              {{"ID_PROG_JEUNESSE", RowCell::Number},
               {"date"},
               {"lieu"},
               {"dirigeant"},
               {"orateur"},
               {"type_activite"},
               {"annee", RowCell::Number},
               {"heureDebut"},
               {"heureFin"},
               {"eglise_locale"}});
}

void supprimerProgramme(Exchange& exchange)
{
    const std::optional<QJsonObject> body = activityBody(exchange);
    if (!body)
        return;
    const QJsonValue idValue = body->value(QStringLiteral("id_programme"));
    // The -1 is what a value that is not a number turns into. So 12 passes, 12.5 fails the floor
    // test and "12" fails isDouble.
    const double number = idValue.toDouble(-1);
    // Checked before the conversion: 1e300 is no row id.
    if (!idValue.isDouble() || number != std::floor(number) || number < 0 || number > 9.0e15) {
        exchange.fail(400, QStringLiteral("Identifiant de programme invalide."));
        return;
    }
    // The conversion is exact: a double holds whole numbers without loss up to 2^53, just above
    // the 9.0e15 limit.
    const SqlResult removed = exchange.server.db.run(
        QStringLiteral("DELETE FROM programmes_jeunesse WHERE ID_PROG_JEUNESSE = ?"), {qint64(number)});
    replyRemoved(exchange, removed, QStringLiteral("Programme introuvable."),
                 QStringLiteral("Programme supprimé avec succès."));
}

void enregistrerProgrammeJeunesse(Exchange& exchange)
{
    const std::optional<QJsonObject> body = activityBody(exchange);
    if (!body)
        return;
    // Positions matter below: 0 is the date, 5 and 6 are the hours. The INSERT slips the year in
    // between 4 and 5, so its values are not a straight copy of this list.
    const std::optional<QStringList> values = activityStrings(
        exchange, *body,
        {QStringLiteral("date"), QStringLiteral("lieu"), QStringLiteral("dirigeant"),
         QStringLiteral("orateur"), QStringLiteral("type_activite"), QStringLiteral("heureDebut"),
         QStringLiteral("heureFin"), QStringLiteral("eglise_locale"), QStringLiteral("type_admin")});
    if (!values)
        return;
    const QJsonValue yearValue = body->value(QStringLiteral("annee"));
    const double year = yearValue.toDouble(-1);
    // annee is a JSON number here, while the list takes it as query text. It is stored as sent,
    // and it is this column, not the date, that listerProgrammes filters on.
    if (!yearValue.isDouble() || year != std::floor(year) || year < 1 || year > 9999) {
        exchange.fail(400, QStringLiteral("Année invalide : un nombre entier est attendu."));
        return;
    }
    // One message covers all nine strings, so unlike saisieActiviteJeunesse the refusal does not
    // name the field.
    for (const QString& value : *values) {
        if (isBlank(value)) {
            exchange.reply(200, JsonReply::failure(QStringLiteral("Tous les champs sont obligatoires.")));
            return;
        }
    }
    if (!activityDay(values->at(0))) {
        exchange.fail(400, QStringLiteral("Date invalide (aaaa-mm-jj attendu)."));
        return;
    }
    // Here true asks for seconds: "15:00:00" is the expected form.
    if (!isTimeOfDay(values->at(5), true) || !isTimeOfDay(values->at(6), true)) {
        exchange.fail(400, QStringLiteral("Heure invalide (HH:mm:ss attendu)."));
        return;
    }
    const SqlResult inserted = exchange.server.db.run(
        QStringLiteral(
            "INSERT INTO programmes_jeunesse (date, lieu, dirigeant, orateur, type_activite, annee, "
            "heureDebut, heureFin, eglise_locale, type_admin) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {values->at(0), values->at(1), values->at(2), values->at(3), values->at(4), qint64(year),
         values->at(5), values->at(6), values->at(7), values->at(8)});
    if (!inserted.ok) {
        exchange.fail(500, kInternalError);
        return;
    }
    replyDone(exchange, QStringLiteral("Programme enregistré avec succès."));
}

} // namespace

// Creates the tables before binding the routes, so a handler finds its tables in place. IF NOT
// EXISTS in the schema makes this harmless on a database that already has them.
void registerYouthActivityRoutes(Server::Impl& server)
{
    server.createTables(kYouthActivitiesSchema);
    Router& r = server.router;
    r.post(QStringLiteral("YULMARO/lister_activites_jeunesse.php"), listerActivitesJeunesse);
    r.post(QStringLiteral("YULMARO/supprimer_activite_jeunesse.php"), supprimerActiviteJeunesse);
    r.post(QStringLiteral("YULMARO/saisie_activite_jeunesse.php"), saisieActiviteJeunesse);
    r.post(QStringLiteral("YULMARO/lister_jeunes_yulmaro.php"), listerJeunesPourPresence);
    r.post(QStringLiteral("YULMARO/enregistrer_presence.php"), enregistrerPresence);
    r.post(QStringLiteral("YULMARO/lister_fiches_presence.php"), listerFichesPresence);
    r.post(QStringLiteral("YULMARO/supprimer_fiche_presence.php"), supprimerFichePresence);
    // Bound with get, unlike its neighbours, because listerProgrammes reads the query string.
    r.get(QStringLiteral("YULMARO/lister_programmes.php"), listerProgrammes);
    r.post(QStringLiteral("YULMARO/supprimer_programme.php"), supprimerProgramme);
    r.post(QStringLiteral("YULMARO/enregistrer_programme.php"), enregistrerProgrammeJeunesse);
}

// Fills one demo church and can be run again: it gives true without writing when that church
// already has activities, and false when a query or an insert fails.
bool seedDemoYouthActivities(Server::Impl& server)
{
    const QString church = QStringLiteral("Église Locale de Bethel");
    const SqlResult existing = server.db.run(
        QStringLiteral("SELECT COUNT(*) AS n FROM activites_jeunesse WHERE eglise_locale = ?"), {church});
    if (!existing.ok)
        return false;
    if (existing.first() && existing.first()->value(QStringLiteral("n")).toLongLong() > 0)
        return true;
    // The sheets name youths of the register, as the attendance screen builds their names.
    const SqlResult youths = server.db.run(
        QStringLiteral("SELECT nom, prenom FROM jeunes WHERE eglise_locale = ? ORDER BY ID_JEUNE"), {church});
    if (!youths.ok)
        return false;
    QStringList names;
    for (const QVariantMap& row : youths.rows) {
        // Family name, a space, then first name. Trimming avoids a stray space when either part is
        // empty, which would make the text differ from the same name written plainly.
        const QString name = (row.value(QStringLiteral("nom")).toString() + QLatin1Char(' ') +
                              row.value(QStringLiteral("prenom")).toString())
                                 .trimmed();
        if (!name.isEmpty() && !names.contains(name))
            names.append(name);
    }
    // These literals hold accented letters in UTF-8, hence the fromUtf8 wherever they are used.
    // The tables have different lengths, so cycling each by its own size varies the combinations.
    static const char* const kTypes[] = {"Culte",          "Répétition Chorale", "Réunion de Jeunesse",
                                         "Évangélisation", "Visite aux malades", "Travaux Manuels"};
    static const char* const kLeaders[] = {"Frère Kouadio Jean", "Sœur Aya Marie", "Frère Konan Paul",
                                           "Sœur N'Guessan Ruth", "Pasteur Yao Daniel"};
    static const char* const kSpeakers[] = {"Pasteur Yao Daniel", "Évangéliste Bamba Samuel",
                                            "Frère Koffi Élie", "Sœur Adjoua Esther"};
    static const char* const kPlaces[] = {"Salle principale",   "Temple",
                                          "Salle des jeunes",   "Quartier Abobo",
                                          "CHU de Treichville", "Cour de l'église"};
    static const char* const kSummaries[] = {
        "Louange, partage de la Parole et prière pour les examens.",
        "Travail des nouveaux chants pour la fête de la jeunesse.",
        "",
        "Distribution de tracts et témoignages dans le quartier.",
        "Visite et prière avec les malades, remise de vivres.",
    };
    const int thisYear = QDate::currentDate().year();
    // Activities, sheets and programmes go in under one transaction, and each failed insert leaves
    // the lambda with false.
    return server.db.transaction([&] {
        // Runs from 0 to 47 across both years and is not reset, so the patterns derived from it do
        // not repeat month by month.
        int index = 0;
        // Two activities a month over the last two years, an attendance sheet for most of them.
        for (int year : {thisYear - 1, thisYear}) {
            for (int month = 1; month <= 12; ++month) {
                // The index advances in the loop header, so the `continue` further down still
                // moves it on.
                for (int half = 0; half < 2; ++half, ++index) {
                    // The first half gives days 6 to 12 and the second 18 to 26, which exist in
                    // February too. Index 0 falls on the 6th, index 1 on the 19th.
                    const QDate day(year, month, half == 0 ? 6 + index % 7 : 18 + index % 9);
                    const QString date = day.toString(QStringLiteral("yyyy-MM-dd"));
                    const QString type = QString::fromUtf8(kTypes[index % std::size(kTypes)]);
                    // Starts run from 8 to 16 and ends two and a half hours later, so the latest
                    // activity is 16:00 to 18:30.
                    const int start = 8 + index % 9;
                    // Between 4 and 12 names per sheet, or 0 without a register. The stored head
                    // count adds at least 10 to this: index 0 has 4 names and 14 participants.
                    const int present = names.isEmpty() ? 0 : 4 + index % 9;
                    if (!server.db
                             .run(QStringLiteral(
                                      "INSERT INTO activites_jeunesse (eglise_locale, type_activite, date, "
                                      "heureDebut, heureFin, dirigeant, nbre_participant, lieu, resume, "
                                      "type_admin) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                                  {church, type, date,
                                   QStringLiteral("%1:00").arg(start, 2, 10, QLatin1Char('0')),
                                   QStringLiteral("%1:30").arg(start + 2, 2, 10, QLatin1Char('0')),
                                   QString::fromUtf8(kLeaders[index % std::size(kLeaders)]),
                                   QString::number(present + 10 + index % 20),
                                   QString::fromUtf8(kPlaces[index % std::size(kPlaces)]),
                                   QString::fromUtf8(kSummaries[index % std::size(kSummaries)]),
                                   QStringLiteral("admin")})
                             .ok)
                        return false;
                    // Skips the sheet for indexes 3, 7, 11 and so on, so a quarter of the
                    // activities have none.
                    if (index % 4 == 3)
                        continue;
                    // One statement per sheet keeps the start of a demo stand-in short.
                    QStringList rows;
                    QVariantList values;
                    // The test for an empty list also guards the modulo below against a division
                    // by zero.
                    for (int k = 0; k < present && !names.isEmpty(); ++k) {
                        rows.append(QStringLiteral("(?, ?, ?, ?)"));
                        // Four values for the four question marks just added. With ten names and
                        // index 1, the picks start at positions 5, 8, 1 and 4.
                        values << date << type << names.at((index * 5 + k * 3) % names.size()) << church;
                    }
                    // Without names there are no value groups, and an INSERT ending in VALUES
                    // would be a syntax error.
                    if (!rows.isEmpty() &&
                        !server.db
                             .run(QStringLiteral("INSERT INTO fiches_presence (dateActivite, type_actibvite, "
                                                 "nom_prenom, eglise_locale) VALUES ") +
                                      rows.join(QStringLiteral(", ")),
                                  values)
                             .ok)
                        return false;
                }
                // The programme of each month: its first Saturday.
                QDate saturday(year, month, 1);
                // Takes at most six steps, so the day stays within the 1st to the 7th and thus in
                // the same month and year.
                while (saturday.dayOfWeek() != Qt::Saturday)
                    saturday = saturday.addDays(1);
                if (!server.db
                         .run(QStringLiteral(
                                  "INSERT INTO programmes_jeunesse (date, lieu, dirigeant, orateur, "
                                  "type_activite, annee, heureDebut, heureFin, eglise_locale, type_admin) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                              {saturday.toString(QStringLiteral("yyyy-MM-dd")),
                               QString::fromUtf8(kPlaces[month % std::size(kPlaces)]),
                               QString::fromUtf8(kLeaders[month % std::size(kLeaders)]),
                               QString::fromUtf8(kSpeakers[(month + year) % std::size(kSpeakers)]),
                               QString::fromUtf8(kTypes[(month * 2 + year) % std::size(kTypes)]), year,
                               QStringLiteral("15:00:00"), QStringLiteral("17:30:00"), church,
                               QStringLiteral("admin")})
                         .ok)
                    return false;
            }
        }
        return true;
    });
}

} // namespace standin
