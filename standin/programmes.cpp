/*
 * Lists, deletes and saves the service programmes of churches, kept in the SQLite table
 * programmes_culte, and can fill that table with demo rows. registerProgrammeRoutes creates the
 * table and ties each handler to its route, so it must run before a request or seedDemoProgrammes
 * touches the table. Handlers read their input from the Exchange, work on the server's database
 * and reply through the same Exchange. A save must pass namesWeekday and isHoursText before it
 * inserts.
 */
#include "JsonRows.h"
#include "ServerImpl.h"

#include <QRegularExpression>

#include <algorithm>

namespace standin {

namespace {

// SQLite numbers ID_programme itself when an insert leaves it out, as both inserts below do. IF
// NOT EXISTS lets the script run again on a database that already has the table.
const QString kProgrammesSchema = QStringLiteral(R"(
CREATE TABLE IF NOT EXISTS programmes_culte (
    ID_programme INTEGER PRIMARY KEY,
    jour TEXT NOT NULL,
    libelle TEXT NOT NULL,
    heure TEXT NOT NULL,
    eglise_locale TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS programmes_culte_eglise ON programmes_culte (eglise_locale);
)");

void afficheProgrammeCulte(Exchange& exchange)
{
    const std::optional<QString> church = exchange.request.queryValue(QStringLiteral("nom_eglise"));
    if (!church) {
        exchange.fail(400, QStringLiteral("Paramètre manquant : nom_eglise."));
        return;
    }
    // A bare list, as the backend answers it.
    const std::optional<QByteArray> body = jsonRows(
        exchange.server.db,
        QStringLiteral("SELECT ID_programme, jour, libelle, heure, eglise_locale FROM programmes_culte "
                       "WHERE eglise_locale = ? ORDER BY ID_programme"),
        {*church}, "[", "]", [](QByteArray& out, const SqlRow& row) {
            out.append(R"({"ID_programme":)");
            out.append(QByteArray::number(row.value(0).toLongLong()));
            // The texts are taken by position from column 1 on, so these names must keep the order
            // of the SELECT: 1 is jour, 4 is eglise_locale.
            appendTextColumns(out, row, 1, {"jour", "libelle", "heure", "eglise_locale"});
            out.append('}');
            return true;
        });
    exchange.replyList(body);
}

void supprimeProgrameCulte(Exchange& exchange)
{
    const std::optional<QString> idText = exchange.request.queryValue(QStringLiteral("id"));
    bool ok = false;
    // ok stays false when id is absent, and toLongLong leaves it false for text such as "12a" or a
    // number beyond 64 bits, so one test covers all these cases.
    const qint64 id = idText ? idText->toLongLong(&ok) : 0;
    if (!ok) {
        exchange.fail(400, QStringLiteral("Identifiant de programme invalide."));
        return;
    }
    const SqlResult result =
        exchange.server.db.run(QStringLiteral("DELETE FROM programmes_culte WHERE ID_programme = ?"), {id});
    if (!result.ok) {
        exchange.fail(500, kInternalError);
        return;
    }
    // A DELETE that matches no row still succeeds, so only the change count tells that the id was
    // unknown.
    if (result.changes == 0) {
        exchange.reply(200, JsonReply::failure(QStringLiteral("Programme introuvable.")));
        return;
    }
    exchange.reply(200,
                   JsonReply()
                       .add(QStringLiteral("success"), true)
                       .add(QStringLiteral("message"), QStringLiteral("Programme supprimé avec succès.")));
}

void enregistrerProgramme(Exchange& exchange)
{
    // The order matters: values is filled in this order and bound by position in the INSERT, where
    // the form's nom_eglise lands in eglise_locale.
    const QStringList names{QStringLiteral("jour"), QStringLiteral("libelle"), QStringLiteral("heure"),
                            QStringLiteral("nom_eglise")};
    if (!exchange.requireFormBody() || !exchange.requireFields(names))
        return;
    QVariantList values;
    for (const QString& name : names) {
        const QString value = exchange.request.field(name);
        // Refused values are answered as a refused save, which the form shows as such.
        if (isBlank(value)) {
            exchange.reply(200,
                           JsonReply::failure(QStringLiteral("Le champ « %1 » est obligatoire.").arg(name)));
            return;
        }
        values.append(value);
    }
    if (!namesWeekday(exchange.request.field(QStringLiteral("jour")))) {
        exchange.reply(200, JsonReply::failure(QStringLiteral(
                                "Le jour doit nommer un jour de la semaine (par exemple « Dimanche »).")));
        return;
    }
    if (!isHoursText(exchange.request.field(QStringLiteral("heure")))) {
        exchange.reply(200, JsonReply::failure(QStringLiteral(
                                "L'heure doit s'écrire comme « 09h00 » ou « 09h00 - 11h00 ».")));
        return;
    }
    const SqlResult result = exchange.server.db.run(
        QStringLiteral(
            "INSERT INTO programmes_culte (jour, libelle, heure, eglise_locale) VALUES (?, ?, ?, ?)"),
        values);
    exchange.replyInserted(result, QStringLiteral("Programme enregistré avec succès."));
}

} // namespace

// The day is typed freely, but names a day of the week: "Dimanche", "Mardi et jeudi",
// "Dimanche 4 janvier", "Tous les dimanches". It is one line of plain text, shown as it is stored: a
// control or format character (a NUL, a line break, a direction override) or markup around the
// weekday is refused.
bool namesWeekday(const QString& jour)
{
    if (!isPlainLine(jour) || jour.contains(QLatin1Char('<')) || jour.contains(QLatin1Char('>')))
        return false;
    // With Unicode properties, \b treats accented letters as letters, so "mardié" does not pass
    // for "mardi". The optional s admits "dimanches", while "lundiste" fails.
    static const QRegularExpression weekday(
        QStringLiteral("\\b(lundi|mardi|mercredi|jeudi|vendredi|samedi|dimanche)s?\\b"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return weekday.match(jour).hasMatch();
}

// The hours are typed freely too, as a time or a span of two: "18h", "09h00 - 11h00", "9h30 à 11h",
// "18:30-20:00" (hours 0 to 23, minutes 00 to 59: midnight is 00h00), on one line of plain text as
// the day.
bool isHoursText(const QString& text)
{
    // "24h00" fails because after the 2 comes a 4 where h or a colon must stand. Minutes may be
    // left out after h but not after a colon: "18h" passes, "18:" and "18:5" do not.
    static const QString time = QStringLiteral("(?:[01]?\\d|2[0-3])(?: ?[hH] ?(?:[0-5]\\d)?|:[0-5]\\d)");
    // arg puts the time pattern in place of both %1 marks. The two times are not compared, so a
    // span over midnight such as "21h00 - 05h00" passes.
    static const QRegularExpression shape(
        QStringLiteral("^\\s*(?:de\\s+)?%1(?:\\s*(?:-|–|—|à|a)\\s*%1)?\\s*$").arg(time),
        QRegularExpression::CaseInsensitiveOption);
    return isPlainLine(text) && shape.match(text).hasMatch();
}

void registerProgrammeRoutes(Server::Impl& server)
{
    server.createTables(kProgrammesSchema);
    server.router.get(QStringLiteral("afficheProgrammeCulte.php"), afficheProgrammeCulte);
    server.router.add(QStringLiteral("DELETE"), QStringLiteral("supprimeProgrameCulte.php"),
                      supprimeProgrameCulte);
    server.router.post(QStringLiteral("enregistrer.php"), enregistrerProgramme);
}

bool seedDemoProgrammes(Server::Impl& server)
{
    const SqlResult existing = server.db.run(QStringLiteral("SELECT COUNT(*) AS n FROM programmes_culte"));
    if (!existing.ok)
        return false;
    // Any row, demo or not, stops the seeding, so a table in use is left alone. COUNT(*) yields
    // one row even for an empty table, hence first() without a null test.
    if (existing.first()->value(QStringLiteral("n")).toLongLong() > 0)
        return true;
    struct DemoProgramme {
        const char* jour;
        const char* libelle;
        const char* heure;
    };
    // The weekly services and the monthly ones of the next two months.
    static const DemoProgramme kProgrammes[] = {
        {"Dimanche", "Culte d'adoration", "09h00 - 11h30"},
        {"Dimanche", "École du dimanche", "07h30 - 08h45"},
        {"Mardi", "Étude biblique", "18h30 - 20h00"},
        {"Mercredi", "Réunion de prière", "18h00 - 19h30"},
        {"Vendredi", "Répétition de la chorale", "17h30 - 19h00"},
        {"Samedi", "Rencontre de la jeunesse", "15h00 - 17h00"},
        {"Dimanche 4 janvier", "Sainte Cène", "09h00 - 12h00"},
        {"Vendredi 9 janvier", "Veillée de prière", "21h00 - 05h00"},
        {"Dimanche 1er février", "Sainte Cène", "09h00 - 12h00"},
        {"Vendredi 13 février", "Veillée de prière", "21h00 - 05h00"},
    };
    // The same text as kSignupChurch in signup.cpp. The list compares names exactly, so if the two
    // differed, a list asked for under that name would lack these rows.
    const QString church = QStringLiteral("Église Locale de Bethel");
    // One transaction for the whole set: if some rows stayed after a failure, the count above
    // would no longer be zero and the next seeding would skip the rest.
    return server.db.transaction([&] {
        for (const DemoProgramme& programme : kProgrammes) {
            const SqlResult inserted = server.db.run(
                QStringLiteral(
                    "INSERT INTO programmes_culte (jour, libelle, heure, eglise_locale) VALUES (?, ?, ?, ?)"),
                {QString::fromUtf8(programme.jour), QString::fromUtf8(programme.libelle),
                 QString::fromUtf8(programme.heure), church});
            if (!inserted.ok)
                return false;
        }
        return true;
    });
}

} // namespace standin
