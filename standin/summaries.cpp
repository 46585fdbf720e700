/*
 * Summaries of worship services are listed, saved, changed and deleted over HTTP, one table row
 * for each service. Saving and changing pass through one shared check of form, date and texts, and
 * both store a weekday computed from the service date, so the two columns agree. Dates are parsed
 * strictly and written back as yyyy-MM-dd, which lets SQL compare and sort them as text.
 * Registration creates the table and must come before any request or the demo seeding, which fills
 * an empty table with a year of Sundays.
 */
#include "JsonRows.h"
#include "ServerImpl.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

namespace standin {

namespace {

// jour repeats what date_culte implies, so a statement that changes the date must write both. The
// index serves the list: equality on the church, then a range and order on the date.
const QString kSummariesSchema = QStringLiteral(R"(
CREATE TABLE IF NOT EXISTS resumes_culte (
    ID_RESUME_CULTE INTEGER PRIMARY KEY,
    jour TEXT NOT NULL,
    date_culte TEXT NOT NULL,
    dirigeant TEXT NOT NULL,
    predicateur TEXT NOT NULL,
    passage_biliques TEXT NOT NULL,
    theme TEXT NOT NULL,
    resumer TEXT NOT NULL,
    eglise_locale TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS resumes_culte_eglise ON resumes_culte (eglise_locale, date_culte);
)");

// A calendar day written yyyy-MM-dd and nothing else; none for anything else.
std::optional<QDate> summaryDay(const QString& text)
{
    // The pattern refuses short forms such as "2024-3-5" before QDate sees the text. What passes
    // can still be no real day, like "2023-02-29", hence the validity test below.
    static const QRegularExpression shape(QStringLiteral(R"(^\d{4}-\d{2}-\d{2}$)"));
    if (!shape.match(text).hasMatch())
        return std::nullopt;
    const QDate day = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    return day.isValid() ? std::optional<QDate>(day) : std::nullopt;
}

// The locale is fixed, so the name does not depend on the machine's language. For 2024-03-03,
// dayOfWeek() is 7 and the result is "dimanche".
QString frenchWeekday(const QDate& day)
{
    return QLocale(QLocale::French, QLocale::France).dayName(day.dayOfWeek()).toLower();
}

// Builds its query step by step: the church is required, and each date bound that is given adds
// one condition and one parameter.
void listeResumes(Exchange& exchange)
{
    const std::optional<QString> church = exchange.request.queryValue(QStringLiteral("nom_eglise"));
    if (!church || isBlank(*church)) {
        exchange.fail(400, QStringLiteral("Le paramètre « nom_eglise » est obligatoire."));
        return;
    }
    QString sql = QStringLiteral(
        "SELECT ID_RESUME_CULTE, jour, date_culte, dirigeant, predicateur, passage_biliques, theme, resumer, "
        "eglise_locale FROM resumes_culte WHERE eglise_locale = ?");
    // Values must be appended in the order in which their question marks enter the SQL text; the
    // church comes first.
    QVariantList params{*church};
    // Both bounds are inclusive and independent. With only date_fin=2024-06-30, the condition
    // becomes "eglise_locale = ? AND date_culte <= ?", with the church and 2024-06-30 as
    // parameters.
    for (const auto& [name, comparison] : {std::pair{QStringLiteral("date_debut"), QStringLiteral(" >= ?")},
                                           std::pair{QStringLiteral("date_fin"), QStringLiteral(" <= ?")}}) {
        const std::optional<QString> value = exchange.request.queryValue(name);
        // An absent bound leaves that side open, whereas one that is present but is not a real day
        // is refused, so a typing error does not silently widen the list.
        if (!value)
            continue;
        const std::optional<QDate> day = summaryDay(*value);
        if (!day) {
            exchange.fail(
                400,
                QStringLiteral("Date invalide pour « %1 » : le format attendu est AAAA-MM-JJ.").arg(name));
            return;
        }
        // comparison starts with a space and holds its own placeholder. Only these fixed fragments
        // enter the SQL text; the day itself is bound.
        sql += QStringLiteral(" AND date_culte") + comparison;
        params.append(day->toString(QStringLiteral("yyyy-MM-dd")));
    }
    // The id settles the order of several summaries on one date, with the higher id first. The
    // clause has to follow the optional conditions, so it is added last.
    sql += QStringLiteral(" ORDER BY date_culte DESC, ID_RESUME_CULTE DESC");
    const std::optional<QByteArray> body =
        jsonRows(exchange.server.db, sql, params, "[", "]", [](QByteArray& out, const SqlRow& row) {
            // The id is column 0 and is written as a number. The eight names below stand for
            // columns 1 to 8 in the order of the SELECT, so a column added in the middle shifts
            // them all.
            out.append(R"({"ID_RESUME_CULTE":)");
            out.append(QByteArray::number(row.value(0).toLongLong()));
            appendTextColumns(out, row, 1,
                              {"jour", "date_culte", "dirigeant", "predicateur", "passage_biliques", "theme",
                               "resumer", "eglise_locale"});
            out.append('}');
            return true;
        });
    exchange.replyList(body);
}

// Deletes by id alone, with no church in the condition. An unreadable id gets status 400; a
// readable one that no row has gets status 200 with a failure reply.
void supprimeResume(Exchange& exchange)
{
    bool ok = false;
    // A missing id turns into an empty string, which fails to parse and is refused with the other
    // invalid ones.
    const qint64 id = exchange.request.queryValue(QStringLiteral("id")).value_or(QString()).toLongLong(&ok);
    if (!ok) {
        exchange.fail(400, QStringLiteral("Identifiant de résumé invalide."));
        return;
    }
    const SqlResult result =
        exchange.server.db.run(QStringLiteral("DELETE FROM resumes_culte WHERE ID_RESUME_CULTE = ?"), {id});
    // The failure test comes first, since a change count says something about the id only if the
    // statement ran.
    if (!result.ok) {
        exchange.fail(500, kInternalError);
        return;
    }
    if (result.changes == 0) {
        exchange.reply(200, JsonReply::failure(QStringLiteral("Résumé introuvable.")));
        return;
    }
    exchange.reply(200, JsonReply()
                            .add(QStringLiteral("success"), true)
                            .add(QStringLiteral("message"), QStringLiteral("Résumé supprimé avec succès.")));
}

// The refusal of a summary whose texts are empty, or none.
std::optional<QString> missingText(const RecordedRequest& request, const QStringList& names)
{
    // Names are tried in the given order and the first blank one is reported, so the caller's list
    // decides which message a form with several gaps gets.
    for (const QString& name : names) {
        if (isBlank(request.field(name)))
            return QStringLiteral("Le champ « %1 » est obligatoire.").arg(name);
    }
    return std::nullopt;
}

// The service day of a summary save whose fields are all there and filled, with a real day; none
// once the refusal has been answered.
std::optional<QDate> acceptedSummary(Exchange& exchange, const QStringList& names)
{
    // The two require calls are joined so that the fields are looked at only after the body has
    // been accepted. Nothing is replied here when one of them fails.
    if (!exchange.requireFormBody() || !exchange.requireFields(names))
        return std::nullopt;
    // The date is checked before the blank texts, so an empty date_culte gets the date message and
    // not the one about a mandatory field.
    const std::optional<QDate> day = summaryDay(exchange.request.field(QStringLiteral("date_culte")));
    if (!day) {
        exchange.reply(200, JsonReply::failure(QStringLiteral(
                                "La date du culte doit être une date valide au format AAAA-MM-JJ.")));
        return std::nullopt;
    }
    if (const std::optional<QString> refusal = missingText(exchange.request, names)) {
        exchange.reply(200, JsonReply::failure(*refusal));
        return std::nullopt;
    }
    return day;
}

// Form names and column names differ: passages_bibliques goes to passage_biliques, resume to
// resumer and nom_eglise to eglise_locale. The change form uses other names again, so the two
// lists cannot be shared.
void enregistrerResume(Exchange& exchange)
{
    const QStringList names{
        QStringLiteral("jour"),        QStringLiteral("date_culte"),         QStringLiteral("dirigeant"),
        QStringLiteral("predicateur"), QStringLiteral("passages_bibliques"), QStringLiteral("theme"),
        QStringLiteral("resume"),      QStringLiteral("nom_eglise")};
    const std::optional<QDate> day = acceptedSummary(exchange, names);
    if (!day)
        return;
    const RecordedRequest& request = exchange.request;
    // The day is the service date's own, as the form derives it; a free text would be listed as if
    // it were.
    if (request.field(QStringLiteral("jour")).compare(frenchWeekday(*day), Qt::CaseInsensitive) != 0) {
        // The comparison above ignores case: for a Sunday, "Dimanche" and "dimanche" pass, while
        // "samedi" is refused and the reply names the expected day.
        exchange.reply(
            200, JsonReply::failure(QStringLiteral("Le jour doit être celui de la date du culte (« %1 »).")
                                        .arg(frenchWeekday(*day))));
        return;
    }
    // The computed weekday is stored, not the one typed, so "DIMANCHE" is kept as "dimanche". The
    // values follow the column list by position.
    const SqlResult result = exchange.server.db.run(
        QStringLiteral(
            "INSERT INTO resumes_culte (jour, date_culte, dirigeant, predicateur, passage_biliques, "
            "theme, resumer, eglise_locale) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        {frenchWeekday(*day), day->toString(QStringLiteral("yyyy-MM-dd")),
         request.field(QStringLiteral("dirigeant")), request.field(QStringLiteral("predicateur")),
         request.field(QStringLiteral("passages_bibliques")), request.field(QStringLiteral("theme")),
         request.field(QStringLiteral("resume")), request.field(QStringLiteral("nom_eglise"))});
    exchange.replyInserted(result, QStringLiteral("Résumé de culte enregistré avec succès."));
}

// The form sends neither weekday nor church. The weekday is computed again from the new date, and
// the church of the row stays as it was.
void modifierResume(Exchange& exchange)
{
    const QStringList names{
        QStringLiteral("id"),          QStringLiteral("date_culte"),       QStringLiteral("dirigeant"),
        QStringLiteral("predicateur"), QStringLiteral("passage_biliques"), QStringLiteral("theme"),
        QStringLiteral("resumer")};
    // acceptedSummary() repeats these checks further down, but the id is read before that, and
    // without them a missing id would be answered as an invalid one.
    if (!exchange.requireFormBody() || !exchange.requireFields(names))
        return;
    const RecordedRequest& request = exchange.request;
    bool ok = false;
    const qint64 id = request.field(QStringLiteral("id")).toLongLong(&ok);
    if (!ok) {
        exchange.fail(400, QStringLiteral("Identifiant de résumé invalide."));
        return;
    }
    // This comes after the id check, so a form with a bad id and a bad date gets the 400 about the
    // id.
    const std::optional<QDate> day = acceptedSummary(exchange, names);
    if (!day)
        return;
    const SqlResult result = exchange.server.db.run(
        QStringLiteral("UPDATE resumes_culte SET jour = ?, date_culte = ?, dirigeant = ?, predicateur = ?, "
                       "passage_biliques = ?, theme = ?, resumer = ? WHERE ID_RESUME_CULTE = ?"),
        {frenchWeekday(*day), day->toString(QStringLiteral("yyyy-MM-dd")),
         request.field(QStringLiteral("dirigeant")), request.field(QStringLiteral("predicateur")),
         request.field(QStringLiteral("passage_biliques")), request.field(QStringLiteral("theme")),
         request.field(QStringLiteral("resumer")), id});
    if (!result.ok) {
        exchange.fail(500, kInternalError);
        return;
    }
    // SQLite counts a matched row as changed even when the new values equal the old ones. Saving a
    // summary without edits therefore succeeds, and zero means that the id is unknown.
    if (result.changes == 0) {
        exchange.reply(200, JsonReply::failure(QStringLiteral("Résumé introuvable.")));
        return;
    }
    exchange.reply(200, JsonReply()
                            .add(QStringLiteral("success"), true)
                            .add(QStringLiteral("message"), QStringLiteral("Résumé de culte mis à jour.")));
}

} // namespace

void registerSummaryRoutes(Server::Impl& server)
{
    // The handlers' statements name this table directly, so it is created before their routes are
    // added.
    server.createTables(kSummariesSchema);
    server.router.get(QStringLiteral("listeResume_desCulteDovuduz.php"), listeResumes);
    server.router.add(QStringLiteral("DELETE"), QStringLiteral("supprimeResumeCulte.php"), supprimeResume);
    server.router.post(QStringLiteral("enregistrer_resume_culte.php"), enregistrerResume);
    server.router.post(QStringLiteral("modifierResumeCulte.php"), modifierResume);
}

// Returns true if the table already had rows or all 52 were added, and false at the first
// statement that fails.
bool seedDemoSummaries(Server::Impl& server)
{
    const SqlResult existing = server.db.run(QStringLiteral("SELECT COUNT(*) AS n FROM resumes_culte"));
    if (!existing.ok)
        return false;
    // The count query gives one row even on an empty table, so first() has something to point to
    // after the ok check.
    if (existing.first()->value(QStringLiteral("n")).toLongLong() > 0)
        return true; // a data folder reused across runs keeps what it holds
    static const char* const kLeaders[] = {"Frère Kossi Mensah", "Sœur Afi Agbeko", "Diacre Yao Amegbor",
                                           "Frère Komlan Adjovi", "Sœur Ablavi Kpodar"};
    static const char* const kPreachers[] = {"Pasteur Edem Gbeassor", "Pasteur Dela Amouzou",
                                             "Évangéliste Kodjo Ahianyo", "Pasteur Mawuena Lawson"};
    static const struct {
        const char* passage;
        const char* theme;
        const char* summary;
    } kSermons[] = {
        {"Jean 14:27", "La paix du Christ",
         "La paix que Jésus donne ne dépend pas des circonstances : elle garde nos cœurs au milieu des "
         "épreuves."},
        {"Matthieu 5:1-12", "Les béatitudes",
         "Heureux les cœurs humbles : le Royaume appartient à ceux qui se savent dépendants de Dieu."},
        {"Psaume 23", "Le bon berger",
         "Le Seigneur conduit, nourrit et protège son troupeau, jusque dans la vallée de l'ombre de la "
         "mort."},
        {"Romains 12:1-2", "Un culte raisonnable",
         "Offrir nos corps comme un sacrifice vivant, et laisser Dieu renouveler notre intelligence."},
        {"Luc 15:11-32", "Le fils prodigue",
         "Le Père court au-devant de celui qui revient ; il n'est jamais trop tard pour rentrer à la "
         "maison."},
        {"Philippiens 4:4-7", "La joie dans le Seigneur",
         "Réjouissez-vous toujours : la prière avec actions de grâces ouvre la porte à la paix de Dieu."},
        {"Hébreux 11:1-6", "Vivre par la foi",
         "La foi est une ferme assurance des choses qu'on espère ; sans elle il est impossible de plaire à "
         "Dieu."},
        {"Galates 5:22-23", "Le fruit de l'Esprit",
         "Amour, joie, paix, patience, bonté : le caractère du Christ grandit en nous par l'Esprit."},
    };
    // The same locale as in frenchWeekday(), so that seeded weekdays are spelled like saved ones.
    const QLocale french(QLocale::French, QLocale::France);
    // One summary for each Sunday of the last year, the most recent first.
    QDate sunday = QDate::currentDate().addDays(-(QDate::currentDate().dayOfWeek() % 7));
    // The start date steps back by dayOfWeek() % 7: on a Wednesday that is 3 days, and on a Sunday
    // 7 % 7 = 0, so today itself is used.
    for (int week = 0; week < 52; ++week, sunday = sunday.addDays(-7)) {
        // The lists have 5 leaders, 4 preachers and 8 sermons, each indexed by the week modulo its
        // own length. The full combination comes back after 40 weeks, so week 40 repeats week 0.
        const auto& sermon = kSermons[week % std::size(kSermons)];
        const SqlResult inserted = server.db.run(
            QStringLiteral(
                "INSERT INTO resumes_culte (jour, date_culte, dirigeant, predicateur, "
                "passage_biliques, theme, resumer, eglise_locale) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            {french.dayName(sunday.dayOfWeek()).toLower(), sunday.toString(QStringLiteral("yyyy-MM-dd")),
             QString::fromUtf8(kLeaders[week % std::size(kLeaders)]),
             QString::fromUtf8(kPreachers[week % std::size(kPreachers)]), QString::fromUtf8(sermon.passage),
             QString::fromUtf8(sermon.theme), QString::fromUtf8(sermon.summary),
             QStringLiteral("Église Locale de Bethel")});
        if (!inserted.ok)
            return false;
    }
    return true;
}

} // namespace standin
