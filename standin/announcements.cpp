/*
 * Lists, deletes and publishes announcements with their images, for two organisations served by
 * the same handlers. Each handler receives a flavour naming its tables, image folder and routes,
 * which keeps the two sets of data apart. Publishing checks all fields and images in memory first,
 * then storeAnnouncement() writes rows and files as one unit. Deleting works the other way round:
 * the rows go in a transaction, and the files follow once it has succeeded. The tables hold image
 * paths relative to /taviro/, and listing turns them into addresses. The demo data is stored
 * through storeAnnouncement() as well, and needs the tables made when the routes are registered.
 */
#include "ServerImpl.h"

#include <QBuffer>
#include <QDate>
#include <QDateTime>
#include <QImage>
#include <QJsonArray>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>
#include <span>

namespace standin {

namespace {

// One organisation's announcements: its tables, the folder its images are stored in below /taviro/,
// and its endpoints.
struct AnnouncementFlavour {
    // The table names are put into the SQL text with arg(), since a table name cannot be a bound
    // parameter. They must therefore stay constants of the program and never come from a request;
    // request values are bound with "?".
    QString table;
    QString imageTable;
    QString folder;
    QString list;
    QString remove;
    QString publish;
};

const AnnouncementFlavour kLocalAnnouncements{QStringLiteral("publication"),
                                              QStringLiteral("publication_image"),
                                              QStringLiteral("annonce"),
                                              QStringLiteral("listePublication.php"),
                                              QStringLiteral("supprimerPublication.php"),
                                              QStringLiteral("publicationAnnonce.php")};
const AnnouncementFlavour kYouthAnnouncements{QStringLiteral("publication_yulmaro"),
                                              QStringLiteral("publication_image_yulmaro"),
                                              QStringLiteral("YULMARO/annonce_YULMARO"),
                                              QStringLiteral("YULMARO/listePublicationYULMARO.php"),
                                              QStringLiteral("YULMARO/supprimerPublicationYULMARO.php"),
                                              QStringLiteral("YULMARO/publicationAnnonceYULMARO.php")};

QString announcementSchema(const AnnouncementFlavour& flavour)
{
    // The first index serves the list query, which filters by church and sorts by date. The date
    // is text written as "yyyy-MM-dd HH:mm:ss", so that sorting it as text sorts it by time.
    return QStringLiteral(R"(
CREATE TABLE IF NOT EXISTS %1 (
    id_publication INTEGER PRIMARY KEY,
    titre TEXT NOT NULL,
    description TEXT NOT NULL,
    datePublication TEXT NOT NULL,
    eglise_locale TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS %1_eglise ON %1 (eglise_locale, datePublication);
CREATE TABLE IF NOT EXISTS %2 (
    id_image INTEGER PRIMARY KEY,
    id_publication INTEGER NOT NULL REFERENCES %1 (id_publication) ON DELETE CASCADE,
    position INTEGER NOT NULL,
    path TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS %2_publication ON %2 (id_publication, position);
)")
        .arg(flavour.table, flavour.imageTable);
}

constexpr int kMaxAnnouncementImages = 5;
// The limit holds for each image, not for the request: exactly 5242880 bytes still pass, one more
// is refused.
constexpr qsizetype kMaxAnnouncementImageBytes = 5 * 1024 * 1024;

// The replies name every image by its full address, as the backend does: on the host the client
// reached, below /taviro/. Without a usable Host header, the path alone (the client resolves it).
QString announcementImageAddress(const RecordedRequest& request, const QString& path)
{
    static const QRegularExpression hostPattern(
        QStringLiteral("^[A-Za-z0-9.\\-]+(:\\d{1,5})?$|^\\[[0-9A-Fa-f:]+\\](:\\d{1,5})?$"));
    const QString host = request.header(QStringLiteral("Host"));
    if (!hostPattern.match(host).hasMatch())
        return path;
    return QStringLiteral("http://") + host + QStringLiteral("/taviro/") + path;
}

JsonReply announcementFailure(const QString& message)
{
    // The publish route tells its outcome by the text under "status", unlike the delete route,
    // whose confirmation carries a boolean "success". A client reads the two differently, so the
    // keys must not be unified.
    return JsonReply()
        .add(QStringLiteral("status"), QStringLiteral("error"))
        .add(QStringLiteral("message"), message);
}

void listePublication(const AnnouncementFlavour& flavour, Exchange& exchange)
{
    // Only an absent parameter is refused here. An empty one goes on to the query and is compared
    // like any other church name.
    const std::optional<QString> church = exchange.request.queryValue(QStringLiteral("nom_eglise"));
    if (!church) {
        exchange.fail(400, QStringLiteral("Paramètre manquant : nom_eglise."));
        return;
    }
    const std::optional<QString> day = exchange.request.queryValue(QStringLiteral("date"));
    // The day is compared as text below, so it must have the exact form of the stored dates. An
    // impossible day such as "2024-02-30" gets a 400 instead of an empty list, and so does an
    // empty "date=".
    if (day && !QDate::fromString(*day, QStringLiteral("yyyy-MM-dd")).isValid()) {
        exchange.fail(400, QStringLiteral("La date doit s'écrire AAAA-MM-JJ."));
        return;
    }
    Database& db = exchange.server.db;
    // The first ten characters of "2024-05-03 10:30:00" are its day, "2024-05-03". The identifier
    // settles the order of announcements published within the same second.
    const SqlResult rows =
        day ? db.run(QStringLiteral("SELECT id_publication, titre, description, datePublication FROM %1 "
                                    "WHERE eglise_locale = ? AND substr(datePublication, 1, 10) = ? "
                                    "ORDER BY datePublication, id_publication")
                         .arg(flavour.table),
                     {*church, *day})
            : db.run(QStringLiteral("SELECT id_publication, titre, description, datePublication FROM %1 "
                                    "WHERE eglise_locale = ? ORDER BY datePublication, id_publication")
                         .arg(flavour.table),
                     {*church});
    if (!rows.ok) {
        exchange.fail(500, kInternalError);
        return;
    }
    // The array is put together in memory and sent only when complete, so that a failing image
    // query halfway can still be answered with a 500.
    QByteArray body = "[";
    for (const QVariantMap& row : rows.rows) {
        const qint64 id = row.value(QStringLiteral("id_publication")).toLongLong();
        const SqlResult images =
            db.run(QStringLiteral("SELECT path FROM %1 WHERE id_publication = ? ORDER BY position")
                       .arg(flavour.imageTable),
                   {id});
        if (!images.ok) {
            exchange.fail(500, kInternalError);
            return;
        }
        QJsonArray addresses;
        for (const QVariantMap& image : images.rows)
            addresses.append(
                announcementImageAddress(exchange.request, image.value(QStringLiteral("path")).toString()));
        JsonReply object;
        object.add(QStringLiteral("id_publication"), id)
            .add(QStringLiteral("titre"), row.value(QStringLiteral("titre")).toString())
            .add(QStringLiteral("description"), row.value(QStringLiteral("description")).toString())
            .add(QStringLiteral("datePublication"), row.value(QStringLiteral("datePublication")).toString())
            .add(QStringLiteral("images"), addresses);
        // A size above 1 means that an object already follows the opening bracket, so the comma
        // goes between objects only; no announcement at all gives "[]".
        if (body.size() > 1)
            body.append(',');
        body.append(object.toJson());
    }
    body.append(']');
    exchange.replyBytes(200, body, "application/json; charset=utf-8");
}

void supprimerPublication(const AnnouncementFlavour& flavour, Exchange& exchange)
{
    bool ok = false;
    const QString text = exchange.request.queryValue(QStringLiteral("id")).value_or(QString());
    const qint64 id = text.toLongLong(&ok);
    // Writing the number back and comparing accepts one spelling per identifier: "7" passes, while
    // "007" and "+7" parse as 7 but differ from it. A missing parameter becomes empty text, which
    // does not parse.
    if (!ok || id <= 0 || text != QString::number(id)) {
        exchange.fail(400, QStringLiteral("Identifiant de publication invalide."));
        return;
    }
    Database& db = exchange.server.db;
    QStringList paths;
    SqlResult removed;
    const bool done = db.transaction([&] {
        // The paths must be read before the rows are deleted, as nothing else tells which files
        // belong to the announcement.
        const SqlResult images = db.run(
            QStringLiteral("SELECT path FROM %1 WHERE id_publication = ?").arg(flavour.imageTable), {id});
        if (!images.ok)
            return false;
        for (const QVariantMap& image : images.rows)
            paths.append(image.value(QStringLiteral("path")).toString());
        // The image rows go first, so that none refers to a deleted announcement at any step, and
        // their removal does not depend on the cascade being enforced.
        if (!db.run(QStringLiteral("DELETE FROM %1 WHERE id_publication = ?").arg(flavour.imageTable), {id})
                 .ok)
            return false;
        removed = db.run(QStringLiteral("DELETE FROM %1 WHERE id_publication = ?").arg(flavour.table), {id});
        return removed.ok;
    });
    if (!done) {
        exchange.fail(500, kInternalError);
        return;
    }
    // Deleting an unknown identifier is no database error: the transaction succeeds with no row
    // changed, and the client gets a 200 with a failure message.
    if (removed.changes == 0) {
        exchange.reply(200, JsonReply::failure(QStringLiteral("Publication introuvable.")));
        return;
    }
    // The files go only after the transaction has succeeded. Removed earlier, they would be
    // missing for rows that a rollback brings back.
    for (const QString& path : std::as_const(paths))
        removeMedia(exchange.server, path);
    exchange.reply(200,
                   JsonReply()
                       .add(QStringLiteral("success"), true)
                       .add(QStringLiteral("message"), QStringLiteral("Publication supprimée avec succès.")));
}

struct AnnouncementImage {
    // Relative to /taviro/, as stored in the image table; the content stays in memory until
    // storeAnnouncement() writes it.
    QString path;
    QByteArray content;
};

// Stores one announcement and its images; false, with nothing left behind, when it cannot.
bool storeAnnouncement(Server::Impl& server, const AnnouncementFlavour& flavour, const QString& titre,
                       const QString& description, const QString& when, const QString& church,
                       const QList<AnnouncementImage>& images)
{
    // A rollback undoes the rows but not the files, so the paths of the files already written are
    // kept here for the clean-up below.
    QStringList written;
    const bool stored = server.db.transaction([&] {
        const SqlResult inserted = server.db.run(
            QStringLiteral("INSERT INTO %1 (titre, description, datePublication, eglise_locale) "
                           "VALUES (?, ?, ?, ?)")
                .arg(flavour.table),
            {titre, description, when, church});
        if (!inserted.ok)
            return false;
        for (qsizetype i = 0; i < images.size(); ++i) {
            // The index becomes the position that the list query sorts by, so images come back in
            // the order they were uploaded.
            if (!server.db
                     .run(QStringLiteral("INSERT INTO %1 (id_publication, position, path) VALUES (?, ?, ?)")
                              .arg(flavour.imageTable),
                          {inserted.lastInsertId, qint64(i), images.at(i).path})
                     .ok)
                return false;
            // Writing inside the transaction lets a failed write take back the announcement and
            // all its image rows.
            if (!writeMedia(server, images.at(i).path, images.at(i).content))
                return false;
            written.append(images.at(i).path);
        }
        return true;
    });
    // Runs after the transaction has ended, and so covers a failure at any of its steps, including
    // one after the last file was written.
    if (!stored) {
        for (const QString& path : std::as_const(written))
            removeMedia(server, path);
    }
    return stored;
}

void publicationAnnonce(const AnnouncementFlavour& flavour, Exchange& exchange)
{
    // One list serves both checks: requireFields() is asked about these names, then the loop
    // refuses those whose text shows nothing, such as a title of blanks.
    const QStringList names{QStringLiteral("titre"), QStringLiteral("description"),
                            QStringLiteral("eglise_locale")};
    if (!exchange.requireMultipart() || !exchange.requireFields(names))
        return;
    const RecordedRequest& r = exchange.request;
    for (const QString& name : names) {
        if (isBlank(r.field(name))) {
            exchange.reply(200, announcementFailure(QStringLiteral("Veuillez remplir tous les champs.")));
            return;
        }
    }
    QList<AnnouncementImage> images;
    for (const RecordedPart& part : r.parts) {
        // Other parts, among them the text fields, are passed over; only parts named exactly
        // "images[]" count towards the limit.
        if (part.name != QLatin1String("images[]"))
            continue;
        // Tested before appending, so five images pass and a sixth refuses the whole request
        // rather than being dropped.
        if (images.size() == kMaxAnnouncementImages) {
            exchange.reply(200, announcementFailure(QStringLiteral("Cinq images au plus par annonce.")));
            return;
        }
        // The size comes before the decoding below, so that an oversized image is refused without
        // the cost of decoding it.
        if (part.content.size() > kMaxAnnouncementImageBytes) {
            exchange.reply(
                200, announcementFailure(QStringLiteral("Une image est trop volumineuse (5 Mo au plus).")));
            return;
        }
        // The type is found from the bytes alone; the file name and content type given by the
        // client are not consulted. The image must also decode as that type, so a matching
        // beginning is not enough.
        const QString type = detectMediaExtension(part.content);
        if ((type != QLatin1String("png") && type != QLatin1String("jpg") && type != QLatin1String("gif")) ||
            !decodesAsImage(part.content, type)) {
            exchange.reply(200, announcementFailure(
                                    QStringLiteral("Chaque image doit être une image PNG, JPEG ou GIF.")));
            return;
        }
        // Only the path is settled here. The file is written by storeAnnouncement(), once every
        // image has passed, so a refusal of a later image has no earlier file to remove.
        const std::optional<QString> path = freshMediaPath(flavour.folder, part.content);
        if (!path) {
            exchange.fail(500, kInternalError);
            return;
        }
        images.append({*path, part.content});
    }
    if (images.isEmpty()) {
        exchange.reply(200, announcementFailure(QStringLiteral("Veuillez joindre au moins une image.")));
        return;
    }
    // The server's local time, in the one format that the day filter and the sorting of the list
    // rely on.
    const QString when = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!storeAnnouncement(exchange.server, flavour, r.field(QStringLiteral("titre")),
                           r.field(QStringLiteral("description")), when,
                           r.field(QStringLiteral("eglise_locale")), images)) {
        exchange.fail(500, kInternalError);
        return;
    }
    exchange.reply(200, JsonReply()
                            .add(QStringLiteral("status"), QStringLiteral("success"))
                            .add(QStringLiteral("message"), QStringLiteral("Annonce publiée avec succès.")));
}

// A demo picture: a gradient with a numbered disc, as PNG.
QByteArray announcementPicture(int number, quint32 from, quint32 to)
{
    // A new image of this format holds undefined pixels; the gradient fills the whole rectangle,
    // so none of them remain.
    QImage image(640, 420, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient ground(0, 0, image.width(), image.height());
    ground.setColorAt(0, QColor::fromRgb(from));
    ground.setColorAt(1, QColor::fromRgb(to));
    painter.fillRect(image.rect(), ground);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 70));
    painter.drawEllipse(QPointF(image.width() / 2.0, image.height() / 2.0), 120, 120);
    painter.setBrush(QColor(255, 255, 255, 200));
    // Draws `number` dots in a row centred on the disc, 44 pixels apart. With 3 dots the centre is
    // 320 and the first lies at 320 - 2 * 22 = 276, followed by 320 and 364.
    for (int i = 0; i < number; ++i)
        painter.drawEllipse(QPointF(image.width() / 2.0 - (number - 1) * 22 + i * 44, image.height() / 2.0),
                            14, 14);
    // The painter must let go of the image before it is saved.
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

struct DemoAnnouncement {
    // Counted back from the day of seeding, so the demo dates stay recent whenever the server is
    // first filled.
    int daysAgo;
    const char* titre;
    const char* description;
    // How many pictures to draw. Seeding does not pass through the checks of publicationAnnonce(),
    // so keep this within kMaxAnnouncementImages.
    int images;
};

// The image counts cover each number from 1 to 5, and the long text of the second entry sits among
// short ones. The strings are UTF-8 and must be read with fromUtf8().
const DemoAnnouncement kLocalDemoAnnouncements[] = {
    {40, "Culte spécial de Pâques", "Culte de résurrection à 8 h, suivi d'un petit-déjeuner fraternel.", 1},
    {25, "Retraite des jeunes",
     "Trois jours de louange, d'enseignement et de partage au centre de Bingerville. Départ le vendredi "
     "à 16 h "
     "devant le temple, retour le dimanche soir. Prévoir une Bible, un sac de couchage, des vêtements "
     "chauds et "
     "une participation de 15 000 FCFA à remettre au responsable des jeunes avant le 10 du mois.",
     2},
    {12, "Concert de la chorale", "La chorale présente son nouveau répertoire. Entrée libre.", 3},
    {5, "Journée de nettoyage du temple", "Rendez-vous samedi à 7 h avec vos outils. Collation offerte.", 4},
    {1, "Campagne d'évangélisation", "Une semaine de prière et de visites dans les quartiers.", 5},
};

const DemoAnnouncement kYouthDemoAnnouncements[] = {
    {30, "Tournoi de football des jeunes", "Inscriptions par équipe de sept auprès du bureau de jeunesse.",
     2},
    {14, "Soirée de louange",
     "Une soirée de chants, de témoignages et de prière animée par le groupe musical des jeunes, suivie d'un "
     "repas partagé. Chaque groupe apporte un plat et invite au moins un ami qui ne connaît pas encore "
     "l'église. Les répétitions ont lieu le mercredi à 17 h dans la salle annexe.",
     3},
    {3, "Camp de vacances", "Dix jours au bord du lac : enseignements, jeux et veillées.", 5},
};

bool seedAnnouncements(Server::Impl& server, const AnnouncementFlavour& flavour,
                       std::span<const DemoAnnouncement> demo, int firstColour)
{
    const SqlResult existing =
        server.db.run(QStringLiteral("SELECT COUNT(*) AS n FROM %1").arg(flavour.table));
    if (!existing.ok)
        return false;
    // A single row is enough to skip the seeding, whoever published it, so a database kept across
    // runs does not collect the demo data twice.
    if (existing.first() && existing.first()->value(QStringLiteral("n")).toLongLong() > 0)
        return true;
    const quint32 colours[][2] = {{0x1E88E5, 0x8E24AA},
                                  {0x43A047, 0x00897B},
                                  {0xF4511E, 0xFDD835},
                                  {0x3949AB, 0x00ACC1},
                                  {0x6D4C41, 0xE53935}};
    const QString church = QStringLiteral("Église Locale de Bethel");
    // Moves on by one with each announcement, so that neighbours start with different colours.
    int n = firstColour;
    for (const DemoAnnouncement& announcement : demo) {
        QList<AnnouncementImage> images;
        for (int i = 0; i < announcement.images; ++i) {
            // The picture at index i shows i + 1 dots, and the colours wrap around: with n = 3,
            // three pictures take the pairs 3, 4 and 0. The 5 must match the number of colour
            // pairs.
            const QByteArray content =
                announcementPicture(i + 1, colours[(n + i) % 5][0], colours[(n + i) % 5][1]);
            const std::optional<QString> path = freshMediaPath(flavour.folder, content);
            if (!path)
                return false;
            images.append({*path, content});
        }
        // The same format as in publicationAnnonce(), so that demo and published announcements
        // sort and filter together.
        const QString when = QDateTime(QDate::currentDate().addDays(-announcement.daysAgo), QTime(10, 30))
                                 .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!storeAnnouncement(server, flavour, QString::fromUtf8(announcement.titre),
                               QString::fromUtf8(announcement.description), when, church, images))
            return false;
        ++n;
    }
    return true;
}

void routeAnnouncements(Server::Impl& server, const AnnouncementFlavour& flavour)
{
    server.createTables(announcementSchema(flavour));
    // The handlers keep a reference to the flavour, not a copy, so it must live as long as the
    // router. The two constants above do; a temporary passed here would leave the handlers with a
    // dangling reference.
    server.router.get(flavour.list, [&flavour](Exchange& exchange) { listePublication(flavour, exchange); });
    server.router.get(flavour.remove,
                      [&flavour](Exchange& exchange) { supprimerPublication(flavour, exchange); });
    server.router.post(flavour.publish,
                       [&flavour](Exchange& exchange) { publicationAnnonce(flavour, exchange); });
}

} // namespace

void registerAnnouncementRoutes(Server::Impl& server)
{
    // Both calls share the handlers, so every table name and route must differ between the two
    // flavours.
    routeAnnouncements(server, kLocalAnnouncements);
    routeAnnouncements(server, kYouthAnnouncements);
}

bool seedDemoAnnouncements(Server::Impl& server)
{
    // Must run after registerAnnouncementRoutes(), which creates the tables counted and filled
    // here. The youth announcements are not tried when the local ones fail, and start at colour
    // pair 2 instead of 0, so that the two sets look different.
    return seedAnnouncements(server, kLocalAnnouncements, kLocalDemoAnnouncements, 0) &&
           seedAnnouncements(server, kYouthAnnouncements, kYouthDemoAnnouncements, 2);
}

} // namespace standin
