/*
 * Two registers of social aid cases, one for the local church and one for the youth organisation,
 * are served by the same three handlers. A SocialBook carries what differs between them (endpoint
 * path, table, id column), and registration binds each handler to one book. A case enters as a
 * JSON object, is checked field by field and is stored with its day as yyyy-MM-dd text, which the
 * list relies on for its order. Listing and deleting take their input from the query string. The
 * seeding at the end needs the tables that registration creates, and leaves a table alone once it
 * has rows.
 */
#include "JsonRows.h"
#include "ServerImpl.h"

#include <QDate>
#include <QRegularExpression>

#include <algorithm>

namespace standin {

namespace {

// dateCas is text, so its order is chronological only as long as each row holds yyyy-MM-dd. The
// index starts with eglise_locale and goes on with dateCas, which fits the list query: one church,
// sorted by day. Both tables must keep the same column names apart from the id, since the
// statements are shared.
const QString kSocialSchema = QStringLiteral(R"(
CREATE TABLE IF NOT EXISTS cas_sociaux (
    ID_CAS_SOCIAUX INTEGER PRIMARY KEY,
    personne_assistee TEXT NOT NULL,
    dateCas TEXT NOT NULL,
    valeur_assistance INTEGER NOT NULL,
    resume_assistance TEXT NOT NULL,
    eglise_locale TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS cas_sociaux_eglise ON cas_sociaux (eglise_locale, dateCas);
CREATE TABLE IF NOT EXISTS cas_sociaux_yulmaro (
    ID_CAS_SOCIAUX_YULMARO INTEGER PRIMARY KEY,
    personne_assistee TEXT NOT NULL,
    dateCas TEXT NOT NULL,
    valeur_assistance INTEGER NOT NULL,
    resume_assistance TEXT NOT NULL,
    eglise_locale TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS cas_sociaux_yulmaro_eglise ON cas_sociaux_yulmaro (eglise_locale, dateCas);
)");

// The local church and the youth organisation keep their cases in tables of their own, behind
// endpoints of their own; the id column is also the id key of the list reply. Names come from here only.
struct SocialBook {
    // The slash belongs to the value, because path() joins the parts without adding a separator.
    QString folder; // "" or "YULMARO/"
    QString suffix; // "" or "YULMARO"
    // Table and column names cannot be bound as SQL parameters, so these two are put into the
    // statement text with arg().
    QString table;
    QString idColumn;

    // For the youth book, "liste_cas_sociaux" becomes "YULMARO/liste_cas_sociauxYULMARO.php"; for
    // the church book it becomes "liste_cas_sociaux.php".
    QString path(const QString& name) const { return folder + name + suffix + QStringLiteral(".php"); }
};

const SocialBook kChurchCases{QString(), QString(), QStringLiteral("cas_sociaux"),
                              QStringLiteral("ID_CAS_SOCIAUX")};
const SocialBook kYouthCases{QStringLiteral("YULMARO/"), QStringLiteral("YULMARO"),
                             QStringLiteral("cas_sociaux_yulmaro"), QStringLiteral("ID_CAS_SOCIAUX_YULMARO")};

// Inclusive upper bound of one case. It lies far below 2^53, so a JSON number, which is read as a
// double, still holds every whole amount up to it exactly.
constexpr qint64 kSocialMaxFrancs = 1000000000000LL;

// The backend words its refusals of this family under `error`, and its successes under `message`.
JsonReply socialError(const QString& message)
{
    return JsonReply().add(QStringLiteral("success"), false).add(QStringLiteral("error"), message);
}

// Checks run from the shape of the request to its values: a missing or wrongly typed text, or a
// blank church, gets status 400, while a refused name, date or amount gets status 200 with a
// failure reply. The first failed check answers and ends the handler, so a request gets one
// refusal even if several fields are wrong.
void saisieCasSocial(Exchange& exchange, const SocialBook& book)
{
    const std::optional<QJsonObject> body = exchange.requireJsonObject();
    if (!body)
        return;
    // Tells an absent or non-string value (none) from an empty string (a value). A JSON number 5
    // under "resume" gives none, while "  " gives an empty text.
    const auto text = [&](const char* key) {
        const QJsonValue value = body->value(QLatin1String(key));
        return value.isString() ? std::optional<QString>(value.toString().trimmed()) : std::nullopt;
    };
    const std::optional<QString> church = text("eglise_locale");
    const std::optional<QString> person = text("personne_assistee");
    const std::optional<QString> summary = text("resume");
    const std::optional<QString> dateText = text("dateCas");
    // Only the church must be non-blank here. A blank person is refused just below with another
    // status, and an empty summary is accepted and stored.
    if (!church || isBlank(*church) || !person || !summary || !dateText) {
        exchange.fail(400,
                      QStringLiteral("Les champs « personne_assistee », « dateCas », « valeur_assistance », "
                                     "« resume » et « eglise_locale » sont obligatoires."));
        return;
    }
    if (isBlank(*person)) {
        exchange.reply(200,
                       JsonReply::failure(QStringLiteral("Le nom de la personne assistée est obligatoire.")));
        return;
    }
    // Both tests are needed: the pattern insists on the digit count, so "2024-2-5" fails, and
    // QDate rejects days that do not exist, such as "2023-02-30".
    static const QRegularExpression shape(QStringLiteral(R"(^\d{4}-\d{2}-\d{2}$)"));
    const QDate day = QDate::fromString(*dateText, QStringLiteral("yyyy-MM-dd"));
    if (!shape.match(*dateText).hasMatch() || !day.isValid()) {
        exchange.reply(200, JsonReply::failure(QStringLiteral(
                                "La date du cas doit être une date valide au format AAAA-MM-JJ.")));
        return;
    }
    // A missing amount or one sent as a string is not a JSON number, so isDouble() is false and it
    // is refused like a bad value.
    const QJsonValue amount = body->value(QStringLiteral("valeur_assistance"));
    const double value = amount.toDouble(-1);
    // The range is tested before the cast because converting a double that does not fit in qint64
    // is undefined. The last test refuses fractions: 2500.5 becomes 2500, which differs. Zero is
    // refused, and exactly 1000000000000 is accepted.
    if (!amount.isDouble() || value <= 0 || value > double(kSocialMaxFrancs) || value != qint64(value)) {
        exchange.reply(200, JsonReply::failure(QStringLiteral(
                                "La valeur de l'assistance doit être un nombre entier de francs, positif.")));
        return;
    }
    const SqlResult result = exchange.server.db.run(
        QStringLiteral("INSERT INTO %1 (personne_assistee, dateCas, valeur_assistance, resume_assistance, "
                       "eglise_locale) VALUES (?, ?, ?, ?, ?)")
            .arg(book.table),
        {*person, *dateText, qint64(value), *summary, *church});
    exchange.replyInserted(result, QStringLiteral("Cas social enregistré avec succès."));
}

void listeCasSociaux(Exchange& exchange, const SocialBook& book)
{
    const std::optional<QString> church = exchange.request.queryValue(QStringLiteral("eglise_locale"));
    if (!church || isBlank(*church)) {
        exchange.reply(400, socialError(QStringLiteral("Le paramètre « eglise_locale » est obligatoire.")));
        return;
    }
    // The two-argument arg() fills both %1 places with the id column and %2 with the table, while
    // the church is bound. Cases of the same day come with the higher id first, which keeps the
    // order stable.
    const std::optional<QByteArray> list =
        jsonRows(exchange.server.db,
                 QStringLiteral("SELECT %1, valeur_assistance, personne_assistee, dateCas, resume_assistance "
                                "FROM %2 WHERE eglise_locale = ? ORDER BY dateCas DESC, %1 DESC")
                     .arg(book.idColumn, book.table),
                 {*church}, "[", "]", [&book](QByteArray& out, const SqlRow& row) {
                     // Columns are read by position, so this code and the SELECT must change
                     // together: 0 is the id, 1 the amount, and the three text names stand for
                     // columns 2 to 4. Id and amount are written as bare JSON numbers.
                     out.append("{\"" + book.idColumn.toUtf8() + "\":");
                     out.append(QByteArray::number(row.integer(0)));
                     out.append(R"(,"valeur_assistance":)");
                     out.append(QByteArray::number(row.integer(1)));
                     appendTextColumns(out, row, 2, {"personne_assistee", "dateCas", "resume_assistance"});
                     out.append('}');
                     return true;
                 });
    exchange.replyList(list);
}

void supprimeCasSociaux(Exchange& exchange, const SocialBook& book)
{
    // A missing id becomes an empty string, which does not parse, so it shares the refusal of
    // "abc", "0" and "-3".
    bool ok = false;
    const qint64 id = exchange.request.queryValue(QStringLiteral("id")).value_or(QString()).toLongLong(&ok);
    if (!ok || id <= 0) {
        exchange.reply(400, socialError(QStringLiteral("ID du cas social non valide.")));
        return;
    }
    const SqlResult result = exchange.server.db.run(
        QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(book.table, book.idColumn), {id});
    if (!result.ok) {
        exchange.reply(500, socialError(kInternalError));
        return;
    }
    // The statement ran but no row had this id, for example on a second delete of the same case.
    // That is answered with status 200 and success false, unlike the 500 of a failed statement.
    if (result.changes == 0) {
        exchange.reply(200, socialError(QStringLiteral("Cas social introuvable.")));
        return;
    }
    exchange.reply(200,
                   JsonReply()
                       .add(QStringLiteral("success"), true)
                       .add(QStringLiteral("message"), QStringLiteral("Cas social supprimé avec succès.")));
}

} // namespace

void registerSocialRoutes(Server::Impl& server)
{
    server.createTables(kSocialSchema);
    // The lambdas copy the pointer, not the loop variable, which is gone after the loop. The books
    // they point to are namespace constants and outlive the registration.
    for (const SocialBook* book : {&kChurchCases, &kYouthCases}) {
        server.router.post(book->path(QStringLiteral("saisie_cas_social")),
                           [book](Exchange& exchange) { saisieCasSocial(exchange, *book); });
        server.router.get(book->path(QStringLiteral("liste_cas_sociaux")),
                          [book](Exchange& exchange) { listeCasSociaux(exchange, *book); });
        server.router.add(QStringLiteral("DELETE"), book->path(QStringLiteral("supprimeCasSociaux")),
                          [book](Exchange& exchange) { supprimeCasSociaux(exchange, *book); });
    }
}

namespace {

// A demo book: one case a week over two years, from the given people, summaries and amounts.
struct SocialDemo {
    QList<const char*> people;
    QList<const char*> summaries;
    // Case k is worth base + (k * 37 % 40) * step. With base 5000 and step 2500, k = 1 gives 97500
    // and k = 2 gives 90000; the factor stays between 0 and 39, so the highest amount is 102500.
    qint64 base;
    qint64 step;
    // Age in days of the most recent case.
    int firstDay;
};

// True means that the table has rows, whether added now or found there; false means that a
// statement failed.
bool seedSocialBook(Server::Impl& server, const SocialBook& book, const SocialDemo& demo)
{
    const SqlResult existing = server.db.run(QStringLiteral("SELECT COUNT(*) AS n FROM %1").arg(book.table));
    if (!existing.ok)
        return false;
    // COUNT(*) yields one row even for an empty table, so first() can be dereferenced once the
    // query is known to be ok.
    if (existing.first()->value(QStringLiteral("n")).toLongLong() > 0)
        return true;
    const QString church = QStringLiteral("Église Locale de Bethel");
    return server.db.transaction([&] {
        const QDate today = QDate::currentDate();
        // day walks back from today while k counts the cases and picks person, summary and amount.
        // Starting at 2, the days are 2, 9 and so on up to 723, which makes 104 cases.
        for (int day = demo.firstDay, k = 0; day < 730; day += 7, ++k) {
            if (!server.db
                     .run(QStringLiteral("INSERT INTO %1 (personne_assistee, dateCas, valeur_assistance, "
                                         "resume_assistance, eglise_locale) VALUES (?, ?, ?, ?, ?)")
                              .arg(book.table),
                          {QString::fromUtf8(demo.people[k % demo.people.size()]),
                           today.addDays(-day).toString(QStringLiteral("yyyy-MM-dd")),
                           qint64(demo.base + (k * 37 % 40) * demo.step),
                           QString::fromUtf8(demo.summaries[k % demo.summaries.size()]), church})
                     .ok)
                return false;
        }
        return true;
    });
}

} // namespace

bool seedDemoSocialCases(Server::Impl& server)
{
    // Paid from the same church's income.
    const SocialDemo church{{"Veuve Ama Kouassi", "Frère Kodjo Agbo", "Famille Dossou",
                             "Sœur Akossiwa Mensah", "Orphelins de Bè", "Frère Yawo Tetteh"},
                            {"Aide pour les frais d'hospitalisation après une opération.",
                             "Loyer du mois payé pour la famille.",
                             "Achat de fournitures scolaires pour la rentrée des enfants de "
                             "la famille, cahiers, livres et uniformes.",
                             "Vivres", "Participation aux frais d'obsèques."},
                            5000,
                            2500,
                            2};
    const SocialDemo youth{{"Kossi Amegbo", "Afi Lawson", "Yao Kpodar", "Délali Agbeko", "Enam Gbeasor"},
                           {"Frais d'inscription à l'examen du BAC.", "Soins après un accident de moto.",
                            "Achat de manuels scolaires pour l'année, cahiers et calculatrice pour les "
                            "cours de mathématiques.",
                            "Frais de transport pour le camp", "Soutien après un deuil."},
                           2000,
                           1000,
                           4};
    // The youth book is not attempted if the church book failed.
    return seedSocialBook(server, kChurchCases, church) && seedSocialBook(server, kYouthCases, youth);
}

} // namespace standin
