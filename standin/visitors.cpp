/*
 * Visitors of a church are listed, saved and deleted through three POST endpoints that read form
 * fields. Saving demands a real visit day, yet the table also admits rows without one, and the
 * list has to cope with both. SQL narrows the list to one church and orders it, while the name and
 * date filters run row by row in C++ as the JSON is written. Registration creates the table, which
 * the handlers and the demo seeding both need.
 */
#include "JsonRows.h"
#include "ServerImpl.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

#include <algorithm>

namespace standin {

namespace {

// date_visite is the only column that may be NULL, and NULL means that the day is unknown.
// chretien is text holding "1" or "0", not a number, and reaches the list reply as a string.
const QString kVisitorsSchema = QStringLiteral(R"(
CREATE TABLE IF NOT EXISTS visiteurs (
    ID_VISITEUR INTEGER PRIMARY KEY,
    nom_prenom TEXT NOT NULL,
    date_visite TEXT,
    provenance TEXT NOT NULL,
    contact TEXT NOT NULL,
    lieu_habitation TEXT NOT NULL,
    sexe TEXT NOT NULL,
    chretien TEXT NOT NULL,
    eglise_locale TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS visiteurs_eglise ON visiteurs (eglise_locale);
)");

// A calendar day written yyyy-MM-dd and nothing else; none for anything else.
std::optional<QDate> strictDay(const QString& text)
{
    // The pattern fixes the number of digits, which rules out "2024-7-1"; the validity test below
    // rules out impossible days such as "2024-04-31".
    static const QRegularExpression shape(QStringLiteral(R"(^\d{4}-\d{2}-\d{2}$)"));
    if (!shape.match(text).hasMatch())
        return std::nullopt;
    const QDate day = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    return day.isValid() ? std::optional<QDate>(day) : std::nullopt;
}

// Tells a field that was not sent from one sent empty, which the plain string returned by field()
// does not show. The date filters depend on that difference.
bool hasField(const RecordedRequest& request, const QString& name)
{
    return std::any_of(request.form.cbegin(), request.form.cend(),
                       [&](const auto& f) { return f.first == name; });
}

void listeVisiteurs(Exchange& exchange)
{
    if (!exchange.requireFormBody() || !exchange.requireFields({QStringLiteral("eglise_locale")}))
        return;
    const RecordedRequest& request = exchange.request;
    const QString church = request.field(QStringLiteral("eglise_locale"));
    // An empty optional means no bound on that side. Both stay empty when the form has no dates,
    // and the row filter then skips the date test.
    std::optional<QDate> debut;
    std::optional<QDate> fin;
    // bound points to debut or fin, so one loop body fills both variables and words its refusal
    // with the matching field name.
    for (const auto& [name, bound] :
         {std::pair{QStringLiteral("date_debut"), &debut}, std::pair{QStringLiteral("date_fin"), &fin}}) {
        // A date field that was not sent is no filter. One sent empty goes on to strictDay(),
        // fails there and gets status 400.
        if (!hasField(request, name))
            continue;
        *bound = strictDay(request.field(name));
        if (!*bound) {
            exchange.fail(
                400,
                QStringLiteral("Date invalide pour « %1 » : le format attendu est AAAA-MM-JJ.").arg(name));
            return;
        }
    }
    // The name is matched as typed, in any case; a visit of unknown day is outside any date range.
    const QString nom = request.field(QStringLiteral("nom")).toLower();
    // "date_visite IS NULL" is 0 for a known day and 1 for an unknown one, so undated visits come
    // last. The opening and closing strings wrap the rows in an object with success and data,
    // unlike a bare array.
    const std::optional<QByteArray> body = jsonRows(
        exchange.server.db,
        QStringLiteral(
            "SELECT ID_VISITEUR, nom_prenom, date_visite, provenance, contact, lieu_habitation, sexe, "
            "chretien, eglise_locale FROM visiteurs WHERE eglise_locale = ? "
            "ORDER BY date_visite IS NULL, date_visite DESC, ID_VISITEUR DESC"),
        {church}, R"({"success":true,"data":[)", "]}", [&](QByteArray& out, const SqlRow& row) {
            // Returning false leaves the visitor out. QString lowers accented letters too, which
            // SQLite's own case folding does not, so "SÉNA" finds "Séna Kpotufe". Both filters
            // come before the first append, so nothing is written for a visitor who is left out.
            if (!nom.isEmpty() && !row.value(1).toString().toLower().contains(nom))
                return false;
            const bool dayKnown = row.type(2) != SqlRow::Type::Null;
            if (debut || fin) {
                const std::optional<QDate> day = dayKnown ? strictDay(row.value(2).toString()) : std::nullopt;
                // Both ends are inclusive: from 2024-03-01 to 2024-03-31, a visit on the 31st
                // stays and one on 1 April goes. A stored text that is no valid day counts as
                // unknown and drops out as soon as either bound is set.
                if (!day || (debut && *day < *debut) || (fin && *day > *fin))
                    return false;
            }
            out.append(R"({"ID_VISITEUR":)");
            out.append(QByteArray::number(row.value(0).toLongLong()));
            out.append(R"(,"nom_prenom":)");
            appendTextValue(out, row, 1);
            // The reply key is dateVisite although the column is date_visite, so this column is
            // written by hand and not through appendTextColumns().
            out.append(R"(,"dateVisite":)");
            // An unknown day becomes a JSON null without quotes, which a reader can tell from an
            // empty text.
            if (dayKnown)
                appendTextValue(out, row, 2);
            else
                out.append("null", 4);
            // The names stand for columns 3 to 8 of the SELECT, in that order.
            appendTextColumns(
                out, row, 3,
                {"provenance", "contact", "lieu_habitation", "sexe", "chretien", "eglise_locale"});
            out.append('}');
            return true;
        });
    exchange.replyList(body);
}

// The id comes from the form body, not from the query string. A text that is no number gets status
// 400, while an id that no row has gets status 200 with a failure reply.
void supprimerVisiteur(Exchange& exchange)
{
    if (!exchange.requireFormBody() || !exchange.requireFields({QStringLiteral("id_visiteur")}))
        return;
    bool ok = false;
    const qint64 id = exchange.request.field(QStringLiteral("id_visiteur")).toLongLong(&ok);
    if (!ok) {
        exchange.fail(400, QStringLiteral("Identifiant de visiteur invalide."));
        return;
    }
    const SqlResult result =
        exchange.server.db.run(QStringLiteral("DELETE FROM visiteurs WHERE ID_VISITEUR = ?"), {id});
    if (!result.ok) {
        exchange.fail(500, kInternalError);
        return;
    }
    // The DELETE ran but matched nothing, for instance because the visitor had already been
    // deleted.
    if (result.changes == 0) {
        exchange.reply(200, JsonReply::failure(QStringLiteral("Visiteur introuvable.")));
        return;
    }
    exchange.reply(200,
                   JsonReply()
                       .add(QStringLiteral("success"), true)
                       .add(QStringLiteral("message"), QStringLiteral("Visiteur supprimé avec succès.")));
}

// Absent fields and bad values are kept apart: the require calls deal with the first, and the
// chain of tests below turns the second into a refusal with status 200.
void enregistrerVisiteur(Exchange& exchange)
{
    const QStringList names{QStringLiteral("nom_prenom"),    QStringLiteral("provenance"),
                            QStringLiteral("contact"),       QStringLiteral("lieu_habitation"),
                            QStringLiteral("sexe"),          QStringLiteral("chretien"),
                            QStringLiteral("eglise_locale"), QStringLiteral("date_visite")};
    if (!exchange.requireFormBody() || !exchange.requireFields(names))
        return;
    const RecordedRequest& request = exchange.request;
    // Trimmed before the blank test and before storing, so outer spaces never reach the table.
    const QString nom = request.field(QStringLiteral("nom_prenom")).trimmed();
    const QString sexe = request.field(QStringLiteral("sexe"));
    const QString chretien = request.field(QStringLiteral("chretien"));
    const QString church = request.field(QStringLiteral("eglise_locale"));
    // Parsed up front but judged last in the chain, so a form with a blank name and a bad date is
    // refused for the name.
    const std::optional<QDate> day = strictDay(request.field(QStringLiteral("date_visite")));
    // Values the backend refuses are answered as a refused save, which the dialog shows as such.
    QString refusal;
    if (isBlank(nom))
        refusal = QStringLiteral("Le nom et le prénom du visiteur sont obligatoires.");
    else if (isBlank(church))
        refusal = QStringLiteral("L'église locale est obligatoire.");
    else if (sexe != QStringLiteral("Masculin") && sexe != QStringLiteral("Féminin"))
        refusal = QStringLiteral("Le sexe doit être « Masculin » ou « Féminin ».");
    else if (chretien != QStringLiteral("1") && chretien != QStringLiteral("0"))
        refusal = QStringLiteral("La valeur « chrétien » doit être 1 ou 0.");
    else if (!day)
        refusal = QStringLiteral("La date de visite doit être une date valide au format AAAA-MM-JJ.");
    if (!refusal.isEmpty()) {
        exchange.reply(200, JsonReply::failure(refusal));
        return;
    }
    // day holds a value here, because an empty one has set a refusal. Origin, contact and home are
    // trimmed but may be empty. The church is stored exactly as sent, and the list finds it by
    // equality.
    const SqlResult result = exchange.server.db.run(
        QStringLiteral(
            "INSERT INTO visiteurs (nom_prenom, date_visite, provenance, contact, lieu_habitation, sexe, "
            "chretien, eglise_locale) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        {nom, day->toString(QStringLiteral("yyyy-MM-dd")),
         request.field(QStringLiteral("provenance")).trimmed(),
         request.field(QStringLiteral("contact")).trimmed(),
         request.field(QStringLiteral("lieu_habitation")).trimmed(), sexe, chretien, church});
    exchange.replyInserted(result, QStringLiteral("Visiteur enregistré avec succès."));
}

} // namespace

void registerVisitorRoutes(Server::Impl& server)
{
    server.createTables(kVisitorsSchema);
    server.router.post(QStringLiteral("liste_visiteurs.php"), listeVisiteurs);
    server.router.post(QStringLiteral("supprimer_visiteur.php"), supprimerVisiteur);
    server.router.post(QStringLiteral("enregistrer_visiteur.php"), enregistrerVisiteur);
}

// Fills an empty table with 36 visitors of one church. True means that the table has rows, and
// false that a statement failed.
bool seedDemoVisitors(Server::Impl& server)
{
    const SqlResult existing = server.db.run(QStringLiteral("SELECT COUNT(*) AS n FROM visiteurs"));
    if (!existing.ok)
        return false;
    if (existing.first()->value(QStringLiteral("n")).toLongLong() > 0)
        return true; // a data folder reused across runs keeps what it holds
    static const char* const kNames[] = {
        "Kossi Mensah",   "Afi Agbeko",    "Yao Amegbor",  "Akossiwa Dossou", "Komlan Adjovi",
        "Ablavi Kpodar",  "Edem Gbeassor", "Dela Amouzou", "Kodjo Ahianyo",   "Mawuena Lawson",
        "Sena Akakpo",    "Elom Tete",     "Essi Kouassi", "Messan Ayivi",    "Adjoa Fiagbe",
        "Kokou Agbodjan", "Yawa Dogbe",    "Selom Klutse", "Enyonam Ametepe", "Kafui Djossou",
        "Mensah Koffi",   "Akouvi Sossou", "Dzifa Atsu",   "Nukunu Gavi",     "Abla Hounkpati",
        "Koami Afanou",   "Afiwa Tchalla", "Sedem Ahadji", "Yao Kpelly",      "Ama Assiobo",
        "Kwami Edorh",    "Délali Apedo",  "Fafa Zinsou",  "Etsè Agbemadon",  "Mawulolo Bassa",
        "Séna Kpotufe",
    };
    // The sex of each name above, in order.
    static const char kWomen[] = "MFMFMFMFMFMMFMFMFMFMMFFMFMFMMFMFFMMF";
    // Names and letters are matched by index, so a name added without its letter stops the build
    // here. The 1 taken off is the string's closing zero byte.
    static_assert(sizeof(kWomen) - 1 == std::size(kNames));
    static const char* const kTowns[] = {"Lomé",    "Kara",  "Atakpamé", "Sokodé",
                                         "Kpalimé", "Aného", "Tsévié",   "Dapaong"};
    static const char* const kAreas[] = {"Bè",          "Tokoin",      "Adidogomé",    "Agoè",
                                         "Hédzranawoé", "Nyékonakpoè", "Kodjoviakopé", "Baguida",
                                         "Djidjolé",    "Avédji"};
    const QString church = QStringLiteral("Église Locale de Bethel");
    const QDate today = QDate::currentDate();
    // All inserts run inside one transaction, and the lambda's result tells it whether they
    // succeeded.
    return server.db.transaction([&] {
        // Visitor i came i * 3 + i % 4 days ago: 12 for i = 3 and 108 for i = 35. Visitors 7 and 8
        // both get 24, so the list has a day on which the id decides the order. For i = 4, 13, 22
        // and 31 an empty QVariant stores NULL instead of a day.
        for (int i = 0; i < int(std::size(kNames)); ++i) {
            const QString name = QString::fromUtf8(kNames[i]);
            // About four months of visits, two or three a week; every ninth visitor came on an unknown day.
            const QVariant day =
                i % 9 == 4 ? QVariant() : QVariant(today.addDays(-(i * 3 + i % 4)).toString(Qt::ISODate));
            const bool woman = kWomen[i] == 'F';
            // Each arg() fills the lowest marker left, so the order of the calls is the order of
            // the groups. Adding 10 to a remainder below 90 keeps the last three groups at two
            // digits: i = 1 gives 1, 17, 23 and 39.
            const QString phone = QStringLiteral("+228 9%1 %2 %3 %4")
                                      .arg(i % 10)
                                      .arg(10 + (i * 7) % 90)
                                      .arg(10 + (i * 13) % 90)
                                      .arg(10 + (i * 29) % 90);
            // Towns advance by one and areas by three. As 3 and 10 share no factor, all ten areas
            // get used. Every third visitor, starting with i = 2, is stored with chretien "0".
            const SqlResult inserted = server.db.run(
                QStringLiteral(
                    "INSERT INTO visiteurs (nom_prenom, date_visite, provenance, contact, lieu_habitation, "
                    "sexe, chretien, eglise_locale) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                {name, day, QString::fromUtf8(kTowns[i % std::size(kTowns)]), phone,
                 QString::fromUtf8(kAreas[(i * 3) % std::size(kAreas)]),
                 woman ? QStringLiteral("Féminin") : QStringLiteral("Masculin"),
                 i % 3 == 2 ? QStringLiteral("0") : QStringLiteral("1"), church});
            if (!inserted.ok)
                return false;
        }
        return true;
    });
}

} // namespace standin
