/*
 * Lists, saves and deletes the meetings of two organisations, and can fill their tables with demo
 * rows. The same handlers serve both: a MeetingFlavour passed to each one supplies the table, id
 * column, attachment folder and endpoint names. A meeting lives in two places, a database row and
 * an optional PDF in the media folder, and the row keeps only the file's name. Saving and deleting
 * are therefore ordered so that a failure leaves the two in step where it can. Routes have to be
 * registered before demo data is seeded, since registering is also what asks for the tables.
 */
#include "JsonRows.h"
#include "ServerImpl.h"

#include <QDate>
#include <QRegularExpression>

#include <algorithm>
#include <iterator>
#include <span>

namespace standin {

namespace {

// One organisation's meetings: its table, the key of its ids, the folder its attachments are served
// from below /taviro/ (a row names the file inside that folder), its endpoints and its demo church.
struct MeetingFlavour {
    QString table;
    QString idColumn;
    // Relative to the media root and without a trailing slash; the code adds the "/" when it joins
    // a file name.
    QString folder;
    QString list;
    QString remove;
    QString save;
};

const MeetingFlavour kLocalMeetings{QStringLiteral("reunion"),
                                    QStringLiteral("ID_REUNION"),
                                    QStringLiteral("reunion"),
                                    QStringLiteral("listeReunions.php"),
                                    QStringLiteral("supprimerReunion.php"),
                                    QStringLiteral("enregistrer_reunion.php")};
const MeetingFlavour kYouthMeetings{QStringLiteral("reunion_yulmaro"),
                                    QStringLiteral("ID_REUNION_YULMARO"),
                                    QStringLiteral("YULMARO/reunion_YULMARO"),
                                    QStringLiteral("YULMARO/listeReunionsYULMARO.php"),
                                    QStringLiteral("YULMARO/supprimerReunionYULMARO.php"),
                                    QStringLiteral("YULMARO/enregistrer_reunionYULMARO.php")};

// The names are spliced in because SQL cannot bind an identifier; they come from the two constants
// above, not from a request. Only fichier_joint may be NULL, which means a meeting without an
// attachment. The index covers the list query, which filters on the church and sorts by date.
QString meetingSchema(const MeetingFlavour& flavour)
{
    return QStringLiteral(R"(
CREATE TABLE IF NOT EXISTS %1 (
    %2 INTEGER PRIMARY KEY,
    date_reunion TEXT NOT NULL,
    heure_debut TEXT NOT NULL,
    heure_fin TEXT NOT NULL,
    ordre_du_jour TEXT NOT NULL,
    nombre_participant INTEGER NOT NULL,
    fichier_joint TEXT,
    eglise_locale TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS %1_eglise ON %1 (eglise_locale, date_reunion);
)")
        .arg(flavour.table, flavour.idColumn);
}

// The seven placeholders are bound by position, so both callers, the save handler and the demo
// seeding, must pass their values in exactly this column order. The id is left out, and SQLite
// assigns it.
QString insertMeetingSql(const MeetingFlavour& flavour)
{
    return QStringLiteral("INSERT INTO %1 (date_reunion, heure_debut, heure_fin, ordre_du_jour, "
                          "nombre_participant, fichier_joint, eglise_locale) VALUES (?, ?, ?, ?, ?, ?, ?)")
        .arg(flavour.table);
}

// 10,485,760 bytes; a file of exactly this size is still accepted.
constexpr qsizetype kMaxMeetingPdfBytes = 10 * 1024 * 1024;

// Reads a number only in its plain decimal form, and gives nothing for empty, signed or
// overflowing text. Zero is let through, so a caller that needs a real id has to exclude it.
std::optional<qint64> meetingPositiveInteger(const QString& text)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    // Writing the value back must give the same text: "7" passes, while "007" and "+7" parse as 7
    // but are refused.
    if (!ok || value < 0 || text != QString::number(value))
        return std::nullopt;
    return value;
}

// Answers with a JSON array of one church's meetings, latest date first. A missing nom_eglise is
// an error, whereas a church without meetings simply matches no row.
void listeReunions(const MeetingFlavour& flavour, Exchange& exchange)
{
    const std::optional<QString> church = exchange.request.queryValue(QStringLiteral("nom_eglise"));
    if (!church) {
        exchange.fail(400, QStringLiteral("Paramètre manquant : nom_eglise."));
        return;
    }
    // Dates are stored as yyyy-MM-dd, so sorting them as text is sorting them by day; the id
    // settles ties within a day. The row callback reads columns by index, so the SELECT order and
    // the indexes 0 to 7 must change together. The id key is built once in the capture rather than
    // for each row.
    const std::optional<QByteArray> body = jsonRows(
        exchange.server.db,
        QStringLiteral("SELECT %1, date_reunion, heure_debut, heure_fin, ordre_du_jour, nombre_participant, "
                       "fichier_joint, eglise_locale FROM %2 WHERE eglise_locale = ? "
                       "ORDER BY date_reunion DESC, %1 DESC")
            .arg(flavour.idColumn, flavour.table),
        {*church}, "[", "]",
        [idKey = "{\"" + flavour.idColumn.toLatin1() + "\":"](QByteArray& out, const SqlRow& row) {
            out.append(idKey);
            out.append(QByteArray::number(row.integer(0)));
            appendTextColumns(out, row, 1, {"date_reunion", "heure_debut", "heure_fin", "ordre_du_jour"});
            out.append(R"(,"nombre_participant":)");
            out.append(QByteArray::number(row.integer(5)));
            out.append(R"(,"fichier_joint":)");
            // NULL becomes a JSON null rather than an empty string, so a client can tell that
            // there is no attachment.
            if (row.type(6) == SqlRow::Type::Null)
                out.append("null", 4);
            else
                appendTextValue(out, row, 6);
            appendTextColumns(out, row, 7, {"eglise_locale"});
            out.append('}');
            return true;
        });
    exchange.replyList(body);
}

// Puts the folder back in front of the stored name, because removeMedia expects a path relative to
// the media root. A NULL or empty name means there was no attachment, and nothing is done.
void dropMeetingFile(const MeetingFlavour& flavour, Server::Impl& server, const QVariant& fichier)
{
    if (!fichier.isNull() && !fichier.toString().isEmpty())
        removeMedia(server, flavour.folder + QLatin1Char('/') + fichier.toString());
}

// Deletes one meeting, then its attachment. An unknown id is answered with status 200 and a
// failure message, while a malformed one gets a 400.
void supprimerReunion(const MeetingFlavour& flavour, Exchange& exchange)
{
    // A missing id becomes an empty string, which does not parse, so it ends in the same refusal
    // as a malformed one.
    const std::optional<qint64> id =
        meetingPositiveInteger(exchange.request.queryValue(QStringLiteral("id")).value_or(QString()));
    if (!id || *id == 0) {
        exchange.fail(400, QStringLiteral("Identifiant de réunion invalide."));
        return;
    }
    Database& db = exchange.server.db;
    QVariant fichier;
    SqlResult removed;
    // The file name has to be read before the DELETE, since the row is the only record of it. Both
    // statements share a transaction so that the name belongs to the row removed.
    const bool done = db.transaction([&] {
        const SqlResult found = db.run(
            QStringLiteral("SELECT fichier_joint FROM %1 WHERE %2 = ?").arg(flavour.table, flavour.idColumn),
            {*id});
        if (!found.ok)
            return false;
        if (found.first())
            fichier = found.first()->value(QStringLiteral("fichier_joint"));
        removed =
            db.run(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(flavour.table, flavour.idColumn), {*id});
        return removed.ok;
    });
    if (!done) {
        exchange.fail(500, kInternalError);
        return;
    }
    // No row found is not an error inside the transaction; it shows up here as a DELETE that
    // changed nothing.
    if (removed.changes == 0) {
        exchange.reply(200, JsonReply::failure(QStringLiteral("Réunion introuvable.")));
        return;
    }
    // The file goes only once the row's deletion has succeeded. The other way round, a failed
    // deletion would leave a meeting pointing at a missing file.
    dropMeetingFile(flavour, exchange.server, fichier);
    exchange.reply(200,
                   JsonReply()
                       .add(QStringLiteral("success"), true)
                       .add(QStringLiteral("message"), QStringLiteral("Réunion supprimée avec succès.")));
}

// The attachment part, checked: a PDF by its first bytes, within the size limit. None sent leaves
// `path` empty. A refusal is answered here and false returned.
bool takeMeetingPdf(const MeetingFlavour& flavour, Exchange& exchange, QString* path, QByteArray* content)
{
    for (const RecordedPart& part : exchange.request.parts) {
        // A part with neither file name nor content is what a form sends when no file was chosen,
        // so it counts as no attachment. A named but empty file is not skipped, and fails the PDF
        // check below.
        if (part.name != QLatin1String("fichier_joint") ||
            (part.fileName.isEmpty() && part.content.isEmpty()))
            continue;
        // Tested before the PDF check, which searches the whole content.
        if (part.content.size() > kMaxMeetingPdfBytes) {
            exchange.reply(
                200, JsonReply::failure(QStringLiteral("Le fichier est trop volumineux (10 Mo au plus).")));
            return false;
        }
        if (!isPdfDocument(part.content)) {
            exchange.reply(200,
                           JsonReply::failure(QStringLiteral("Le fichier joint doit être un document PDF.")));
            return false;
        }
        // Only picks a random name; nothing reaches the disk until the caller writes it.
        const std::optional<QString> fresh = freshMediaPath(flavour.folder, part.content);
        if (!fresh) {
            exchange.fail(500, QStringLiteral("Le fichier n'a pas pu être enregistré."));
            return false;
        }
        *path = *fresh;
        *content = part.content;
        // The first attachment that passes is taken, and later parts are not looked at.
        return true;
    }
    return true;
}

// Checks every field and the attachment before touching the database, then stores the row and the
// file together. Refused values are answered with status 200 and a failure message; a failure to
// store gives a 500.
void enregistrerReunion(const MeetingFlavour& flavour, Exchange& exchange)
{
    const QStringList names{QStringLiteral("date_reunion"),       QStringLiteral("heure_debut"),
                            QStringLiteral("heure_fin"),          QStringLiteral("ordre_du_jour"),
                            QStringLiteral("nombre_participant"), QStringLiteral("eglise_locale")};
    if (!exchange.requireMultipart() || !exchange.requireFields(names))
        return;
    const RecordedRequest& r = exchange.request;
    // Blanks alone fill no field: an agenda or a church of spaces is as missing as an empty one.
    for (const QString& name : names) {
        if (isBlank(r.field(name))) {
            exchange.reply(
                200, JsonReply::failure(QStringLiteral("Veuillez remplir tous les champs obligatoires.")));
            return;
        }
    }
    static const QRegularExpression dayPattern(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    const QString day = r.field(QStringLiteral("date_reunion"));
    // The pattern fixes the width, which the text sort of the list relies on; QDate then rejects
    // days that do not exist, such as 2023-02-30.
    if (!dayPattern.match(day).hasMatch() ||
        !QDate::fromString(day, QStringLiteral("yyyy-MM-dd")).isValid()) {
        exchange.reply(200,
                       JsonReply::failure(QStringLiteral("La date de la réunion doit s'écrire AAAA-MM-JJ.")));
        return;
    }
    // The time fields write "HH:mm".
    if (!isTimeOfDay(r.field(QStringLiteral("heure_debut")), false) ||
        !isTimeOfDay(r.field(QStringLiteral("heure_fin")), false)) {
        exchange.reply(
            200, JsonReply::failure(QStringLiteral("Les heures de la réunion doivent s'écrire HH:MM.")));
        return;
    }
    const std::optional<qint64> participants = headCount(r.field(QStringLiteral("nombre_participant")));
    if (!participants) {
        exchange.reply(
            200, JsonReply::failure(QStringLiteral("Le nombre de participants doit être un nombre entier.")));
        return;
    }
    QString path;
    QByteArray content;
    if (!takeMeetingPdf(flavour, exchange, &path, &content))
        return;
    // Keeps what follows the last "/": "YULMARO/reunion_YULMARO/ab.pdf" is stored as "ab.pdf".
    // Without an attachment it stays empty and is bound as NULL below.
    const QString fichier = path.isEmpty() ? QString() : path.section(QLatin1Char('/'), -1);
    // Kept apart from the transaction's result, because the transaction can still fail after the
    // file has been written.
    bool written = false;
    const bool stored = exchange.server.db.transaction([&] {
        const bool inserted =
            exchange.server.db
                .run(insertMeetingSql(flavour),
                     {day, r.field(QStringLiteral("heure_debut")), r.field(QStringLiteral("heure_fin")),
                      r.field(QStringLiteral("ordre_du_jour")), *participants,
                      fichier.isEmpty() ? QVariant() : QVariant(fichier),
                      r.field(QStringLiteral("eglise_locale"))})
                .ok;
        // The row goes first, so a refused insert leaves no file behind. Writing the file inside
        // the transaction lets a failed write fail the whole save.
        if (!inserted || path.isEmpty())
            return inserted;
        written = writeMedia(exchange.server, path, content);
        return written;
    });
    if (!stored) {
        // Only a completely written file needs removing here; writeMedia deletes its own partial
        // one.
        if (written)
            removeMedia(exchange.server, path);
        exchange.fail(500, kInternalError);
        return;
    }
    exchange.reply(200,
                   JsonReply()
                       .add(QStringLiteral("success"), true)
                       .add(QStringLiteral("message"), QStringLiteral("Réunion enregistrée avec succès.")));
}

struct DemoMeeting {
    // Negative for past meetings, positive for coming ones, so the demo list stays around the
    // current date whenever it is seeded.
    int daysFromToday;
    const char* debut;
    const char* fin;
    const char* ordre;
    int participants;
    // Whether a PDF of minutes is generated and attached; in the tables below only past meetings
    // have one.
    bool minutes;
};

const DemoMeeting kLocalDemoMeetings[] = {
    {-75, "18:00", "20:00", "Bilan du trimestre et préparation de la convention", 14, true},
    {-60, "09:30", "11:00", "Organisation du culte de baptême", 9, false},
    {-41, "17:30", "19:30", "Budget des travaux du temple", 12, true},
    {-27, "18:00", "19:00", "Accueil des nouveaux fidèles", 7, false},
    {-13, "16:00", "18:30",
     "Préparation de la fête de Noël : chorale, décoration, repas partagé et invitations", 18, true},
    {-3, "18:00", "20:00", "Point sur les cellules de quartier", 11, false},
    {6, "10:00", "12:00", "Programme des cultes du mois prochain", 10, false},
    {15, "18:30", "20:30", "Visite pastorale et calendrier des jeunes", 8, false},
};

const DemoMeeting kYouthDemoMeetings[] = {
    {-52, "15:00", "17:00", "Bilan du camp de jeunesse et comptes de la sortie", 23, true},
    {-34, "16:00", "18:00", "Répétition de la chorale des jeunes", 17, false},
    {-19, "15:30", "17:30", "Préparation de la soirée de louange : musique, accueil et collation", 21, true},
    {-6, "16:00", "17:30", "Accueil des nouveaux jeunes et parrainage", 12, false},
    {9, "15:00", "17:00", "Programme des activités des vacances", 19, false},
};

// Fills one flavour's table, unless it already holds a row: a restart with the demo option then
// adds no duplicates and still returns true. False means a query or a file failed.
bool seedMeetings(Server::Impl& server, const MeetingFlavour& flavour, const DemoMeeting* demo,
                  qsizetype count)
{
    const SqlResult existing =
        server.db.run(QStringLiteral("SELECT COUNT(*) AS n FROM %1").arg(flavour.table));
    if (!existing.ok)
        return false;
    if (existing.first() && existing.first()->value(QStringLiteral("n")).toLongLong() > 0)
        return true;
    const QString church = QStringLiteral("Église Locale de Bethel");
    const QDate today = QDate::currentDate();
    return server.db.transaction([&] {
        for (const DemoMeeting& meeting : std::span(demo, count)) {
            const QString ordre = QString::fromUtf8(meeting.ordre);
            QString path;
            QByteArray content;
            if (meeting.minutes) {
                content = meetingMinutesPdf(
                    QStringLiteral("Reunion du ") +
                    today.addDays(meeting.daysFromToday).toString(QStringLiteral("dd/MM/yyyy")));
                // The name is chosen before the insert because the row must contain it; the file
                // itself is written after.
                path = freshMediaPath(flavour.folder, content).value_or(QString());
                if (path.isEmpty())
                    return false;
            }
            const SqlResult inserted = server.db.run(
                insertMeetingSql(flavour),
                {today.addDays(meeting.daysFromToday).toString(QStringLiteral("yyyy-MM-dd")),
                 QString::fromLatin1(meeting.debut), QString::fromLatin1(meeting.fin), ordre,
                 meeting.participants,
                 path.isEmpty() ? QVariant() : QVariant(path.section(QLatin1Char('/'), -1)), church});
            if (!inserted.ok || (!path.isEmpty() && !writeMedia(server, path, content)))
                return false;
        }
        return true;
    });
}

// The handlers keep a reference to the flavour and run long after this function returns, so it
// must outlive the server's routes. The two namespace constants do; a temporary would not.
void routeMeetings(Server::Impl& server, const MeetingFlavour& flavour)
{
    server.createTables(meetingSchema(flavour));
    server.router.get(flavour.list, [&flavour](Exchange& exchange) { listeReunions(flavour, exchange); });
    server.router.get(flavour.remove,
                      [&flavour](Exchange& exchange) { supprimerReunion(flavour, exchange); });
    server.router.post(flavour.save,
                       [&flavour](Exchange& exchange) { enregistrerReunion(flavour, exchange); });
}

} // namespace

// Builds the file as bytes, noting where each object starts, because a PDF's cross-reference table
// lists byte positions. Any change to the text is followed automatically, since lengths and
// offsets are computed.
QByteArray meetingMinutesPdf(const QString& title)
{
    // One page of text, with the cross-reference table a reader expects, written by hand: the
    // stand-in needs no PDF library for its demo minutes.
    QByteArray text = title.toLatin1();
    // Parentheses delimit a PDF string, so those in the title are escaped: "a(b)" becomes
    // "a\(b\)". The backslash must come first, or the ones added for the parentheses would be
    // doubled.
    text.replace('\\', "\\\\").replace('(', "\\(").replace(')', "\\)");
    const QByteArray stream =
        "BT /F1 18 Tf 72 760 Td (Proces-verbal) Tj 0 -30 Td /F1 12 Tf (" + text + ") Tj ET";
    // An object's number is its place in this list plus one, and references such as "4 0 R" rely
    // on it: reordering or inserting an entry means renumbering them. Length counts the stream's
    // bytes alone, without the line breaks around it.
    const QList<QByteArray> objects{
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R "
        "/Resources << /Font << /F1 5 0 R >> >> >>",
        "<< /Length " + QByteArray::number(stream.size()) + " >>\nstream\n" + stream + "\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    };
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        // Taken before the object is appended, so it points at its first digit. The header is 9
        // bytes long, so object 1 is at offset 9.
        offsets.append(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects.at(i) + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // The table counts one entry more than the objects, here 6 for 5, because entry 0 is the
    // reserved free one.
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    // Each entry must be exactly 20 bytes, hence the padding to ten digits and the space before
    // the line break: offset 9 gives "0000000009 00000 n ".
    for (qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    // startxref gives the position of the word "xref", from which a reader finds the table and
    // then the objects.
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

void registerMeetingRoutes(Server::Impl& server)
{
    routeMeetings(server, kLocalMeetings);
    routeMeetings(server, kYouthMeetings);
}

// Stops at the first failure: if the local meetings cannot be seeded, the youth ones are not
// tried. Each table is checked for existing rows separately, so one can be filled while the other
// is left alone.
bool seedDemoMeetings(Server::Impl& server)
{
    return seedMeetings(server, kLocalMeetings, kLocalDemoMeetings, std::size(kLocalDemoMeetings)) &&
           seedMeetings(server, kYouthMeetings, kYouthDemoMeetings, std::size(kYouthDemoMeetings));
}

} // namespace standin
