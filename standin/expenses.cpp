/*
 * Records expenses and their categories for two separate books, the church's and the youth
 * organisation's, through one set of handlers that take the book as a parameter. Requests are JSON
 * objects: a handler reads the church where its statement needs one, checks the other fields, then
 * runs SQL with the book's table names filled in and the request's values bound. Amounts arrive as
 * text in francs, are stored and summed as whole hundredths, and become francs again through
 * expenseAmountJson, which the balance route also uses. The tables are created with the routes,
 * before the demo data can go in.
 */
#include "JsonRows.h"
#include "ServerImpl.h"

#include <QDate>
#include <QRegularExpression>

namespace standin {

namespace {

// Amounts are kept in hundredths of a franc, so that an expense of 2500.75 comes back as it went in
// and a total is the exact sum of its rows.
const QString kExpensesSchema = QStringLiteral(R"(
CREATE TABLE IF NOT EXISTS types_depense (
    id INTEGER PRIMARY KEY,
    libelle TEXT NOT NULL,
    eglise_locale TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS types_depense_eglise ON types_depense (eglise_locale);
CREATE TABLE IF NOT EXISTS depenses (
    ID_DEPENSE INTEGER PRIMARY KEY,
    montant_centimes INTEGER NOT NULL,
    dateDepense TEXT NOT NULL,
    typeDepense TEXT NOT NULL,
    commentaire TEXT NOT NULL,
    eglise_locale TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS depenses_eglise ON depenses (eglise_locale, dateDepense);
CREATE TABLE IF NOT EXISTS types_depense_yulmaro (
    id INTEGER PRIMARY KEY,
    libelle TEXT NOT NULL,
    eglise_locale TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS types_depense_yulmaro_eglise ON types_depense_yulmaro (eglise_locale);
CREATE TABLE IF NOT EXISTS depenses_yulmaro (
    ID_DEPENSE INTEGER PRIMARY KEY,
    montant_centimes INTEGER NOT NULL,
    dateDepense TEXT NOT NULL,
    typeDepense TEXT NOT NULL,
    commentaire TEXT NOT NULL,
    eglise_locale TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS depenses_yulmaro_eglise ON depenses_yulmaro (eglise_locale, dateDepense);
)");

// The local church and the youth organisation keep their expenses in tables of their own and speak
// to them through endpoints of their own; the rules are the same. Table names come from here only.
struct ExpenseBook {
    // Folder and suffix go around the route's name, and both are empty for the church.
    QString folder; // "" or "YULMARO/"
    QString suffix; // "" or "YULMARO"
    QString typesTable;
    QString expensesTable;
    // Only the key in the reply differs between the books; the column is called ID_DEPENSE in both
    // tables.
    QByteArray idKey; // the key of an expense's id in the list reply
    // True when deleting a category must also match the church given in the request.
    bool typeDeleteNamesChurch;

    // For the youth book "ajouter_depense" gives "YULMARO/ajouter_depenseYULMARO.php"; for the
    // church it gives "ajouter_depense.php".
    QString path(const QString& name) const { return folder + name + suffix + QStringLiteral(".php"); }
};

const ExpenseBook kChurchExpenses{
    QString(), QString(), QStringLiteral("types_depense"), QStringLiteral("depenses"), "ID_DEPENSE", true};
const ExpenseBook kYouthExpenses{QStringLiteral("YULMARO/"),
                                 QStringLiteral("YULMARO"),
                                 QStringLiteral("types_depense_yulmaro"),
                                 QStringLiteral("depenses_yulmaro"),
                                 "idDepense",
                                 false};

// No church spends a thousand billion francs at once; every sum stays far inside 64 bits.
constexpr qint64 kExpenseMaxFrancs = 1000000000000LL;

// The pattern fixes the spelling and QDate the calendar: "2024-2-3" fails the first, "2023-02-30"
// passes it and fails the second.
std::optional<QDate> expenseDay(const QString& text)
{
    static const QRegularExpression shape(QStringLiteral(R"(^\d{4}-\d{2}-\d{2}$)"));
    if (!shape.match(text).hasMatch())
        return std::nullopt;
    const QDate day = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    return day.isValid() ? std::optional<QDate>(day) : std::nullopt;
}

// "2500.75", "2500" or "2500.5": positive francs with at most two decimals, in hundredths.
std::optional<qint64> expenseHundredths(const QString& text)
{
    // Thirteen digits are just enough to write the limit of 1000000000000, and few enough that the
    // conversion below cannot overflow.
    static const QRegularExpression shape(QStringLiteral(R"(^([0-9]{1,13})(?:\.([0-9]{1,2}))?$)"));
    const QRegularExpressionMatch match = shape.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const qint64 francs = match.captured(1).toLongLong();
    if (francs > kExpenseMaxFrancs)
        return std::nullopt;
    // Padding on the right gives the decimals their place value: "2500.5" has "5", which becomes
    // "50", so the result is 250000 + 50 = 250050. Without decimals the empty capture becomes
    // "00".
    const qint64 hundredths = francs * 100 + match.captured(2).leftJustified(2, u'0').toLongLong();
    // "0" and "0.00" have the right shape but are not positive amounts, so they are refused here.
    return hundredths > 0 ? std::optional<qint64>(hundredths) : std::nullopt;
}

// A string member of the request, or none when it is missing or not a string.
std::optional<QString> expenseText(const QJsonObject& body, const QString& key)
{
    const QJsonValue value = body.value(key);
    return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}

// The church of a request: a string that is not blank. Answers the refusal itself.
std::optional<QString> expenseChurch(Exchange& exchange, const QJsonObject& body)
{
    // The name is returned as it was sent, without trimming, and is stored and compared in that
    // form.
    const std::optional<QString> church = expenseText(body, QStringLiteral("eglise_locale"));
    if (!church || isBlank(*church)) {
        exchange.fail(400, QStringLiteral("Le champ « eglise_locale » est obligatoire."));
        return std::nullopt;
    }
    return church;
}

JsonReply expenseSuccess(const QString& message)
{
    return JsonReply().add(QStringLiteral("success"), true).add(QStringLiteral("message"), message);
}

// A deletion by an id sent as text: 400 for an id that is not a number, a refusal when nothing had it.
void deleteExpenseRow(Exchange& exchange, const std::optional<QString>& idText, const QString& sql,
                      QVariantList params, const QString& missing, const QString& done)
{
    bool ok = false;
    // A missing or non-text id arrives as none, becomes an empty text and fails the conversion, so
    // it gets the same 400 as "abc".
    const qint64 id = idText.value_or(QString()).trimmed().toLongLong(&ok);
    if (!ok) {
        exchange.fail(400, QStringLiteral("Identifiant invalide."));
        return;
    }
    // The id is put in front, so the statement passed in must have the id as its first placeholder
    // and the caller's params after it: [church] becomes [id, church].
    params.prepend(id);
    const SqlResult result = exchange.server.db.run(sql, params);
    if (!result.ok) {
        exchange.fail(500, kInternalError);
        return;
    }
    exchange.reply(200, result.changes == 0 ? JsonReply::failure(missing) : expenseSuccess(done));
}

// --- categories ---

void ajouterTypeDepense(Exchange& exchange, const ExpenseBook& book)
{
    // When requireJsonObject or expenseChurch gives nothing back, the reply has already been sent.
    // The handlers here just return in that case.
    const std::optional<QJsonObject> body = exchange.requireJsonObject();
    if (!body)
        return;
    const std::optional<QString> church = expenseChurch(exchange, *body);
    if (!church)
        return;
    const std::optional<QString> libelle = expenseText(*body, QStringLiteral("libelle"));
    // A missing or blank label is a refusal with status 200, unlike the missing church above,
    // which is a 400.
    if (!libelle || isBlank(*libelle)) {
        exchange.reply(200, JsonReply::failure(QStringLiteral("Le libellé est obligatoire.")));
        return;
    }
    // Only the table name is put into the text, and it comes from the book. The label and the
    // church are bound.
    const SqlResult result = exchange.server.db.run(
        QStringLiteral("INSERT INTO %1 (libelle, eglise_locale) VALUES (?, ?)").arg(book.typesTable),
        {*libelle, *church});
    exchange.replyInserted(result, QStringLiteral("Type de dépense ajouté avec succès."));
}

void listerTypeDepense(Exchange& exchange, const ExpenseBook& book)
{
    const std::optional<QJsonObject> body = exchange.requireJsonObject();
    if (!body)
        return;
    const std::optional<QString> church = expenseChurch(exchange, *body);
    if (!church)
        return;
    // The id as second sort key keeps categories with the same label in a fixed order.
    const std::optional<QByteArray> list = jsonRows(
        exchange.server.db,
        QStringLiteral("SELECT id, libelle FROM %1 WHERE eglise_locale = ? ORDER BY libelle, id")
            .arg(book.typesTable),
        {*church}, R"({"success":true,"types_depense":[)", "]}", [](QByteArray& out, const SqlRow& row) {
            out.append(R"({"id":)");
            out.append(QByteArray::number(row.integer(0)));
            appendTextColumns(out, row, 1, {"libelle"});
            out.append('}');
            return true;
        });
    exchange.replyList(list);
}

void supprimerTypeDepense(Exchange& exchange, const ExpenseBook& book)
{
    const std::optional<QJsonObject> body = exchange.requireJsonObject();
    if (!body)
        return;
    // The id placeholder comes first, as deleteExpenseRow needs; the church condition may only be
    // added behind it.
    QString sql = QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(book.typesTable);
    QVariantList params;
    // The youth form names no church: the id alone picks the category.
    if (book.typeDeleteNamesChurch) {
        const std::optional<QString> church = expenseChurch(exchange, *body);
        if (!church)
            return;
        sql += QStringLiteral(" AND eglise_locale = ?");
        params.append(*church);
    }
    deleteExpenseRow(exchange, expenseText(*body, QStringLiteral("id_type_depense")), sql, params,
                     QStringLiteral("Type de dépense introuvable."),
                     QStringLiteral("Type de dépense supprimé avec succès."));
}

// --- expenses ---

void ajouterDepense(Exchange& exchange, const ExpenseBook& book)
{
    const std::optional<QJsonObject> body = exchange.requireJsonObject();
    if (!body)
        return;
    const std::optional<QString> church = expenseChurch(exchange, *body);
    if (!church)
        return;
    // The amount has to be text: the JSON number 2500 is not a string, becomes an empty text here
    // and is refused, while "2500" gives 250000.
    const std::optional<qint64> hundredths =
        expenseHundredths(expenseText(*body, QStringLiteral("montant")).value_or(QString()));
    if (!hundredths) {
        exchange.reply(200, JsonReply::failure(QStringLiteral(
                                "Le montant doit être un nombre positif avec au plus deux décimales.")));
        return;
    }
    const std::optional<QDate> day =
        expenseDay(expenseText(*body, QStringLiteral("date_depense")).value_or(QString()));
    if (!day) {
        exchange.reply(200, JsonReply::failure(QStringLiteral(
                                "La date de la dépense doit être une date valide au format AAAA-MM-JJ.")));
        return;
    }
    const std::optional<QString> type = expenseText(*body, QStringLiteral("type_depense"));
    if (!type || isBlank(*type)) {
        exchange.reply(200, JsonReply::failure(QStringLiteral("Le type de dépense est obligatoire.")));
        return;
    }
    // Three cases pass: the comment is a text, is null or is absent. Anything else, such as a
    // number, is a 400.
    const QJsonValue comment = body->value(QStringLiteral("commentaire"));
    if (!comment.isString() && !comment.isUndefined() && !comment.isNull()) {
        exchange.fail(400, QStringLiteral("Le champ « commentaire » doit être un texte."));
        return;
    }
    // The date is written back as yyyy-MM-dd, a form whose text order is also its date order. The
    // bounds and the sorting in listerDepenses rely on that.
    const SqlResult result = exchange.server.db.run(
        QStringLiteral("INSERT INTO %1 (montant_centimes, dateDepense, typeDepense, commentaire, "
                       "eglise_locale) VALUES (?, ?, ?, ?, ?)")
            .arg(book.expensesTable),
        {*hundredths, day->toString(QStringLiteral("yyyy-MM-dd")), *type, comment.toString(), *church});
    exchange.replyInserted(result, QStringLiteral("Dépense ajoutée avec succès."));
}

void listerDepenses(Exchange& exchange, const ExpenseBook& book)
{
    const std::optional<QJsonObject> body = exchange.requireJsonObject();
    if (!body)
        return;
    const std::optional<QString> church = expenseChurch(exchange, *body);
    if (!church)
        return;
    // The condition and its params are built once and used for both the total and the list, so the
    // two cover the same rows.
    QString where = QStringLiteral(" WHERE eglise_locale = ?");
    QVariantList params{*church};
    // With both bounds the condition ends in "AND dateDepense >= ? AND dateDepense <= ?", and the
    // params are the church, the start and the end. Both days are included.
    for (const auto& [name, comparison] : {std::pair{QStringLiteral("date_debut"), QStringLiteral(" >= ?")},
                                           std::pair{QStringLiteral("date_fin"), QStringLiteral(" <= ?")}}) {
        const QJsonValue bound = body->value(name);
        // A bound that is absent or null sets no limit. An empty string is not skipped: it goes on
        // to expenseDay and is refused.
        if (bound.isUndefined() || bound.isNull())
            continue;
        const std::optional<QDate> day = expenseDay(bound.toString());
        if (!day) {
            exchange.fail(
                400,
                QStringLiteral("Date invalide pour « %1 » : le format attendu est AAAA-MM-JJ.").arg(name));
            return;
        }
        where += QStringLiteral(" AND dateDepense") + comparison;
        // Added in the same pass as its placeholder, so the number and order of the params keep
        // matching the text.
        params.append(day->toString(QStringLiteral("yyyy-MM-dd")));
    }
    // The total is needed before the list, because it is part of the closing text handed to
    // jsonRows. SUM over no rows is NULL, and COALESCE turns that into 0.
    const SqlResult total =
        exchange.server.db.run(QStringLiteral("SELECT COALESCE(SUM(montant_centimes), 0) AS total FROM ") +
                                   book.expensesTable + where,
                               params);
    if (!total.ok) {
        exchange.fail(500, kInternalError);
        return;
    }
    // For a sum of 250075 this is ],"total_depenses":2500.75} and so closes both the array and the
    // object.
    const QByteArray close = "],\"total_depenses\":" +
                             expenseAmountJson(total.first()->value(QStringLiteral("total")).toLongLong()) +
                             '}';
    // Newest day first; on the same day the higher id comes first.
    const std::optional<QByteArray> list = jsonRows(
        exchange.server.db,
        QStringLiteral(
            "SELECT ID_DEPENSE, montant_centimes, dateDepense, typeDepense, commentaire, eglise_locale "
            "FROM ") +
            book.expensesTable + where + QStringLiteral(" ORDER BY dateDepense DESC, ID_DEPENSE DESC"),
        params, R"({"success":true,"depenses":[)", close, [&book](QByteArray& out, const SqlRow& row) {
            out.append("{\"" + book.idKey + "\":");
            out.append(QByteArray::number(row.integer(0)));
            out.append(R"(,"montant":)");
            // Column 1 holds hundredths and must pass through this conversion, or the amounts
            // would be a hundred times too large beside the total.
            out.append(expenseAmountJson(row.integer(1)));
            appendTextColumns(out, row, 2, {"dateDepense", "typeDepense", "commentaire", "eglise_locale"});
            out.append('}');
            return true;
        });
    exchange.replyList(list);
}

void supprimerDepense(Exchange& exchange, const ExpenseBook& book)
{
    const std::optional<QJsonObject> body = exchange.requireJsonObject();
    if (!body)
        return;
    // The id is the statement's single placeholder, so the list of further params is empty.
    deleteExpenseRow(exchange, expenseText(*body, QStringLiteral("id_depense")),
                     QStringLiteral("DELETE FROM %1 WHERE ID_DEPENSE = ?").arg(book.expensesTable), {},
                     QStringLiteral("Dépense introuvable."),
                     QStringLiteral("Dépense supprimée avec succès."));
}

} // namespace

// Writes francs with integer arithmetic only, without needless zeros: 250000 gives 2500, 250050
// gives 2500.5, 250005 gives 2500.05 and -50 gives -0.5. A point appears only when there are
// hundredths left over, and the balance route looks for it to choose between a whole and a decimal
// number.
QByteArray expenseAmountJson(qint64 hundredths)
{
    // The sign is split off first because division and remainder both keep it in C++: -50 / 100 is
    // 0, which would lose the minus, and the remainder would bring its own behind the point.
    const bool negative = hundredths < 0;
    const qint64 magnitude = negative ? -hundredths : hundredths;
    QByteArray text = (negative ? "-" : "") + QByteArray::number(magnitude / 100);
    const qint64 cents = magnitude % 100;
    if (cents != 0) {
        text += '.';
        // 50 is shortened to "5", while 5 needs its leading zero and becomes "05".
        text += cents % 10 == 0 ? QByteArray::number(cents / 10)
                                : QByteArray::number(cents).rightJustified(2, '0');
    }
    return text;
}

void registerExpenseRoutes(Server::Impl& server)
{
    server.createTables(kExpensesSchema);
    // Two books times six names make twelve routes. The handlers keep a copy of the pointer, and
    // the books it points to are constants that outlive the server's routes.
    for (const ExpenseBook* book : {&kChurchExpenses, &kYouthExpenses}) {
        for (const auto& [name, handler] :
             {std::pair{QStringLiteral("ajouter_type_depense"), &ajouterTypeDepense},
              std::pair{QStringLiteral("lister_type_depense"), &listerTypeDepense},
              std::pair{QStringLiteral("supprimer_type_depense"), &supprimerTypeDepense},
              std::pair{QStringLiteral("ajouter_depense"), &ajouterDepense},
              std::pair{QStringLiteral("lister_depenses"), &listerDepenses},
              std::pair{QStringLiteral("supprimer_depense"), &supprimerDepense}})
            server.router.post(book->path(name),
                               [book, handler](Exchange& exchange) { handler(exchange, *book); });
    }
}

namespace {

// What a book's demo church spends: its categories, a monthly charge on the 1st (none when 0) and
// a scale for the running costs of its Mondays and Thursdays.
struct ExpenseDemo {
    // With a monthly charge, entry 0 is the category of that charge and the running costs use the
    // rest. Without one they use the whole list.
    QList<const char*> types;
    // Taken in turn by a remainder, so the list must not be empty.
    QList<const char*> comments;
    qint64 monthlyFrancs;
    // The smallest running cost, in francs.
    qint64 runningBase;
    // How many different amounts there are, each 1000 francs above the last. It is a divisor and
    // must be above zero.
    int runningSteps;
};

bool seedExpenseBook(Server::Impl& server, const ExpenseBook& book, const ExpenseDemo& demo)
{
    // The categories decide whether the book is already seeded; the expenses table is not looked
    // at.
    const SqlResult existing =
        server.db.run(QStringLiteral("SELECT COUNT(*) AS n FROM %1").arg(book.typesTable));
    if (!existing.ok)
        return false;
    if (existing.first()->value(QStringLiteral("n")).toLongLong() > 0)
        return true; // a data folder reused across runs keeps what it holds
    const QString church = QStringLiteral("Église Locale de Bethel");
    // Categories and expenses go in together. If the categories alone remained after a failure,
    // the check above would skip the book for good.
    return server.db.transaction([&] {
        for (const char* type : demo.types) {
            if (!server.db
                     .run(QStringLiteral("INSERT INTO %1 (libelle, eglise_locale) VALUES (?, ?)")
                              .arg(book.typesTable),
                          {QString::fromUtf8(type), church})
                     .ok)
                return false;
        }
        // Two years of expenses: the monthly charge at each month's start, a few running costs a
        // week, some with centimes.
        const QDate today = QDate::currentDate();
        // The church has seven types and a monthly charge, so six remain for running costs,
        // starting at 1. The youth book has six and no charge, so it uses all six from 0.
        const int runningTypes = int(demo.types.size()) - (demo.monthlyFrancs > 0 ? 1 : 0);
        const int firstRunning = demo.monthlyFrancs > 0 ? 1 : 0;
        // Walks back from today, day 0, to day 729. n counts the running costs and drives their
        // amounts and types.
        for (int day = 0, n = 0; day < 730; ++day) {
            const QDate date = today.addDays(-day);
            const QString wire = date.toString(QStringLiteral("yyyy-MM-dd"));
            QList<std::pair<qint64, int>> spent; // hundredths, type
            if (date.day() == 1 && demo.monthlyFrancs > 0)
                spent.append({demo.monthlyFrancs * 100, 0});
            if (date.dayOfWeek() == 1 || date.dayOfWeek() == 4) {
                ++n;
                // No randomness, so the same n gives the same cost. For the church n = 5 gives
                // 38585 % 120 = 65, so 15000 + 65000 = 80000 francs, and as a fifth cost it gets
                // 75 hundredths more: 8000075. Its type is 1 + 5 % 6 = 6, the last of the seven.
                // The multiplication by 100 comes last, before the hundredths are added.
                spent.append(
                    {(demo.runningBase + (n * 7717 % demo.runningSteps) * 1000) * 100 + (n % 5 == 0 ? 75 : 0),
                     firstRunning + n % runningTypes});
            }
            // A day can hold no expense, one, or two when the 1st falls on a Monday or a Thursday.
            for (const auto& [hundredths, type] : spent) {
                if (!server.db
                         .run(QStringLiteral("INSERT INTO %1 (montant_centimes, dateDepense, typeDepense, "
                                             "commentaire, eglise_locale) VALUES (?, ?, ?, ?, ?)")
                                  .arg(book.expensesTable),
                              {hundredths, wire, QString::fromUtf8(demo.types[type]),
                               QString::fromUtf8(demo.comments[(day + type) % demo.comments.size()]), church})
                         .ok)
                    return false;
            }
        }
        return true;
    });
}

} // namespace

bool seedDemoExpenses(Server::Impl& server)
{
    // About a third of what the demo income brings in over the same days.
    const ExpenseDemo church{
        {"Loyer", "Électricité", "Eau", "Entretien du temple", "Transport", "Sonorisation",
         "Achats de matériel"},
        {"", "Facture du mois", "", "Réparation des bancs", "Mission d'évangélisation", ""},
        150000,
        15000,
        120};
    // A monthly charge of 0 switches that charge off. Running costs then go from 5000 francs up to
    // 5000 + 39 * 1000 = 44000.
    const ExpenseDemo youth{{"Sorties et excursions", "Camp de jeunesse", "Rafraîchissements", "Transport",
                             "Matériel de sport", "Sonorisation"},
                            {"", "Sortie du groupe", "", "Tournoi inter-groupes", "Veillée de prière", ""},
                            0,
                            5000,
                            40};
    // The books are seeded separately: if the youth one fails, the church's rows stay and are
    // skipped on the next run.
    return seedExpenseBook(server, kChurchExpenses, church) && seedExpenseBook(server, kYouthExpenses, youth);
}

} // namespace standin
