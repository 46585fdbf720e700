#include "JsonRows.h"
#include "ServerImpl.h"
#include "StandinServer.h"

#include <httplib.h>

#include <QBuffer>
#include <QDate>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <array>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

using namespace standin;

namespace {

// The most a sending and a receiving socket of this machine can hold together, as the kernel lets
// them grow (16 MiB where it does not say).
std::size_t socketBuffersBound()
{
    // The kernel file holds three numbers on one line: the least, the default and the largest
    // buffer size. The last one is taken, so a line of 4096, 131072 and 6291456 gives 6291456. A
    // file that cannot be opened, or a last piece that is no number, counts as 8 MiB.
    const auto largest = [](const char* path) -> std::size_t {
        QFile file(QString::fromLatin1(path));
        if (!file.open(QIODevice::ReadOnly))
            return 8 * 1024 * 1024;
        // The numbers are separated by tabs and end with a line break. simplified() turns that
        // into single blanks with nothing at the ends; without it split(' ') would give one piece
        // that toULongLong refuses.
        const QList<QByteArray> values = file.readAll().simplified().split(' ');
        bool ok = false;
        const qulonglong value = values.isEmpty() ? 0 : values.last().toULongLong(&ok);
        return ok ? std::size_t(value) : std::size_t(8 * 1024 * 1024);
    };
    // The two sizes are added because a body on its way can lie partly in the sender's buffer and
    // partly in the receiver's. oversizedBodyGets413_data builds on this sum to choose a body that
    // cannot fit in both together.
    return largest("/proc/sys/net/ipv4/tcp_rmem") + largest("/proc/sys/net/ipv4/tcp_wmem");
}

using Fields = QList<QPair<QString, QString>>;

// One reply in the form the tests compare, whether it came over a socket, through httplib's own
// send or from callRoute. The order of the fields matters: answerOf fills them by position.
struct Answer {
    // Zero means that there was no reply at all: the connection failed, or callRoute found no
    // handler. A comparison with a real status then fails, and overlongFieldsAreRefused tests for
    // it by name.
    int status = 0;
    QByteArray body;
    QByteArray contentType;
    // The body parsed as a JSON object. It is empty when the body is an array or no JSON, so
    // readers of array lists, such as members(), parse the body again themselves.
    QJsonObject json;
    QByteArray contentTypeOptions;
};

Answer answerOf(const httplib::Result& result)
{
    // A failed transfer holds no response, and reading through the result would be reading
    // nothing. The default Answer, with status 0, stands for it.
    if (!result)
        return {};
    // Filled by position: the empty braces stand for the json field, which is set below once the
    // body is there, so that the last header lands in contentTypeOptions and not in json.
    Answer answer{result->status,
                  QByteArray::fromStdString(result->body),
                  QByteArray::fromStdString(result->get_header_value("Content-Type")),
                  {},
                  QByteArray::fromStdString(result->get_header_value("X-Content-Type-Options"))};
    // object() gives an empty object for malformed text and for arrays. Looking a key up in it
    // gives an undefined value, so a comparison with true or false fails instead of crashing.
    answer.json = QJsonDocument::fromJson(answer.body).object();
    return answer;
}

// Both values are percent-encoded, so that a blank, an ampersand, a plus or an accent in a
// password reaches the server as typed. The password "ulmaro2024 " with its trailing blank goes
// out as ulmaro2024%20, which the login test needs to tell it from the right one.
QByteArray form(const QString& login, const QString& password)
{
    return "login=" + QUrl::toPercentEncoding(login) + "&password=" + QUrl::toPercentEncoding(password);
}

// An error reply as the program expects every one: JSON, success false, a message to show.
void verifyJsonFailure(const Answer& answer, int status)
{
    // The macros below return from this helper and not from the test that called it. After a
    // failure the test is marked failed but its next lines still run, so a caller that must not go
    // on has to ask QTest::currentTestFailed(), as textFieldsMustBeUtf8 does.
    QCOMPARE(answer.status, status);
    QCOMPARE(mediaType(answer.contentType), QByteArray("application/json"));
    // The whole body is printed on failure, since a missing key, a string "false" and a body that
    // is no JSON would otherwise look alike. The comparison is with a JSON boolean, so the text
    // "false" does not pass.
    QVERIFY2(answer.json.value(QStringLiteral("success")) == QJsonValue(false), answer.body.constData());
    QVERIFY2(!answer.json.value(QStringLiteral("message")).toString().isEmpty(), answer.body.constData());
}

// The length is given because the text holds NUL bytes, at which a plain C string would end: 8
// bytes of signature, 4 of length, 4 of IHDR and 5 of "-fake" make 21. It has the start of a PNG
// but no picture, so storeMedia takes it while the member form, which decodes its photo, refuses
// it.
const QByteArray kPng("\x89PNG\r\n\x1a\n\0\0\0\rIHDR-fake", 21);

// A real picture in the given format ("PNG", "JPEG"); noise makes it as large as its side asks.
QByteArray imageBytes(const char* format, int side = 8, unsigned rgb = 0x3366CC, bool noise = false)
{
    // This format has no transparency, so the same picture can be written as PNG and as JPEG. The
    // colour lets a test make two photos whose bytes differ while everything else about them is
    // alike.
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(rgb);
    // A plain colour compresses to almost nothing whatever the side. The products below scatter
    // the pixel values so that the file stays large, and as they depend on x and y alone the
    // picture is the same on each run.
    if (noise) {
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x)
                image.setPixel(x, y, (x * 2654435761u) ^ (y * 40503u) ^ (x * y * 97u));
        }
    }
    // The bytes are declared before the buffer that writes into them, so they outlive it.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The buffer is opened first because the picture is written to it as to a file. With a device
    // there is no file name to take the format from, hence the explicit format in the call.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// The smallest GIF: one white pixel (Qt writes no GIF of its own).
const QByteArray
    kGif("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00!\xf9\x04\x01\x00\x00\x00\x00,"
         "\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02D\x01\x00;",
         43);

// The fields of a member as the forms send them, for the given church.
httplib::MultipartFormDataItems memberItems(const QString& church, const QByteArray& photo = {},
                                            const QString& id = {})
{
    // The id comes first and is left out when empty: without it the request enters a new member,
    // with it the request changes an existing one. Text items have an empty file name, which is
    // what sets them apart from a file.
    httplib::MultipartFormDataItems items;
    if (!id.isEmpty())
        items.push_back({"id_fidele", id.toStdString(), "", ""});
    // Each field gets a value that names it, such as "valeur de nom", so a value that ends up in
    // the wrong column can be recognised.
    for (const char* name :
         {"nom", "prenom", "profession", "telephone", "domicile", "responsabilite", "baptise", "civilite"})
        items.push_back({name, std::string("valeur de ") + name, "", ""});
    items.push_back({"eglise_locale", church.toStdString(), "", ""});
    // A null array means no photo part at all, which modifierFidele.php takes as keeping the photo
    // there is. The file name and type are the same whatever the bytes are, so a JPEG is sent as
    // portrait.png too, and the tests that expect image/jpeg back show that the type comes from
    // the content.
    if (!photo.isNull())
        items.push_back({"photo", photo.toStdString(), "portrait.png", "application/octet-stream"});
    return items;
}

// The same member fields as a request that reaches a handler directly.
RecordedRequest memberRequest(const QString& church, const QByteArray& photo = {}, const QString& id = {})
{
    // The parts are already split here, so the boundary in the header separates nothing. The
    // header is there for a handler that looks at the content type.
    RecordedRequest request;
    request.method = QStringLiteral("POST");
    request.headers.append(
        {QStringLiteral("Content-Type"), QStringLiteral("multipart/form-data; boundary=x")});
    for (const httplib::MultipartFormData& item : memberItems(church, photo, id)) {
        RecordedPart part{QString::fromStdString(item.name), QString::fromStdString(item.filename),
                          QString::fromStdString(item.content_type), QByteArray::fromStdString(item.content)};
        // A part without a file name is text and goes into the form as well as the parts; a file
        // goes into the parts alone. That is the shape recordsMultipartPartsInOrder finds in a
        // request that came over the network.
        if (part.fileName.isEmpty())
            request.form.append({part.name, QString::fromUtf8(part.content)});
        request.parts.append(part);
    }
    return request;
}

// Runs the handler of a POST route on the stand-in's internals, as dispatch would.
Answer callRoute(Server::Impl& impl, const QString& route, const RecordedRequest& request)
{
    // Looks the handler up by method and route. An unknown route gives the default Answer with
    // status 0, so a misspelled route fails the comparison in the test instead of calling through
    // a null pointer.
    const RouteHandler* handler = impl.router.find(QStringLiteral("POST"), route, nullptr);
    if (!handler)
        return {};
    // The response is declared before the exchange because the exchange writes into it. What the
    // server does to a request before it reaches a handler is not run here, so the tests for field
    // length and UTF-8 go over HTTP instead.
    httplib::Response response;
    Exchange exchange(impl, request, route, response);
    (*handler)(exchange);
    // The response is wrapped as if httplib had received it, so that answerOf reads both kinds of
    // reply the same way.
    return answerOf(httplib::Result(std::make_unique<httplib::Response>(response), httplib::Error::Success));
}

// --- the list encoders as they were, one QJsonDocument per value over rows read whole ---

QByteArray formerJsonString(const QString& text)
{
    // The text is wrapped in an array because a QJsonDocument holds an array or an object at its
    // top, not a lone string. The compact form of one item is a bracket, the quoted string and a
    // bracket; taking the first and last byte away leaves the quoted string with its escapes.
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

// The reference for listeFideles.php. Every column is written as a string or as null, the id too:
// an id of 42 becomes "42" in quotes, unlike in the visitor and cell lists, where it is a number.
QByteArray formerMembers(Database& db, const QString& church)
{
    // The order here is the order of the keys in the output. A row is a map sorted by name and
    // cannot give it, and since the lists are compared byte for byte a changed order fails the
    // test.
    const QStringList columns = {
        QStringLiteral("ID_FIDELE"),  QStringLiteral("nom"),      QStringLiteral("prenom"),
        QStringLiteral("telephone"),  QStringLiteral("domicile"), QStringLiteral("responsabilite"),
        QStringLiteral("profession"), QStringLiteral("baptise"),  QStringLiteral("eglise_locale"),
        QStringLiteral("photo"),      QStringLiteral("civilite"),
    };
    const SqlResult found =
        db.run(QStringLiteral("SELECT * FROM fideles WHERE eglise_locale = ? ORDER BY ID_FIDELE"), {church});
    QByteArray body("[");
    for (qsizetype r = 0; r < found.rows.size(); ++r) {
        // The comma goes before each row but the first, so no rows give "[]" and there is no comma
        // to take away at the end.
        body += r > 0 ? ",{" : "{";
        for (qsizetype i = 0; i < columns.size(); ++i) {
            const QVariant value = found.rows.at(r).value(columns.at(i));
            // Null is asked for before the text is taken, because toString() turns a null into an
            // empty string. The two must stay apart in the list: null for a missing value, "" for
            // an empty one.
            body += (i > 0 ? "," : "") + formerJsonString(columns.at(i)) + ':' +
                    (value.isNull() ? QByteArrayLiteral("null") : formerJsonString(value.toString()));
        }
        body += '}';
    }
    return body + ']';
}

// A national list of persons as the stand-in wrote it, one JsonReply per person: `sql` names the id
// `id`, then `keys`, then the photo.
QByteArray formerNationalPersons(Database& db, const QString& sql, const QVariantList& params,
                                 const QString& idKey, const QStringList& keys, const QString& root)
{
    // The query has to name the id column `id`; under another name row.value would give nothing
    // and the number below would be 0 for each person.
    const SqlResult found = db.run(sql, params);
    QByteArray body("[");
    for (const QVariantMap& row : found.rows) {
        JsonReply person;
        // The id is written as a JSON number here, while the other keys are strings or null.
        person.add(idKey, row.value(QStringLiteral("id")).toLongLong());
        for (const QString& key : keys) {
            const QVariant value = row.value(key);
            person.add(key, value.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(value.toString()));
        }
        const QVariant stored = row.value(QStringLiteral("photo"));
        QString photo;
        // A stored null and a stored empty text both end as null in the list, so a reader has one
        // case for a person without a photo.
        if (!stored.isNull() && !stored.toString().isEmpty()) {
            const QString value = stored.toString();
            // There are three cases: a value that begins with http stays as it is, one with a
            // slash is put behind the root, and a bare name is taken to lie in fidele/. The rows
            // with p.jpg in listsAsTheFormerEncoder come out as the root followed by fidele/p.jpg.
            photo =
                value.startsWith(QLatin1String("http"))
                    ? value
                    : root + (value.contains(QLatin1Char('/')) ? value : QStringLiteral("fidele/") + value);
        }
        person.add(QStringLiteral("photo"),
                   photo.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(photo));
        // The body starts as one bracket, so a size above 1 means that a person was already
        // written and a comma is due.
        if (body.size() > 1)
            body += ',';
        body += person.toJson();
    }
    return body + ']';
}

// The reference for liste_visiteurs.php. It reads all visitors of the church and filters them here
// rather than in SQL: by a part of the name without regard to case, and by a first and last day.
// An empty name and an unset day filter nothing.
QByteArray formerVisitors(Database& db, const QString& church, const QString& nom, std::optional<QDate> debut,
                          std::optional<QDate> fin)
{
    // "date_visite IS NULL" is 0 for a dated row and 1 for an undated one, so undated visitors
    // come last. The id settles the order of visits on the same day, and without it the bytes
    // could differ between two reads.
    const SqlResult rows =
        db.run(QStringLiteral(
                   "SELECT ID_VISITEUR, nom_prenom, date_visite, provenance, contact, lieu_habitation, sexe, "
                   "chretien, eglise_locale FROM visiteurs WHERE eglise_locale = ? "
                   "ORDER BY date_visite IS NULL, date_visite DESC, ID_VISITEUR DESC"),
               {church});
    QList<JsonReply> data;
    for (const QVariantMap& row : rows.rows) {
        // toLower() follows Unicode, so a search for ÉLODIE finds Élodie. SQLite's own lower()
        // changes ASCII letters alone and would miss it.
        if (!nom.isEmpty() &&
            !row.value(QStringLiteral("nom_prenom")).toString().toLower().contains(nom.toLower()))
            continue;
        const QVariant stored = row.value(QStringLiteral("date_visite"));
        const QDate day = stored.isNull() ? QDate() : QDate::fromString(stored.toString(), Qt::ISODate);
        // A visitor without a readable date cannot be placed in a period, so one bound is enough
        // to leave him out. With no bound he stays in the list.
        if ((debut || fin) && !day.isValid())
            continue;
        // Both bounds belong to the period: a visit on the first or on the last day asked for is
        // kept.
        if ((debut && day < *debut) || (fin && day > *fin))
            continue;
        JsonReply visitor;
        // The id is a number, and the date goes out under the key dateVisite, which is not the
        // name of its column. It is also the one field of this list that can be null.
        visitor.add(QStringLiteral("ID_VISITEUR"), row.value(QStringLiteral("ID_VISITEUR")).toLongLong())
            .add(QStringLiteral("nom_prenom"), row.value(QStringLiteral("nom_prenom")).toString())
            .add(QStringLiteral("dateVisite"),
                 stored.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(stored.toString()));
        // These columns are written as text without a null case: an absent value would come out as
        // an empty string.
        for (const char* key :
             {"provenance", "contact", "lieu_habitation", "sexe", "chretien", "eglise_locale"})
            visitor.add(QString::fromLatin1(key), row.value(QString::fromLatin1(key)).toString());
        data.append(visitor);
    }
    return JsonReply().add(QStringLiteral("success"), true).add(QStringLiteral("data"), data).toJson();
}

// The reference for lister_cellules.php: the id as a number, the other six columns as strings, in
// order of id. As in the visitor list, the rows sit under "data" beside "success".
QByteArray formerCells(Database& db, const QString& church)
{
    const SqlResult rows = db.run(
        QStringLiteral(
            "SELECT ID_CELLULE_QUARTIER, nom_cellule, responsable, quartier, jour, horaire, eglise_locale "
            "FROM cellules WHERE eglise_locale = ? ORDER BY ID_CELLULE_QUARTIER"),
        {church});
    QList<JsonReply> data;
    for (const QVariantMap& row : rows.rows) {
        JsonReply cell;
        cell.add(QStringLiteral("ID_CELLULE_QUARTIER"),
                 row.value(QStringLiteral("ID_CELLULE_QUARTIER")).toLongLong());
        for (const char* key : {"nom_cellule", "responsable", "quartier", "jour", "horaire", "eglise_locale"})
            cell.add(QString::fromLatin1(key), row.value(QString::fromLatin1(key)).toString());
        data.append(cell);
    }
    return JsonReply().add(QStringLiteral("success"), true).add(QStringLiteral("data"), data).toJson();
}

// Values that trip a JSON encoder up, each as its own SQL expression.
const QList<QPair<const char*, const char*>> kTrickyValues = {
    {"plain text", "'Jean-Marc KOUASSI'"},
    {"quotes and backslashes", R"('il a dit "amen" \ C:\chemin\ \"')"},
    {"control characters", "char(1) || char(8) || char(9) || char(10) || char(12) || char(13) || char(31)"},
    {"delete and NUL inside", "'a' || char(127) || char(0) || 'b'"},
    {"accents", "'Élodie Ç ñ Ÿ œ'"},
    {"emoji", "'🙏🏾 ✝️ 👨‍👩‍👧'"},
    {"line separators and BOM", "char(65279) || 'x' || char(8232) || char(8233)"},
    {"noncharacters", "char(65534) || char(65535) || char(1114111)"},
    {"slash and angle brackets", "'</script> &amp; ''cité'' fin'"},
    {"number as text", "'0042'"},
    {"empty", "''"},
    {"integer", "42"},
    {"negative integer", "-9223372036854775808"},
    {"float", "1.5"},
    {"float not exact", "0.1 + 0.2"},
    {"huge float", "1e300"},
    {"tiny float", "1e-7"},
    {"negative zero", "-0.0"},
    {"null", "NULL"},
    {"blob in UTF-8", "CAST('Zoé' AS BLOB)"},
    {"blob with NUL", "x'410042'"},
    {"invalid UTF-8 blob", "x'ff41fe'"},
    {"truncated UTF-8", "CAST(x'41c3' AS TEXT)"},
    {"encoded surrogate", "CAST(x'eda080' AS TEXT)"},
    {"overlong slash", "CAST(x'c0af' AS TEXT)"},
};

// Bare names, sorted, of the files directly in the folder, so that two states of it can be
// compared as lists. A folder that does not exist yet gives an empty list, which is the state
// before the first photo is stored.
QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// Every file below a folder, at any depth.
QStringList filesBelow(const QString& folder)
{
    // Folders are not counted, so a refused request may leave an empty folder behind and still
    // pass as having stored nothing.
    QStringList found;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        found.append(it.next());
    return found;
}

// A request as dispatch hands it to a handler. `kind` is "json" or "form" with the body as sent, or
// "multipart" with the fields written url-encoded in the body: each becomes a part, the one named
// fichier_joint a file part.
RecordedRequest requestOf(const QString& kind, const QByteArray& body)
{
    // Builds the three shapes of body the handlers read: raw bytes for JSON, raw bytes with
    // decoded pairs for a form, and parts for multipart. A kind other than "json" and "form" is
    // treated as multipart.
    RecordedRequest request;
    request.method = QStringLiteral("POST");
    if (kind == QLatin1String("json")) {
        request.headers.append({QStringLiteral("Content-Type"), QStringLiteral("application/json")});
        request.body = body;
    } else if (kind == QLatin1String("form")) {
        request.headers.append(
            {QStringLiteral("Content-Type"), QStringLiteral("application/x-www-form-urlencoded")});
        request.body = body;
        request.form = decodeFormPairs(body);
    } else {
        request.headers.append(
            {QStringLiteral("Content-Type"), QStringLiteral("multipart/form-data; boundary=x")});
        // The split is made before decoding, so values must arrive encoded: an ampersand inside a
        // PDF is written %26 by the meeting lambda and does not cut the file in two.
        for (const QByteArray& pair : body.split('&')) {
            const QString name = QString::fromLatin1(pair.left(pair.indexOf('=')));
            // Only the first equals sign separates the name from the value, so a value may hold
            // others. The content stays a byte array, since a PDF is not text and would be changed
            // by a passage through QString.
            const QByteArray content = QByteArray::fromPercentEncoding(pair.mid(pair.indexOf('=') + 1));
            const bool file = name == QLatin1String("fichier_joint");
            request.parts.append({name, file ? QStringLiteral("pv.pdf") : QString(),
                                  file ? QStringLiteral("application/pdf") : QString(), content});
            // The attached file is kept out of the form fields, as for a request that came over
            // the network.
            if (!file)
                request.form.append({name, QString::fromUtf8(content)});
        }
    }
    return request;
}

// The body of a PDF with its marks taken out: "@1" to "@9" place that object there for the
// cross-reference, "@x" is where "startxref" points (else at the table written after the body) and
// "@p" where the table's /Prev points. So a test can place an object or a table anywhere.
struct MarkedBody {
    // The body with its marks taken out, as it goes into the file.
    QByteArray bytes;
    // Object number to its offset in the finished file. The map is sorted, so lastKey() gives the
    // highest number marked, from which the size of the table follows.
    QMap<int, qsizetype> objects;
    // Where "startxref" is to point. Without a value the builders use the place of the table they
    // write themselves.
    std::optional<qsizetype> table;
    // The offset for /Prev. Without a value no /Prev is written and the table is the only one of
    // the file.
    std::optional<qsizetype> previous;
};

// Takes out the marks and notes where they stood. `at` is the length of what comes before the
// body, so the offsets count from the start of the file: behind the 9 bytes of "%PDF-1.4\n", a
// body starting with "@1" places object 1 at offset 9.
MarkedBody unmark(const QByteArray& body, qsizetype at)
{
    MarkedBody marked;
    for (qsizetype i = 0; i < body.size(); ++i) {
        // Counted over the bytes kept so far and not over i, because the marks already passed are
        // not in the output and would shift each later offset by two.
        const qsizetype here = at + marked.bytes.size();
        // An "@" at the very end, or before a character that is no mark, is plain text and is
        // copied. In "@xxref" the mark is "@x" and the text that remains is "xref".
        const char mark = body[i] == '@' && i + 1 < body.size() ? body[i + 1] : '\0';
        if (mark >= '1' && mark <= '9') {
            // A number marked twice keeps the later place, as insert replaces the earlier one.
            marked.objects.insert(mark - '0', here);
        } else if (mark == 'x') {
            marked.table = here;
        } else if (mark == 'p') {
            marked.previous = here;
        } else {
            marked.bytes.append(body[i]);
            continue;
        }
        ++i; // the mark's second character
    }
    return marked;
}

// A whole file with a cross-reference table placing objects 1 to the highest mark where the marks
// are.
QByteArray tabledPdf(const QByteArray& body)
{
    // The header is written first because its length is the offset at which the body begins.
    QByteArray pdf = "%PDF-1.4\n";
    const MarkedBody marked = unmark(body, pdf.size());
    pdf += marked.bytes + '\n';
    const qsizetype table = pdf.size();
    // With no mark at all the table holds the entry of object 0 alone. A number below the highest
    // that has no mark is still given a row, with offset 0, so test bodies mark each object they
    // want placed.
    const int last = marked.objects.isEmpty() ? 0 : marked.objects.lastKey();
    pdf += "xref\n0 " + QByteArray::number(last + 1) + "\n0000000000 65535 f \n";
    // A row is exactly 20 bytes, as the format asks: ten digits of offset, then ten characters
    // with the generation, the letter and a two-character line end. Object 1 at offset 9 gives
    // "0000000009 00000 n", the text one of the cases below replaces.
    for (int number = 1; number <= last; ++number)
        pdf += QByteArray::number(marked.objects.value(number)).rightJustified(10, '0') + " 00000 n \n";
    // /Size is one more than the highest number because object 0 counts. The offset after
    // "startxref" is the marked one if there is one, so a test can send a reader to a table that
    // lies elsewhere.
    pdf += "trailer\n<< /Size " + QByteArray::number(last + 1) + " /Root 1 0 R" +
           (marked.previous ? " /Prev " + QByteArray::number(*marked.previous) : QByteArray()) +
           " >>\nstartxref\n" + QByteArray::number(marked.table.value_or(table)) + "\n%%EOF\n";
    return pdf;
}

// The rows of a cross-reference stream with /W [1 4 2] (type, offset or object stream, generation or
// index), compressed with each row predicted from the one above, as writers make them.
QByteArray xrefStreamRows(const QList<std::array<qint64, 3>>& entries)
{
    QByteArray rows;
    // The row before the first counts as seven zero bytes, so the first row is stored as it is.
    QByteArray above(7, '\0');
    for (const auto& [type, second, third] : entries) {
        QByteArray row(7, '\0');
        row[0] = char(type);
        // Offsets are written with the highest byte first: 300 becomes 00 00 01 2C. Four bytes are
        // ample for the small files built here.
        for (int i = 0; i < 4; ++i)
            row[1 + i] = char((second >> (8 * (3 - i))) & 0xff);
        row[5] = char((third >> 8) & 0xff);
        row[6] = char(third & 0xff);
        // Each row starts with a byte that names its prediction; 2 means that the bytes are
        // differences from the row above.
        rows += '\x02';
        // The subtraction wraps within a byte. Below the entry of object 0, which ends in FF FF, a
        // row ending in 00 00 is stored as 01 01, and the reader gets 00 again by adding 01 to FF.
        for (int i = 0; i < 7; ++i)
            rows += char(uchar(row[i]) - uchar(above[i]));
        // The next row is predicted from the true values of this one, not from the differences
        // just written.
        above = row;
    }
    // qCompress puts four bytes with the plain length in front of the zlib data. A /FlateDecode
    // reader expects the zlib data alone, so they are cut off.
    return qCompress(rows).mid(4);
}

// Object `number`, the cross-reference stream of the entries, then "startxref" pointing at `table`.
QByteArray xrefStreamEnd(int number, const QList<std::array<qint64, 3>>& entries, qsizetype table)
{
    // The stream has no /Index key, so its entries stand for objects 0, 1, 2 and so on without a
    // gap, and their number is the /Size. A caller that leaves one out shifts all that follow.
    const QByteArray data = xrefStreamRows(entries);
    return QByteArray::number(number) + " 0 obj\n<< /Type /XRef /Size " + QByteArray::number(entries.size()) +
           " /W [1 4 2] /Root 1 0 R /Filter /FlateDecode /DecodeParms << /Predictor 12 /Columns 7 >> "
           "/Length " +
           QByteArray::number(data.size()) + " >>\nstream\n" + data + "\nendstream\nendobj\nstartxref\n" +
           QByteArray::number(table) + "\n%%EOF\n";
}

// tabledPdf with a cross-reference stream, the object after the highest mark.
QByteArray xrefStreamPdf(const QByteArray& body)
{
    QByteArray pdf = "%PDF-1.5\n";
    const MarkedBody marked = unmark(body, pdf.size());
    pdf += marked.bytes + '\n';
    // The stream takes the number after the highest one marked: with objects 1 to 3 placed it is
    // object 4, and with no marks it is object 1.
    const int own = (marked.objects.isEmpty() ? 0 : marked.objects.lastKey()) + 1;
    const qsizetype streamAt = pdf.size();
    // Entry 0 is the free entry that a table starts with. A number without a mark is entered as
    // free too, while tabledPdf gives it offset 0.
    QList<std::array<qint64, 3>> entries{{0, 0, 0xffff}};
    for (int number = 1; number < own; ++number)
        entries.append(marked.objects.contains(number)
                           ? std::array<qint64, 3>{1, marked.objects.value(number), 0}
                           : std::array<qint64, 3>{0, 0, 0xffff});
    // The stream lists itself at its own offset, as it is an object of the file like the others. A
    // "@p" mark in the body is taken out but adds no /Prev here.
    entries.append({1, streamAt, 0});
    return pdf + xrefStreamEnd(own, entries, marked.table.value_or(streamAt));
}

// Objects 1 to 3 packed in object stream 4 and placed there by cross-reference stream 5, which
// gives each object's index in the stream as `indexes` says.
QByteArray packedPdf(const std::array<qint64, 3>& indexes)
{
    // A catalogue that opens on object 3, the page tree, and a go-to action. With indexes 0, 1, 2
    // each number leads to its own object; with 0, 1, 1 object 3 leads to the page tree instead,
    // though the stream's own header still says otherwise.
    const QList<QByteArray> objects{"<< /Type /Catalog /Pages 2 0 R /OpenAction 3 0 R >>",
                                    "<< /Type /Pages /Kids [] /Count 0 >>", "<< /S /GoTo /D [2 0 R /Fit] >>"};
    QByteArray header;
    QByteArray bodies;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        // The stream begins with pairs of object number and offset, the offset counted from
        // /First. The catalogue takes 52 bytes with its line break, so the pairs begin "1 0 2 52".
        header += QByteArray::number(i + 1) + ' ' + QByteArray::number(bodies.size()) + ' ';
        bodies += objects.at(i) + '\n';
    }
    const QByteArray data = qCompress(header + bodies).mid(4);
    QByteArray pdf = "%PDF-1.5\n";
    const qsizetype streamAt = pdf.size();
    // /First is the length of the pairs, measured before compression, whereas /Length is the size
    // of the compressed data that follows.
    pdf += "4 0 obj << /Type /ObjStm /N 3 /First " + QByteArray::number(header.size()) +
           " /Filter /FlateDecode /Length " + QByteArray::number(data.size()) + " >>\nstream\n" + data +
           "\nendstream\nendobj\n";
    const qsizetype tableAt = pdf.size();
    // Type 2 entries name the object stream, 4, and an index in it. Type 1 entries give an offset
    // in the file, here for the object stream and for this cross-reference stream itself.
    return pdf + xrefStreamEnd(5,
                               {{0, 0, 0xffff},
                                {2, 4, indexes[0]},
                                {2, 4, indexes[1]},
                                {2, 4, indexes[2]},
                                {1, streamAt, 0},
                                {1, tableAt, 0}},
                               tableAt);
}

} // namespace

// Qt Test runs the private slots in the order they are declared, each test once per row of the
// slot with the same name and _data. initTestCase runs once at the start and init before each row.
// What one test stores in the shared server is still there for the next, so a new test should use
// its own church name or compare with a count taken before.
class StandinTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void login_data();
    void login();
    void addedAccountLogsInAndLoginStaysUnique();
    void badInputGetsJsonError_data();
    void badInputGetsJsonError();
    void oversizedBodyGets413_data();
    void oversizedBodyGets413();

    void recordsFormFieldsInOrder();
    void recordsQueryInOrderAndDecodesPlus();
    void recordsMultipartPartsInOrder();

    void scriptedRepliesAreUsedOnceInOrder();
    void everyWriteCanBeAnsweredAlike();
    void scriptedDropIsAConnectionErrorForHttplib();
    void scriptedDropIsAConnectionErrorForQt();
    void heldRequestWaitsForItsRelease();
    void stopLetsHeldRequestsGo();

    void stopDoesNotWaitForAnIdleClient();
    void slowClientIsAnswered();
    void silentConnectionsHoldUpNoClient();
    void waitingBodiesHoldUpNoClient();
    void slowRequestIsCutOff_data();
    void slowRequestIsCutOff();

    void servesMediaWithContentType_data();
    void servesMediaWithContentType();
    void refusesPathsOutsideMedia_data();
    void refusesPathsOutsideMedia();
    void storedUploadGetsAFreshNameOfItsType();
    void photoMustDecodeAsItsType_data();
    void photoMustDecodeAsItsType();
    void photoFilesFollowTheirRows();
    void failedRowWriteLeavesPhotosAsTheyWere_data();
    void failedRowWriteLeavesPhotosAsTheyWere();
    void overlongFieldsAreRefused_data();
    void overlongFieldsAreRefused();
    void refusesBadValuesAndStoresNothing_data();
    void refusesBadValuesAndStoresNothing();
    void textFieldsMustBeUtf8_data();
    void textFieldsMustBeUtf8();
    void blankRule_data();
    void blankRule();
    void requiredFieldsRefuseBlanks_data();
    void requiredFieldsRefuseBlanks();

    void jsonBodyIsChecked_data();
    void jsonBodyIsChecked();

    void demoSeedingTwiceOnOneFileDatabase();

    void textValuesAsTheFormerEncoder_data();
    void textValuesAsTheFormerEncoder();
    void listsAsTheFormerEncoder();
    void readsRunBesideOtherReadsAndWrites();

    void executableServesLogsAndStopsOnSigterm();
    void executableRefusesBadArguments_data();
    void executableRefusesBadArguments();

private:
    // Gives a new client on each call, so a test starts without a connection left open by another.
    // A test that needs one connection across requests keeps the client in a variable.
    httplib::Client client() const
    {
        httplib::Client c("127.0.0.1", m_server->port());
        // The tests choose every byte of the target themselves.
        c.set_url_encode(false);
        return c;
    }
    // The member list of a church: its rows in order.
    QJsonArray members(const QString& church) const
    {
        // The list is a JSON array, which Answer::json does not hold, so the body is parsed again.
        // A failed request gives an empty array.
        const Answer answer = answerOf(client().Get(
            ("/taviro/listeFideles.php?nom_eglise=" + QUrl::toPercentEncoding(church)).toStdString()));
        return QJsonDocument::fromJson(answer.body).array();
    }
    // Takes the bare name found in a member's photo column and asks for it below fidele/, where
    // member photos are stored.
    Answer getPhoto(const QString& name) const
    {
        return answerOf(client().Get(("/taviro/fidele/" + name).toStdString()));
    }
    Answer postForm(const QByteArray& body) const
    {
        return answerOf(
            client().Post("/taviro/connexion.php", body.toStdString(), "application/x-www-form-urlencoded"));
    }

    // Declared before the server so that it is destroyed after it: members go in reverse order,
    // and the folder is removed once the server that uses it is gone.
    QTemporaryDir m_dir;
    // The media folder of the shared server. Tests also write files and links into it directly, so
    // its content is compared before and after, not with a fixed list.
    QString m_media;
    std::unique_ptr<Server> m_server;
};

// Starts the server shared by the tests below. A failed check here makes Qt Test skip them all, so
// none runs with a null or silent server.
void StandinTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_media = m_dir.filePath(QStringLiteral("media"));
    Options options;
    options.demo = true;
    options.mediaDir = m_media;
    // Many tests log in, several of them more than once. The faster hashing keeps that from
    // dominating the run.
    options.fastPasswordHashing = true;
    m_server = std::make_unique<Server>(options);
    QVERIFY2(m_server->start(), qPrintable(m_server->errorString()));
    // No port is asked for in the options, so tests read the one in use from the server and never
    // assume a number.
    QVERIFY(m_server->port() > 0);
    QCOMPARE(m_server->rootUrl(), QStringLiteral("http://127.0.0.1:%1/taviro/").arg(m_server->port()));
}

void StandinTest::init()
{
    // Tests count recorded requests and ask for the last one. Without this they would also see
    // those of the row before, and a check such as "exactly one request" would fail.
    m_server->clearRequests();
}

void StandinTest::login_data()
{
    // The rows cover the four demo accounts and then the refusals. A wrong password and an unknown
    // login expect the same message, so the reply does not say which of the two was wrong.
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("nomEglise"); // empty: the login must be refused
    QTest::addColumn<QString>("typeAdmin");
    QTest::addColumn<QString>("message");

    const QString welcome = QStringLiteral("Connexion réussie");
    const QString refused = QStringLiteral("Identifiant ou mot de passe incorrect.");
    QTest::newRow("ulmaro") << "ulmaro"
                            << "ulmaro2024"
                            << "Église Locale de Bethel"
                            << "ULMARO" << welcome;
    QTest::newRow("yulmaro") << "yulmaro"
                             << "yulmaro2024"
                             << "Église Locale de Bethel"
                             << "YULMARO" << welcome;
    QTest::newRow("bn") << "bn"
                        << "bn2024"
                        << "Bureau National Ulmaro"
                        << "BN-ULMARO" << welcome;
    QTest::newRow("bnyulmaro") << "bnyulmaro"
                               << "bnyulmaro2024"
                               << "Bureau National Yulmaro"
                               << "BN-YULMARO" << welcome;
    QTest::newRow("wrong password") << "ulmaro"
                                    << "ulmaro2025"
                                    << ""
                                    << "" << refused;
    QTest::newRow("another account's password") << "bn"
                                                << "ulmaro2024"
                                                << ""
                                                << "" << refused;
    QTest::newRow("unknown login") << "inconnu"
                                   << "ulmaro2024"
                                   << ""
                                   << "" << refused;
    // Logins are compared with their case, and passwords with their blanks: neither is tidied
    // before the comparison, as this row and the next show.
    QTest::newRow("login in other case") << "ULMARO"
                                         << "ulmaro2024"
                                         << ""
                                         << "" << refused;
    QTest::newRow("password with a trailing blank") << "ulmaro"
                                                    << "ulmaro2024 "
                                                    << ""
                                                    << "" << refused;
    // An empty field is a case of its own: it has its own message and costs no password hash,
    // while the status is 200 as for the other refusals.
    QTest::newRow("empty password") << "ulmaro"
                                    << ""
                                    << ""
                                    << ""
                                    << "Veuillez saisir l'identifiant et le mot de passe.";
    QTest::newRow("empty login") << ""
                                 << "ulmaro2024"
                                 << ""
                                 << ""
                                 << "Veuillez saisir l'identifiant et le mot de passe.";
}

void StandinTest::login()
{
    QFETCH(QString, login);
    QFETCH(QString, password);
    QFETCH(QString, nomEglise);
    QFETCH(QString, typeAdmin);
    QFETCH(QString, message);

    // The counter goes on through the whole process, so the test works with the difference across
    // one request. Nothing else may log in between the two readings.
    const quint64 hashedBefore = passwordVerifications();
    const Answer answer = postForm(form(login, password));
    QCOMPARE(answer.status, 200);
    QCOMPARE(mediaType(answer.contentType), QByteArray("application/json"));
    QCOMPARE(answer.json.value(QStringLiteral("message")).toString(), message);
    // Every login with both fields filled costs one password hash, the unknown ones too: the time of
    // the answer tells nothing of which logins exist.
    QCOMPARE(passwordVerifications() - hashedBefore, login.isEmpty() || password.isEmpty() ? 0u : 1u);
    // An empty church name in the row marks a login to be refused. Such a reply must also carry no
    // id_admin, which a client could take for a session.
    if (nomEglise.isEmpty()) {
        QCOMPARE(answer.json.value(QStringLiteral("success")), QJsonValue(false));
        QVERIFY(!answer.json.contains(QStringLiteral("id_admin")));
        return;
    }
    QCOMPARE(answer.json.value(QStringLiteral("success")), QJsonValue(true));
    QCOMPARE(answer.json.value(QStringLiteral("nom_eglise")).toString(), nomEglise);
    QCOMPARE(answer.json.value(QStringLiteral("typeAdmin")).toString(), typeAdmin);
    const QJsonValue id = answer.json.value(QStringLiteral("id_admin"));
    QVERIFY2(id.isDouble(), "id_admin must be a JSON number, not a string");
    // toInteger() gives 0 for a number with a fraction, so an id of 1.5 fails the comparison of
    // 1.5 with 0. The id must be a whole number from 1 up.
    QVERIFY(id.toDouble() >= 1 && id.toDouble() == double(id.toInteger()));
}

// Adds an account to the shared server, where it stays for the rest of the run. The three refusals
// are a login added just before, a login of the demo data and an empty login.
void StandinTest::addedAccountLogsInAndLoginStaysUnique()
{
    QVERIFY(m_server->addAccount(QStringLiteral("trésorier"), QStringLiteral("mot de passe é"),
                                 QStringLiteral("Église de Canaan"), QStringLiteral("YULMARO")));
    QVERIFY(!m_server->addAccount(QStringLiteral("trésorier"), QStringLiteral("autre"), QStringLiteral("X"),
                                  QStringLiteral("ULMARO")));
    QVERIFY(!m_server->addAccount(QStringLiteral("ulmaro"), QStringLiteral("autre"), QStringLiteral("X"),
                                  QStringLiteral("ULMARO")));
    QVERIFY(!m_server->addAccount(QString(), QStringLiteral("autre"), QStringLiteral("X"),
                                  QStringLiteral("ULMARO")));

    const Answer added = postForm(form(QStringLiteral("trésorier"), QStringLiteral("mot de passe é")));
    QCOMPARE(added.json.value(QStringLiteral("success")), QJsonValue(true));
    QCOMPARE(added.json.value(QStringLiteral("nom_eglise")).toString(), QStringLiteral("Église de Canaan"));
    // The refused duplicates changed nothing.
    QCOMPARE(postForm(form(QStringLiteral("trésorier"), QStringLiteral("autre")))
                 .json.value(QStringLiteral("success")),
             QJsonValue(false));
    // The demo account still has its own type, so the refused attempt to add "ulmaro" again did
    // not overwrite it.
    const Answer demo = postForm(form(QStringLiteral("ulmaro"), QStringLiteral("ulmaro2024")));
    QCOMPARE(demo.json.value(QStringLiteral("typeAdmin")).toString(), QStringLiteral("ULMARO"));
    QVERIFY(added.json.value(QStringLiteral("id_admin")) != demo.json.value(QStringLiteral("id_admin")));
}

// Each row is a request the server must turn down with a JSON error, whether the fault lies in the
// fields, the content type, the method or the path. Where the message is empty the test asks only
// that there is one.
void StandinTest::badInputGetsJsonError_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message"); // empty: any message

    const QString connexion = QStringLiteral("/taviro/connexion.php");
    const QString formType = QStringLiteral("application/x-www-form-urlencoded");
    QTest::newRow("password missing") << "POST" << connexion << formType << QByteArray("login=ulmaro") << 400
                                      << "Champ manquant : password.";
    // The body does hold a field, but under another name, so both expected ones are missing. The
    // message then takes the plural and lists them in order.
    QTest::newRow("both fields missing")
        << "POST" << connexion << formType << QByteArray("identifiant=ulmaro") << 400
        << "Champs manquants : login, password.";
    QTest::newRow("empty body") << "POST" << connexion << formType << QByteArray() << 400 << "";
    QTest::newRow("JSON instead of a form")
        << "POST" << connexion << "application/json"
        << QByteArray(R"({"login":"ulmaro","password":"ulmaro2024"})") << 400 << "";
    QTest::newRow("form fields sent as text/plain")
        << "POST" << connexion << "text/plain" << form(QStringLiteral("ulmaro"), QStringLiteral("ulmaro2024"))
        << 400 << "";
    QTest::newRow("multipart without a boundary")
        << "POST" << connexion << "multipart/form-data" << QByteArray("--x\r\n\r\n--x--\r\n") << 400 << "";
    // A known path with the wrong method is 405, an unknown path is 404: the path is looked at
    // before the method decides.
    QTest::newRow("GET on a POST route") << "GET" << connexion << "" << QByteArray() << 405 << "";
    QTest::newRow("unknown route") << "GET"
                                   << "/taviro/inconnu.php"
                                   << "" << QByteArray() << 404 << "Ressource introuvable.";
    QTest::newRow("unknown route, POST")
        << "POST"
        << "/taviro/YULMARO/inconnu.php" << formType << QByteArray("a=1") << 404 << "Ressource introuvable.";
    QTest::newRow("outside /taviro/") << "GET"
                                      << "/connexion.php"
                                      << "" << QByteArray() << 404 << "";
    // No route can match this method, and the reply must still be JSON and not an empty or HTML
    // page.
    QTest::newRow("method httplib does not know") << "BREW" << connexion << "" << QByteArray() << 400 << "";
}

void StandinTest::badInputGetsJsonError()
{
    QFETCH(QString, method);
    QFETCH(QString, target);
    QFETCH(QString, contentType);
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QString, message);

    // The request is put together by hand because httplib has no call for an arbitrary method, and
    // because a row must be able to leave the content type out.
    httplib::Request request;
    request.method = method.toStdString();
    request.path = target.toStdString();
    request.body = body.toStdString();
    if (!contentType.isEmpty())
        request.set_header("Content-Type", contentType.toStdString());
    httplib::Client c = client();
    httplib::Response response;
    httplib::Error error = httplib::Error::Success;
    // send() succeeds when any response comes back, refusals included. A server that closed the
    // connection instead would fail here, before the reply is examined.
    QVERIFY(c.send(request, response, error));
    const Answer answer = answerOf(httplib::Result(std::make_unique<httplib::Response>(response), error));
    verifyJsonFailure(answer, status);
    if (!message.isEmpty())
        QCOMPARE(answer.json.value(QStringLiteral("message")).toString(), message);

    // Still serving.
    QCOMPARE(answerOf(c.Post("/taviro/connexion.php", "login=bn&password=bn2024",
                             "application/x-www-form-urlencoded"))
                 .json.value(QStringLiteral("success")),
             QJsonValue(true));
}

// A refused body is read to its end, up to a bound, before the refusal goes out: a client still
// sending when the server closes gets its connection reset and may never read the answer. Past the
// bound the connection is simply closed.
void StandinTest::oversizedBodyGets413_data()
{
    QTest::addColumn<bool>("chunked");
    QTest::addColumn<std::size_t>("size");
    QTest::addColumn<bool>("answered");
    // Well beyond what the two sockets' buffers can hold between them, or the whole body fits in them
    // and the client may read the server's answer before its reset.
    const std::size_t beyondBuffers = socketBuffersBound() + 8 * 1024 * 1024;
    // The size counts the letters of the password alone; "login=ulmaro&password=" adds 22 bytes.
    // The body is therefore over the limit by 23 bytes in this row and the next.
    QTest::newRow("declared length") << false << kMaxBodyBytes + 1 << true;
    QTest::newRow("chunked, no declared length") << true << kMaxBodyBytes + 1 << true;
    // Halfway between the limit and the bound up to which a refused body is still read: the server
    // reads it to its end and the client gets its 413.
    QTest::newRow("chunked, megabytes past the limit")
        << true << kMaxBodyBytes + (kMaxDrainBytes - kMaxBodyBytes) / 2 << true;
    // Beyond the bound by more than the sockets can hold, so the client is still sending when the
    // connection closes and gets no reply.
    QTest::newRow("chunked, megabytes past the bound") << true << kMaxDrainBytes + beyondBuffers << false;
}

void StandinTest::oversizedBodyGets413()
{
    QFETCH(bool, chunked);
    QFETCH(std::size_t, size);
    QFETCH(bool, answered);
    const std::string body = "login=ulmaro&password=" + std::string(size, 'x');
    // Tens of megabytes take what a busy machine gives them: these bounds only stop a test that hangs.
    httplib::Client sender = client();
    sender.set_read_timeout(120, 0);
    sender.set_write_timeout(120, 0);
    // Sends the body in one of two ways: with its length announced, so the server can know at once
    // that it is too large, or in chunks, where it finds out while reading.
    const auto send = [&]() {
        if (!chunked)
            return sender.Post("/taviro/connexion.php", body, "application/x-www-form-urlencoded");
        return sender.Post(
            "/taviro/connexion.php",
            [&](std::size_t offset, httplib::DataSink& sink) {
                // httplib calls this again and again with the number of bytes already sent. At the
                // end done() closes the chunked body, without which the server would wait for
                // more.
                if (offset >= body.size()) {
                    sink.done();
                    return true;
                }
                // At most 64 KiB per call, less for the last piece. write() returns false once the
                // connection is gone, and that ends the sending.
                const std::size_t length = std::min<std::size_t>(64 * 1024, body.size() - offset);
                return sink.write(body.data() + offset, length);
            },
            "application/x-www-form-urlencoded");
    };
    const httplib::Result result = send();
    if (answered)
        verifyJsonFailure(answerOf(result), 413);
    else
        QVERIFY(!result);
    // After either outcome a new client must be served, so neither the long read nor the closed
    // connection has put the server out of order.
    QCOMPARE(postForm(form(QStringLiteral("ulmaro"), QStringLiteral("ulmaro2024")))
                 .json.value(QStringLiteral("success")),
             QJsonValue(true));
}

void StandinTest::recordsFormFieldsInOrder()
{
    // One body with the awkward cases: a name given twice, a plus for a blank and %2B for a plus,
    // a value left empty, a name without an equals sign, two ampersands in a row, accents in a
    // name, and a percent sign with no digits behind it.
    const QByteArray body = "b=2&a=1&b=3&c=x+y%2Bz&vide=&seul&&%C3%A9t%C3%A9=%C3%A0+%25&pct=100%";
    httplib::Headers headers{{"X-Taviro-Essai", "oui"}};
    answerOf(client().Post("/taviro/connexion.php", headers, body.toStdString(),
                           "application/x-www-form-urlencoded"));

    const std::optional<RecordedRequest> recorded = m_server->lastRequest(QStringLiteral("connexion.php"));
    QVERIFY(recorded);
    QCOMPARE(recorded->method, QStringLiteral("POST"));
    QCOMPARE(recorded->path, QStringLiteral("/taviro/connexion.php"));
    QCOMPARE(recorded->body, body);
    // The order is that of the body and both values of b are kept. The empty piece between two
    // ampersands adds no field, "seul" has an empty value, and "100%" keeps its lone percent sign.
    const Fields expected{{"b", "2"},   {"a", "1"},   {"b", "3"},     {"c", "x y+z"},
                          {"vide", ""}, {"seul", ""}, {"été", "à %"}, {"pct", "100%"}};
    QCOMPARE(recorded->form, expected);
    // Of a name given twice field() returns the first value, 2 and not 3. The full list is in
    // form.
    QCOMPARE(recorded->field(QStringLiteral("b")), QStringLiteral("2"));
    QCOMPARE(recorded->field(QStringLiteral("absent")), QString());
    // Header names are matched without regard to case, as HTTP has it.
    QCOMPARE(recorded->header(QStringLiteral("x-taviro-essai")), QStringLiteral("oui"));
    QCOMPARE(recorded->header(QStringLiteral("CONTENT-TYPE")),
             QStringLiteral("application/x-www-form-urlencoded"));
    // httplib's server puts a header of this name among those of the request. The client did not
    // send it, so the record must not show it.
    QCOMPARE(recorded->header(QStringLiteral("Remote_Addr")), QString());
    QCOMPARE(m_server->requests().size(), 1);
}

void StandinTest::recordsQueryInOrderAndDecodesPlus()
{
    // The path and the query are decoded separately: %20 in the path becomes a blank, and in the
    // query a plus becomes a blank as well.
    const std::string target = "/taviro/YULMARO/liste%20des%20jeunes.php?z=1&a=b+c&z=2&q=%26%3D%2B&vide=";
    answerOf(client().Get(target));

    // The request is looked up by its decoded path, without the /taviro/ prefix. The raw query
    // keeps the bytes as sent, for tests that care how a client encoded them.
    const std::optional<RecordedRequest> recorded =
        m_server->lastRequest(QStringLiteral("YULMARO/liste des jeunes.php"));
    QVERIFY(recorded);
    QCOMPARE(recorded->method, QStringLiteral("GET"));
    QCOMPARE(recorded->path, QStringLiteral("/taviro/YULMARO/liste des jeunes.php"));
    QCOMPARE(recorded->rawQuery, QByteArray("z=1&a=b+c&z=2&q=%26%3D%2B&vide="));
    const Fields expected{{"z", "1"}, {"a", "b c"}, {"z", "2"}, {"q", "&=+"}, {"vide", ""}};
    QCOMPARE(recorded->query, expected);
    QVERIFY(recorded->form.isEmpty());
}

void StandinTest::recordsMultipartPartsInOrder()
{
    // Seven bytes with a NUL, a line break followed by two hyphens as at the start of a boundary,
    // and a byte that is not UTF-8. They must come back unchanged, so the length is given instead
    // of being counted up to the first NUL.
    const std::string binary("\0\r\n--\xff\x01", 7);
    // Two parts share the name "nom", two have a file name and one text part states its type. The
    // file name with folders in it is recorded as it was sent; storing a file under it is another
    // matter, since stored files get names of their own.
    const httplib::MultipartFormDataItems items{
        {"nom", "Kouassi", "", ""},
        {"photo", kPng.toStdString(), "moi.png", "image/png"},
        {"age", "42", "", ""},
        {"document", binary, "../../etc/passwd", "application/octet-stream"},
        {"nom", "Aya Éa", "", "text/plain; charset=utf-8"},
    };
    answerOf(client().Post("/taviro/fidele/ajout.php", items));

    const std::optional<RecordedRequest> recorded =
        m_server->lastRequest(QStringLiteral("/taviro/fidele/ajout.php"));
    QVERIFY(recorded);
    // For multipart the record holds the parts and leaves the body empty, so a test looks for the
    // content in parts.
    QVERIFY(recorded->body.isEmpty());
    QCOMPARE(recorded->parts.size(), 5);
    const QStringList names{"nom", "photo", "age", "document", "nom"};
    for (int i = 0; i < names.size(); ++i)
        QCOMPARE(recorded->parts.at(i).name, names.at(i));
    QCOMPARE(recorded->parts.at(1).fileName, QStringLiteral("moi.png"));
    QCOMPARE(recorded->parts.at(1).contentType, QStringLiteral("image/png"));
    QCOMPARE(recorded->parts.at(1).content, kPng);
    QCOMPARE(recorded->parts.at(3).fileName, QStringLiteral("../../etc/passwd"));
    QCOMPARE(recorded->parts.at(3).content, QByteArray::fromStdString(binary));
    QCOMPARE(recorded->parts.at(0).fileName, QString());
    QCOMPARE(recorded->parts.at(0).contentType, QString());
    const Fields textFields{{"nom", "Kouassi"}, {"age", "42"}, {"nom", "Aya Éa"}};
    // The form holds the three parts without a file name, in order and with both values of "nom".
    // The two files are absent from it.
    QCOMPARE(recorded->form, textFields);
}

void StandinTest::scriptedRepliesAreUsedOnceInOrder()
{
    // The two calls name the same route, once without and once with the /taviro/ prefix, and feed
    // one queue: the replies come out in the order in which they were put in.
    m_server->scriptNext(QStringLiteral("connexion.php"),
                         ScriptedReply::respond(500, R"({"success":false,"message":"panne"})"));
    m_server->scriptNext(QStringLiteral("/taviro/connexion.php"),
                         ScriptedReply::respond(200, "pas du JSON", "text/html"));
    // A route the stand-in does not implement can still be scripted.
    m_server->scriptNext(QStringLiteral("YULMARO/statistiques.php"), ScriptedReply::respond(200, "[]"));

    const QByteArray good = form(QStringLiteral("ulmaro"), QStringLiteral("ulmaro2024"));
    const Answer first = postForm(good);
    QCOMPARE(first.status, 500);
    QCOMPARE(first.body, QByteArray(R"({"success":false,"message":"panne"})"));
    // A scripted reply without a type of its own is sent as JSON; the second one names text/html
    // and keeps it.
    QCOMPARE(first.contentType, QByteArray("application/json"));
    const Answer second = postForm(good);
    QCOMPARE(second.status, 200);
    QCOMPARE(second.body, QByteArray("pas du JSON"));
    QCOMPARE(second.contentType, QByteArray("text/html"));
    // The queue is empty after two requests, so the third one reaches the real login.
    QCOMPARE(postForm(good).json.value(QStringLiteral("success")), QJsonValue(true));

    const Answer statistics = answerOf(client().Get("/taviro/YULMARO/statistiques.php?annee=2024"));
    QCOMPARE(statistics.status, 200);
    QCOMPARE(statistics.body, QByteArray("[]"));
    // The route is not implemented, so once its one scripted reply is used it is unknown again.
    QCOMPARE(answerOf(client().Get("/taviro/YULMARO/statistiques.php")).status, 404);

    // Scripted requests are recorded like the others.
    QCOMPARE(m_server->requests().size(), 5);
    // The record is made for scripted requests too, with their fields decoded, so a test can
    // script a failure and still check what the client sent.
    QCOMPARE(m_server->requests().first().field(QStringLiteral("login")), QStringLiteral("ulmaro"));
}

// A write to any route takes the reply set for every write, once its route's own scripted replies
// are used; reads go on as before, and writes are served again once it is taken off.
void StandinTest::everyWriteCanBeAnsweredAlike()
{
    const QByteArray refusal(R"({"success":false})");
    // This reply stays in force until it is replaced or taken off, unlike scriptNext, whose
    // replies are used once. The order of the two calls does not matter: the route's own reply
    // goes first.
    m_server->answerEveryWrite(ScriptedReply::respond(200, refusal));
    m_server->scriptNext(QStringLiteral("connexion.php"), ScriptedReply::respond(500, "panne", "text/plain"));
    const QByteArray good = form(QStringLiteral("ulmaro"), QStringLiteral("ulmaro2024"));
    QCOMPARE(postForm(good).status, 500);
    QCOMPARE(postForm(good).body, refusal);
    QCOMPARE(postForm(good).body, refusal);
    // A GET is a read and passes by the reply set for writes; the 404 shows that the route itself
    // was asked.
    QCOMPARE(answerOf(client().Get("/taviro/YULMARO/statistiques.php")).status, 404);
    // A route left out is served as before.
    m_server->answerEveryWrite(ScriptedReply::respond(200, refusal),
                               [](const QString& route) { return route != QLatin1String("connexion.php"); });
    QCOMPARE(postForm(good).json.value(QStringLiteral("success")), QJsonValue(true));
    // An empty optional takes the reply off, filter included, and the login is served again.
    m_server->answerEveryWrite(std::nullopt);
    QCOMPARE(postForm(good).json.value(QStringLiteral("success")), QJsonValue(true));
}

void StandinTest::scriptedDropIsAConnectionErrorForHttplib()
{
    // A drop makes the server close the connection without an answer, which is how a client sees a
    // network failure in the middle of a request.
    m_server->scriptNext(QStringLiteral("connexion.php"), ScriptedReply::drop());
    httplib::Client c = client();
    const httplib::Result dropped = c.Post("/taviro/connexion.php", "login=ulmaro&password=ulmaro2024",
                                           "application/x-www-form-urlencoded");
    QVERIFY2(!dropped, "a dropped reply must not reach the client as a response");
    QVERIFY(dropped.error() != httplib::Error::Success);
    // The request was read and recorded before the connection was closed, so a test can see that
    // it did arrive.
    QCOMPARE(m_server->lastRequest(QStringLiteral("connexion.php"))->field(QStringLiteral("login")),
             QStringLiteral("ulmaro"));

    // Only that one request: the same client reconnects and gets the real answer.
    QCOMPARE(answerOf(c.Post("/taviro/connexion.php", "login=ulmaro&password=ulmaro2024",
                             "application/x-www-form-urlencoded"))
                 .json.value(QStringLiteral("success")),
             QJsonValue(true));
}

void StandinTest::scriptedDropIsAConnectionErrorForQt()
{
    // The same drop seen by Qt's client, which keeps connections open and reuses them, and so may
    // react otherwise than httplib.
    QNetworkAccessManager network;
    const QUrl url(m_server->rootUrl() + QStringLiteral("connexion.php"));
    // Posts and waits in an event loop until the reply is finished, ten seconds at most. The test
    // for isFinished() comes first because a signal already sent would not be caught by the wait.
    const auto post = [&](const QByteArray& body) {
        QNetworkRequest request(url);
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QByteArray("application/x-www-form-urlencoded"));
        QNetworkReply* reply = network.post(request, body);
        QSignalSpy finished(reply, &QNetworkReply::finished);
        if (!reply->isFinished())
            finished.wait(10000);
        // deleteLater() only marks the reply for deletion. It is still there on the next line,
        // which reads the error and the body before the event loop runs again.
        reply->deleteLater();
        return std::make_pair(reply->error(), reply->readAll());
    };
    const QByteArray good = form(QStringLiteral("ulmaro"), QStringLiteral("ulmaro2024"));

    // The program's manager has talked to the server before the failure.
    QCOMPARE(post(good).first, QNetworkReply::NoError);
    // Scripted after a first exchange that succeeded, so that the drop can hit a connection
    // already in use.
    m_server->scriptNext(QStringLiteral("connexion.php"), ScriptedReply::drop());
    const auto [error, body] = post(good);
    QCOMPARE(error, QNetworkReply::RemoteHostClosedError);
    QVERIFY(body.isEmpty());
    // Qt did not silently send it again.
    QCOMPARE(m_server->requests().size(), 2);

    const auto [afterError, afterBody] = post(good);
    QCOMPARE(afterError, QNetworkReply::NoError);
    QCOMPARE(QJsonDocument::fromJson(afterBody).object().value(QStringLiteral("success")), QJsonValue(true));
}

void StandinTest::heldRequestWaitsForItsRelease()
{
    // The two replies are told apart by their text. The first request takes "premier" when it
    // arrives and keeps it while it is held, which is why the second one gets "second" although it
    // is answered earlier.
    const QString path = QStringLiteral("YULMARO/statistiques.php");
    m_server->scriptNext(path, ScriptedReply::respond(200, "premier"));
    m_server->scriptNext(path, ScriptedReply::respond(200, "second"));
    m_server->holdNext(path);
    QNetworkAccessManager network;
    const QNetworkRequest request(QUrl(m_server->rootUrl() + path));
    std::unique_ptr<QNetworkReply> first(network.get(request));
    // get() only starts the request, so the test lets the event loop run until the server reports
    // it as held. Sending the second request sooner could let it arrive first and be held in its
    // place.
    QTRY_COMPARE(m_server->heldCount(path), 1);
    QCOMPARE(m_server->requests().size(), 1);

    // A later request is not held, and keeps the scripted reply of its place.
    std::unique_ptr<QNetworkReply> second(network.get(request));
    QTRY_VERIFY(second->isFinished());
    QCOMPARE(second->readAll(), QByteArray("second"));
    QVERIFY(!first->isFinished());
    QCOMPARE(m_server->heldCount(path), 1);

    // release() tells whether there was a request to let go: true for the one held, false right
    // after, when the count is back to zero.
    QVERIFY(m_server->release(path));
    QCOMPARE(m_server->heldCount(path), 0);
    QVERIFY(!m_server->release(path));
    QTRY_VERIFY(first->isFinished());
    QCOMPARE(first->error(), QNetworkReply::NoError);
    QCOMPARE(first->readAll(), QByteArray("premier"));
}

// Uses a server of its own, since stopping the shared one would end the tests that follow.
void StandinTest::stopLetsHeldRequestsGo()
{
    Options options;
    options.fastPasswordHashing = true;
    Server server(options);
    QVERIFY(server.start());
    server.holdNext(QStringLiteral("connexion.php"));
    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(server.rootUrl() + QStringLiteral("connexion.php")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/x-www-form-urlencoded"));
    std::unique_ptr<QNetworkReply> reply(
        network.post(request, form(QStringLiteral("a"), QStringLiteral("b"))));
    // The request must be known to be held before stop() is called; otherwise the test could pass
    // without a held request.
    QTRY_COMPARE(server.heldCount(QStringLiteral("connexion.php")), 1);

    QElapsedTimer timer;
    timer.start();
    server.stop();
    // Two seconds are far more than letting one request go takes. A stop that waited for the
    // client or for a release would run past them.
    QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(server.heldCount(QStringLiteral("connexion.php")), 0);
    // The test does not say how the reply ends, with an answer or an error, but it must end: a
    // page waiting for it must not hang.
    QTRY_VERIFY(reply->isFinished());
}

void StandinTest::stopDoesNotWaitForAnIdleClient()
{
    // Three clients are connected when the server stops: one idle after a full exchange, one that
    // sent nothing and one that sent half a head. None of them may keep stop() waiting.
    Options options;
    options.demo = true;
    options.fastPasswordHashing = true;
    Server server(options);
    QVERIFY(server.start());
    // Outlives the server, as a page's client may in the program's tests.
    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(server.rootUrl() + QStringLiteral("connexion.php")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/x-www-form-urlencoded"));
    QNetworkReply* reply = network.post(request, form(QStringLiteral("bn"), QStringLiteral("bn2024")));
    QSignalSpy finished(reply, &QNetworkReply::finished);
    QVERIFY(finished.wait(10000));
    QCOMPARE(reply->error(), QNetworkReply::NoError);
    reply->deleteLater();
    // Nor for a client that connected and sent nothing, or only part of its request.
    QTcpSocket silent;
    silent.connectToHost(QStringLiteral("127.0.0.1"), quint16(server.port()));
    QVERIFY(silent.waitForConnected(5000));
    QTcpSocket started;
    started.connectToHost(QStringLiteral("127.0.0.1"), quint16(server.port()));
    QVERIFY(started.waitForConnected(5000));
    // The blank line that ends the head is missing, so the server is still waiting for the rest of
    // this request when it is stopped.
    started.write("GET /taviro/x.php HTTP/1.1\r\nHost: 127.0.0.1\r\n");
    QVERIFY(started.waitForBytesWritten(5000));

    QElapsedTimer timer;
    timer.start();
    server.stop();
    QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
}

void StandinTest::servesMediaWithContentType_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("contentType");
    // The type follows the extension, read without regard to case. An unknown extension gets the
    // general binary type, which a browser does not try to display.
    QTest::newRow("png") << "fidele/photo.png" << QByteArray("image/png");
    QTest::newRow("jpg, upper-case") << "fidele/PHOTO.JPG" << QByteArray("image/jpeg");
    QTest::newRow("jpeg") << "jeunes/a.jpeg" << QByteArray("image/jpeg");
    QTest::newRow("gif") << "b.gif" << QByteArray("image/gif");
    QTest::newRow("webp") << "c.webp" << QByteArray("image/webp");
    QTest::newRow("pdf") << "rapports/2024/bilan.pdf" << QByteArray("application/pdf");
    QTest::newRow("anything else") << "d.bin" << QByteArray("application/octet-stream");
}

void StandinTest::servesMediaWithContentType()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, contentType);
    const QString path = QDir(m_media).filePath(file);
    // Some rows name a file in folders that do not exist yet, and opening a file for writing does
    // not create them.
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    // The same PNG start is written under each name, so the expected types can only come from the
    // extension. The name at the end makes each file different, which shows that the right one was
    // served.
    const QByteArray content = kPng + file.toUtf8();
    out.write(content);
    out.close();

    const Answer answer = answerOf(client().Get(("/taviro/" + file).toStdString()));
    QCOMPARE(answer.status, 200);
    QCOMPARE(answer.contentType, contentType);
    QCOMPARE(answer.contentTypeOptions, QByteArray("nosniff"));
    QCOMPARE(answer.body, content);
}

void StandinTest::refusesPathsOutsideMedia_data()
{
    // Everything here names tmp/secret.txt or tmp/media-voisin/secret.txt; media is tmp/media.
    const QString secret = m_dir.filePath(QStringLiteral("secret.txt"));
    // The rows spell the same few targets in different ways: plain, percent-encoded, through
    // backslashes, as an absolute path and through links inside media. Each must look to the
    // client like a file that does not exist.
    QTest::addColumn<QString>("target");
    QTest::newRow("..") << "/taviro/../secret.txt";
    QTest::newRow("encoded ..") << "/taviro/%2e%2e/secret.txt";
    QTest::newRow("encoded .. and slash") << "/taviro/%2E%2E%2Fsecret.txt";
    QTest::newRow(".. below a folder") << "/taviro/fidele/../../secret.txt";
    QTest::newRow("encoded .. below a folder") << "/taviro/fidele/..%2F..%2Fsecret.txt";
    QTest::newRow("backslashes") << "/taviro/..%5Csecret.txt";
    QTest::newRow("absolute path") << "/taviro/" + secret;
    QTest::newRow("encoded absolute path")
        << "/taviro/" + QString::fromLatin1(QUrl::toPercentEncoding(secret));
    // The name goes on behind the NUL, while a C function would stop there and open lien.txt, a
    // link out of the folder.
    QTest::newRow("NUL byte") << "/taviro/lien.txt%00.png";
    QTest::newRow("link to a file outside") << "/taviro/lien.txt";
    QTest::newRow("link to a folder outside") << "/taviro/dehors/secret.txt";
    // The link leads to media-voisin, whose path begins with the letters of media. A comparison of
    // paths as plain text would take it for something inside media.
    QTest::newRow("link to a sibling named like media") << "/taviro/voisin/secret.txt";
    QTest::newRow("the media folder itself") << "/taviro/";
    QTest::newRow("a folder") << "/taviro/fidele";
}

void StandinTest::refusesPathsOutsideMedia()
{
    // The folders, files and links are made for each row. From the second row on the links exist
    // already and link() fails, which changes nothing, so its result is not looked at.
    QFETCH(QString, target);
    const QByteArray secretText("ne doit jamais sortir");
    const QDir tmp(m_dir.path());
    QVERIFY(QDir().mkpath(tmp.filePath(QStringLiteral("media/fidele"))));
    QVERIFY(QDir().mkpath(tmp.filePath(QStringLiteral("media-voisin"))));
    for (const QString& name : {QStringLiteral("secret.txt"), QStringLiteral("media-voisin/secret.txt")}) {
        QFile file(tmp.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(secretText);
    }
    QFile::link(tmp.filePath(QStringLiteral("secret.txt")), tmp.filePath(QStringLiteral("media/lien.txt")));
    QFile::link(tmp.path(), tmp.filePath(QStringLiteral("media/dehors")));
    QFile::link(tmp.filePath(QStringLiteral("media-voisin")), tmp.filePath(QStringLiteral("media/voisin")));

    const Answer answer = answerOf(client().Get(target.toStdString()));
    // Checked before the status, so that a failure shows the leaked text itself.
    QVERIFY2(!answer.body.contains(secretText), answer.body.constData());
    verifyJsonFailure(answer, 404);
}

// Calls storeMedia directly on a Server::Impl with an empty folder, without a route around it, to
// see exactly which files appear.
void StandinTest::storedUploadGetsAFreshNameOfItsType()
{
    QTemporaryDir dir;
    Options options;
    options.mediaDir = dir.path();
    Server::Impl impl(options);
    QVERIFY(impl.error.isEmpty());

    const std::optional<QString> first = storeMedia(impl, QStringLiteral("fidele"), kPng);
    const std::optional<QString> second = storeMedia(impl, QStringLiteral("fidele"), kPng);
    QVERIFY(first && second);
    // The name is 32 hexadecimal digits and an extension taken from the content. The same bytes
    // stored twice get two names, so deleting one row's file cannot remove another row's.
    QVERIFY2(QRegularExpression(QStringLiteral("^fidele/[0-9a-f]{32}\\.png$")).match(*first).hasMatch(),
             qPrintable(*first));
    QVERIFY(*first != *second);
    // Goes through the same lookup that turns a stored name into a path, so a name from storeMedia
    // must be one that resolveMediaFile accepts.
    const std::optional<std::filesystem::path> file = resolveMediaFile(impl.mediaRoot, *first);
    QVERIFY(file);
    QFile stored(QString::fromStdString(file->string()));
    QVERIFY(stored.open(QIODevice::ReadOnly));
    QCOMPARE(stored.readAll(), kPng);

    QCOMPARE(
        storeMedia(impl, QStringLiteral("rapports"), QByteArray("%PDF-1.7\n")).value_or(QString()).right(4),
        QStringLiteral(".pdf"));
    // Content of no known type is refused, and so is a folder that leads out of the media root, be
    // it by two dots or as an absolute path.
    QVERIFY(!storeMedia(impl, QStringLiteral("fidele"), QByteArray("<?php system($_GET['c']); ?>")));
    QVERIFY(!storeMedia(impl, QStringLiteral("../dehors"), kPng));
    QVERIFY(!storeMedia(impl, QStringLiteral("/tmp"), kPng));
    // Two folders and nothing beside them: the three refused calls created no file and no folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList({QStringLiteral("fidele"), QStringLiteral("rapports")}));
}

// A loaded machine may let a client connect well before it sends its first byte.
void StandinTest::slowClientIsAnswered()
{
    // A bare socket is used because an HTTP client would send its request as soon as it is
    // connected.
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(m_server->port()));
    QVERIFY(socket.waitForConnected(5000));
    // A second and a half with no byte sent. A server that gave up on a quiet connection sooner
    // would fail the check below.
    QThread::msleep(1500);
    const QByteArray body = form(QStringLiteral("bn"), QStringLiteral("bn2024"));
    socket.write("POST /taviro/connexion.php HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                 "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                 QByteArray::number(body.size()) + "\r\n\r\n" + body);
    QVERIFY(socket.waitForBytesWritten(5000));
    QByteArray reply;
    // The reply can come in several pieces. The loop ends when the server closes the connection or
    // when five seconds pass without data.
    while (socket.waitForReadyRead(5000))
        reply += socket.readAll();
    reply += socket.readAll();
    QVERIFY2(reply.startsWith("HTTP/1.1 200"), reply.constData());
    QVERIFY2(reply.contains(R"("success":true)"), reply.constData());
}

// Connections that send nothing, or the head of their request and no more, hold no worker: a client
// that speaks is answered at once, however many more of them there are than workers.
void StandinTest::silentConnectionsHoldUpNoClient()
{
    // The sockets are kept in a list so that they stay open to the end of the test; a socket
    // destroyed in the loop would free what it held.
    std::vector<std::unique_ptr<QTcpSocket>> waiting;
    for (int i = 0; i < 64; ++i) {
        auto& socket = waiting.emplace_back(std::make_unique<QTcpSocket>());
        socket->connectToHost(QStringLiteral("127.0.0.1"), quint16(m_server->port()));
        QVERIFY(socket->waitForConnected(5000));
        // The even ones send nothing at all, the odd ones send a head without its closing blank
        // line: 32 of each kind.
        if (i % 2 == 0)
            continue;
        socket->write("POST /taviro/connexion.php HTTP/1.1\r\nHost: 127.0.0.1\r\n");
        QVERIFY(socket->waitForBytesWritten(5000));
    }
    // Far within the time-out that would free workers held by them.
    httplib::Client speaking = client();
    speaking.set_read_timeout(20, 0);
    const Answer answer = answerOf(speaking.Post(
        "/taviro/connexion.php", form(QStringLiteral("bn"), QStringLiteral("bn2024")).toStdString(),
        "application/x-www-form-urlencoded"));
    QCOMPARE(answer.json.value(QStringLiteral("success")), QJsonValue(true));
}

// Nor do connections that send a whole head and then their body slowly, in part or not at all: a
// client that speaks is answered at once, however many more of them there are than workers.
void StandinTest::waitingBodiesHoldUpNoClient()
{
    Options options;
    options.fastPasswordHashing = true;
    // Far longer than the client below waits: a worker held by a body would stay held.
    options.requestTimeoutMs = 120 * 1000;
    Server server(options);
    QVERIFY(server.start());
    const QByteArray head = "POST /taviro/connexion.php HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                            "Content-Type: application/x-www-form-urlencoded\r\n";
    // The four ways for a body to stay unfinished: announced and absent, announced as 100 bytes
    // with 13 sent, one chunk of 8 bytes without an end, and chunked with no chunk at all.
    const QList<QByteArray> starts = {
        head + "Content-Length: 100\r\n\r\n",
        head + "Content-Length: 100\r\n\r\nlogin=bn&pass",
        head + "Transfer-Encoding: chunked\r\n\r\n8\r\nlogin=bn\r\n",
        head + "Transfer-Encoding: chunked\r\n\r\n",
    };
    std::vector<std::unique_ptr<QTcpSocket>> waiting;
    // Eight more than the worker threads httplib is built with. If each waiting body held a
    // worker, none would be left for the client that follows.
    for (int i = 0; i < int(CPPHTTPLIB_THREAD_POOL_COUNT) + 8; ++i) {
        auto& socket = waiting.emplace_back(std::make_unique<QTcpSocket>());
        socket->connectToHost(QStringLiteral("127.0.0.1"), quint16(server.port()));
        QVERIFY(socket->waitForConnected(5000));
        socket->write(starts.at(i % starts.size()));
        QVERIFY(socket->waitForBytesWritten(5000));
    }
    httplib::Client speaking("127.0.0.1", server.port());
    speaking.set_read_timeout(20, 0);
    const Answer answer = answerOf(speaking.Post(
        "/taviro/connexion.php", form(QStringLiteral("personne"), QStringLiteral("x")).toStdString(),
        "application/x-www-form-urlencoded"));
    // This server has no demo accounts, so the login is refused. A refusal with status 200 comes
    // from the login handler itself, which shows that a worker was free to run it.
    QCOMPARE(answer.status, 200);
    QCOMPARE(answer.json.value(QStringLiteral("success")), QJsonValue(false));
}

void StandinTest::slowRequestIsCutOff_data()
{
    // Each row is the beginning of a request that the test then continues one letter at a time:
    // within a header, where a body should begin, inside a chunk and inside a body of known
    // length.
    QTest::addColumn<QByteArray>("start");

    QTest::newRow("its head a byte at a time") << QByteArray("GET /taviro/x.php HTTP/1.1\r\nX-Goutte: ");
    QTest::newRow("its head, then no body") << QByteArray(
        "POST /taviro/connexion.php HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 100000\r\n\r\n");
    // A chunk size is written in hexadecimal, so 100000 announces 1048576 bytes. At one byte every
    // 20 ms the chunk would take hours to fill.
    QTest::newRow("its body in chunks a byte at a time") << QByteArray(
        "POST /taviro/connexion.php HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n\r\n"
        "100000\r\nlogin=");
    QTest::newRow("its body a byte at a time") << QByteArray(
        "POST /taviro/connexion.php HTTP/1.1\r\nHost: 127.0.0.1\r\n"
        "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 100000\r\n\r\nlogin=");
}

// A request must come whole within its time-out, counted from its connection: a client that keeps
// sending a byte now and then is cut off all the same.
void StandinTest::slowRequestIsCutOff()
{
    QFETCH(QByteArray, start);
    Options options;
    options.fastPasswordHashing = true;
    // Short enough for a quick test, yet 15 times the gap between two bytes. A time-out that
    // started again with each byte would never run out here.
    options.requestTimeoutMs = 300;
    Server server(options);
    QVERIFY(server.start());
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(server.port()));
    QVERIFY(socket.waitForConnected(5000));
    socket.write(start);
    // A byte far more often than the time-out: no wait between two bytes is ever that long.
    QTimer drip;
    // The socket is given as the context of the connection, so the timer stops calling the lambda
    // when the socket is gone.
    connect(&drip, &QTimer::timeout, &socket, [&socket] { socket.write("a"); });
    drip.start(20);
    // The limit is generous for a slow machine. What counts is that the server closes the
    // connection at all while bytes keep coming.
    QTRY_VERIFY_WITH_TIMEOUT(socket.state() == QAbstractSocket::UnconnectedState, 30000);
}

void StandinTest::photoMustDecodeAsItsType_data()
{
    QTest::addColumn<QByteArray>("photo");
    QTest::addColumn<bool>("accepted");
    // Real pictures written by Qt, so the accepted rows hold what a decoder can read. The refused
    // ones start with the right signature or hold part of a real file, and a check of the first
    // bytes would let them through.
    const QByteArray png = imageBytes("PNG");
    const QByteArray jpeg = imageBytes("JPEG");
    QTest::newRow("PNG") << png << true;
    QTest::newRow("JPEG") << jpeg << true;
    QTest::newRow("GIF") << kGif << true;
    QTest::newRow("PNG signature, then anything") << kPng << false;
    QTest::newRow("JPEG signature, then anything") << QByteArray("\xff\xd8\xff\xe0<?php echo 1; ?>") << false;
    QTest::newRow("GIF signature, then anything") << QByteArray("GIF89a<script>alert(1)</script>") << false;
    QTest::newRow("PNG cut short") << png.left(png.size() / 2) << false;
    QTest::newRow("a PNG behind JPEG's first bytes") << QByteArray("\xff\xd8\xff") + png << false;
    QTest::newRow("a page behind PNG's first bytes")
        << QByteArray("\x89PNG\r\n\x1a\n<html><script>alert(1)</script></html>") << false;
}

void StandinTest::photoMustDecodeAsItsType()
{
    QFETCH(QByteArray, photo);
    QFETCH(bool, accepted);
    // The row's name is part of the church's, so each row looks at a member list that no other row
    // has touched.
    const QString church = QStringLiteral("Église du décodage %1").arg(QTest::currentDataTag());
    const QStringList before = filesIn(QDir(m_media).filePath(QStringLiteral("fidele")));

    const Answer answer =
        answerOf(client().Post("/taviro/enregistrerFidele.php", memberItems(church, photo)));
    // A refused photo is answered with status 200 and success false, like a refused login; the
    // client reads the outcome from the body.
    QCOMPARE(answer.status, 200);
    QCOMPARE(answer.json.value(QStringLiteral("success")), QJsonValue(accepted));
    const QJsonArray rows = members(church);
    const QStringList after = filesIn(QDir(m_media).filePath(QStringLiteral("fidele")));
    if (!accepted) {
        QCOMPARE(answer.json.value(QStringLiteral("message")).toString(),
                 QStringLiteral("La photo doit être une image PNG, JPEG ou GIF."));
        // Neither the member nor the file is kept: a refused photo refuses the whole entry and
        // does not store a member without one.
        QVERIFY(rows.isEmpty());
        QCOMPARE(after, before);
        return;
    }
    QCOMPARE(rows.size(), 1);
    const Answer served = getPhoto(rows.at(0).toObject().value(QStringLiteral("photo")).toString());
    QCOMPARE(served.status, 200);
    // The photo is decoded to check it but served byte for byte as it was sent, not written anew.
    QCOMPARE(served.body, photo);
    QCOMPARE(served.contentTypeOptions, QByteArray("nosniff"));
    QCOMPARE(after.size(), before.size() + 1);
}

// What is on disk follows the rows: a photo is served while a member names it, and not after.
void StandinTest::photoFilesFollowTheirRows()
{
    const QString church = QStringLiteral("Église des portraits");
    const QString folder = QDir(m_media).filePath(QStringLiteral("fidele"));
    const QByteArray first = imageBytes("PNG", 8, 0x336699);
    QCOMPARE(answerOf(client().Post("/taviro/enregistrerFidele.php", memberItems(church, first)))
                 .json.value(QStringLiteral("success")),
             QJsonValue(true));
    QJsonObject row = members(church).at(0).toObject();
    // This list gives the id as text, and that text is what the change and the deletion below send
    // back.
    const QString id = row.value(QStringLiteral("ID_FIDELE")).toString();
    const QString firstName = row.value(QStringLiteral("photo")).toString();
    const Answer firstServed = getPhoto(firstName);
    QCOMPARE(firstServed.status, 200);
    QCOMPARE(firstServed.contentType, QByteArray("image/png"));
    QCOMPARE(firstServed.body, first);

    // A new photo replaces the file, not only the name.
    const QByteArray second = imageBytes("JPEG", 8, 0x993366);
    QCOMPARE(answerOf(client().Post("/taviro/modifierFidele.php", memberItems(church, second, id)))
                 .json.value(QStringLiteral("success")),
             QJsonValue(true));
    row = members(church).at(0).toObject();
    const QString secondName = row.value(QStringLiteral("photo")).toString();
    // A change gets a new file name, so a copy of the old photo kept under its address cannot be
    // shown for the new one.
    QVERIFY(secondName != firstName);
    verifyJsonFailure(getPhoto(firstName), 404);
    // Looks in the folder itself as well, because a 404 alone would also be the answer if the file
    // were still there but no longer served.
    QVERIFY(!filesIn(folder).contains(firstName));
    const Answer secondServed = getPhoto(secondName);
    QCOMPARE(secondServed.status, 200);
    QCOMPARE(secondServed.contentType, QByteArray("image/jpeg"));
    QCOMPARE(secondServed.body, second);

    // A change without a photo keeps the one there is.
    QCOMPARE(answerOf(client().Post("/taviro/modifierFidele.php", memberItems(church, {}, id)))
                 .json.value(QStringLiteral("success")),
             QJsonValue(true));
    QCOMPARE(members(church).at(0).toObject().value(QStringLiteral("photo")).toString(), secondName);
    QCOMPARE(getPhoto(secondName).status, 200);

    // Deleting the member deletes its photo.
    const QByteArray deletion = QJsonDocument(QJsonObject{{QStringLiteral("id_fidele"), id}}).toJson();
    QCOMPARE(answerOf(client().Post("/taviro/supprimeFidele.php", deletion.toStdString(), "application/json"))
                 .json.value(QStringLiteral("success")),
             QJsonValue(true));
    verifyJsonFailure(getPhoto(secondName), 404);
    QVERIFY(!filesIn(folder).contains(secondName));
}

void StandinTest::failedRowWriteLeavesPhotosAsTheyWere_data()
{
    // Each route is paired with the SQL statement that it must run to do its work and that the
    // trigger will refuse.
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("refusedStatement");
    QTest::newRow("entry") << "enregistrerFidele.php"
                           << "INSERT";
    QTest::newRow("change with a new photo") << "modifierFidele.php"
                                             << "UPDATE";
    QTest::newRow("deletion") << "supprimeFidele.php"
                              << "DELETE";
}

// The store refuses the row (a trigger stands in for a full disk or a broken file): no photo file is
// left without its row, and the row's own photo is still there.
void StandinTest::failedRowWriteLeavesPhotosAsTheyWere()
{
    QFETCH(QString, route);
    QFETCH(QString, refusedStatement);
    QTemporaryDir dir;
    Options options;
    options.mediaDir = dir.path();
    options.fastPasswordHashing = true;
    Server::Impl impl(options);
    QVERIFY(impl.error.isEmpty());
    const QString church = QStringLiteral("Église en panne");
    const QString folder = QDir(dir.path()).filePath(QStringLiteral("fidele"));
    // The member is entered before the trigger exists, as the INSERT row would otherwise refuse
    // this one too. It gives each case a row and a photo that must survive.
    QCOMPARE(
        callRoute(impl, QStringLiteral("enregistrerFidele.php"), memberRequest(church, imageBytes("PNG")))
            .json.value(QStringLiteral("success")),
        QJsonValue(true));
    const SqlResult seeded = impl.db.run(QStringLiteral("SELECT ID_FIDELE, photo FROM fideles"));
    QVERIFY(seeded.ok && seeded.rows.size() == 1);
    const QString id = seeded.first()->value(QStringLiteral("ID_FIDELE")).toString();
    const QString photo = seeded.first()->value(QStringLiteral("photo")).toString();
    QCOMPARE(filesIn(folder), QStringList{photo});

    // The trigger aborts the statement before it changes a row, so the handler sees a failed write
    // although the database is otherwise in order.
    QVERIFY(impl.db
                .run(QStringLiteral(
                         "CREATE TRIGGER panne BEFORE %1 ON fideles BEGIN SELECT RAISE(ABORT, 'panne'); END")
                         .arg(refusedStatement))
                .ok);
    RecordedRequest request;
    if (route == QLatin1String("supprimeFidele.php")) {
        request.headers.append({QStringLiteral("Content-Type"), QStringLiteral("application/json")});
        request.body = QJsonDocument(QJsonObject{{QStringLiteral("id_fidele"), id}}).toJson();
    } else {
        // The new picture has another colour and so other bytes. The id is passed for the change
        // alone; an entry without one tries to add a second member.
        request = memberRequest(church, imageBytes("PNG", 8, 0xCC0000),
                                route == QLatin1String("modifierFidele.php") ? id : QString());
    }
    verifyJsonFailure(callRoute(impl, route, request), 500);

    // The folder holds exactly the photo from before. A new file left behind would make the list
    // longer, and a photo deleted before its row would make it empty.
    QCOMPARE(filesIn(folder), QStringList{photo});
    const SqlResult after = impl.db.run(QStringLiteral("SELECT photo FROM fideles"));
    QVERIFY(after.ok && after.rows.size() == 1);
    QCOMPARE(after.first()->value(QStringLiteral("photo")).toString(), photo);
}

void StandinTest::overlongFieldsAreRefused_data()
{
    // The limit is 4096 characters for one field, and it holds for form fields, multipart text and
    // JSON members alike. The last column names the key in which the route puts its message.
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("refusal"); // empty: accepted, whatever the handler then says
    QTest::addColumn<QString>("messageKey");

    const QString formType = QStringLiteral("application/x-www-form-urlencoded");
    const QString tooLong = QStringLiteral("Champ trop long : %1 (4096 caractères au plus).");
    const QByteArray limit(4096, 'x');
    const QByteArray over(4097, 'x');
    QTest::newRow("form field at the limit")
        << "connexion.php" << formType << "login=bn&password=" + limit << QString() << "message";
    QTest::newRow("form field over the limit")
        << "connexion.php" << formType << "login=bn&password=" + over << tooLong.arg("password") << "message";
    // 2048 plain letters and 2048 accented ones make 4096 characters but 6144 bytes in UTF-8. A
    // limit counted in bytes would refuse them.
    QTest::newRow("accented letters count once")
        << "connexion.php" << formType
        << "login=bn&password=" + QByteArray(4096 / 2, 'x') + QByteArray("%C3%A9").repeated(4096 / 2)
        << QString() << "message";
    // The route does not use this field, and the request is refused all the same: the limit is
    // applied to what was sent, not to what is read.
    QTest::newRow("field nobody reads")
        << "connexion.php" << formType << "login=bn&password=bn2024&commentaire=" + over
        << tooLong.arg("commentaire") << "message";

    // Writes the multipart body by hand so that a row can choose the header of a part freely, for
    // instance a photo without a file name. The same boundary stands in the content type below.
    const auto multipart = [](const QList<QPair<QByteArray, QByteArray>>& parts) {
        QByteArray body;
        for (const auto& [header, content] : parts)
            body += "--b0undary\r\nContent-Disposition: form-data; " + header + "\r\n\r\n" + content + "\r\n";
        return body + "--b0undary--\r\n";
    };
    const QString multipartType = QStringLiteral("multipart/form-data; boundary=b0undary");
    QTest::newRow("multipart text field over the limit")
        << "enregistrerFidele.php" << multipartType << multipart({{R"(name="nom")", over}})
        << tooLong.arg("nom") << "message";
    // Without a file name the photo looks like a text field. The noise makes the picture far
    // larger than 4096 bytes, and it must still not be measured as text.
    QTest::newRow("photo without a file name, larger than a field")
        << "enregistrerFidele.php" << multipartType
        << multipart({{R"(name="nom")", "Aya"}, {R"(name="photo")", imageBytes("PNG", 128, 0, true)}})
        << QString() << "message";

    const auto json = [](const QJsonObject& object) { return QJsonDocument(object).toJson(); };
    QTest::newRow("JSON member over the limit")
        << "supprimer_cellule.php"
        << "application/json" << json({{"id_cellule", "1"}, {"eglise_locale", QString::fromLatin1(over)}})
        << tooLong.arg("eglise_locale") << "message";
    // The sign-up pages read their refusals from "error".
    QTest::newRow("sign-up member over the limit")
        << "creation_compte_dovuduz.php"
        << "application/json"
        << json({{"login", QString::fromLatin1(over)}, {"email", "a@b.org"}, {"password", "secret1"}})
        << tooLong.arg("login") << "error";
}

void StandinTest::overlongFieldsAreRefused()
{
    QFETCH(QString, route);
    QFETCH(QString, contentType);
    QFETCH(QByteArray, body);
    QFETCH(QString, refusal);
    QFETCH(QString, messageKey);

    const Answer answer = answerOf(
        client().Post(("/taviro/" + route).toStdString(), body.toStdString(), contentType.toStdString()));
    // An accepted row may still be refused by its handler for another reason, such as a wrong
    // password. Only the message about the length is excluded, and a status of 0 would mean no
    // answer at all.
    if (refusal.isEmpty()) {
        QVERIFY2(answer.status != 400 ||
                     !answer.json.value(messageKey).toString().startsWith(QStringLiteral("Champ trop long")),
                 answer.body.constData());
        QVERIFY2(answer.status != 0, "no answer");
        return;
    }
    QCOMPARE(answer.status, 400);
    QCOMPARE(mediaType(answer.contentType), QByteArray("application/json"));
    QCOMPARE(answer.json.value(QStringLiteral("success")), QJsonValue(false));
    QCOMPARE(answer.json.value(messageKey).toString(), refusal);
}

void StandinTest::refusesBadValuesAndStoresNothing_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("refusal"); // empty: stored

    // The object is taken by value, so each row gets its own copy of the common fields with one
    // value added or replaced. The common object stays as it is for the next row.
    const auto json = [](QJsonObject object, const char* key, const QJsonValue& value) {
        object.insert(QString::fromLatin1(key), value);
        return QJsonDocument(object).toJson(QJsonDocument::Compact);
    };
    const QString church = QStringLiteral("Bethel");

    const QString dueType = QStringLiteral("YULMARO/ajouter_type_cotisationYULMARO.php");
    // The amount is missing here and is added by each row, so the rows differ in nothing else. The
    // objects for the other routes follow the same plan.
    const QJsonObject dueTypeBody{{"libelle", "Mensuelle"}, {"eglise_locale", church}, {"annee", 2024}};
    const QString dueTypeRefusal = QStringLiteral("Le champ « montant » doit être un nombre entier positif.");
    QTest::newRow("due type, negative") << dueType << "json" << json(dueTypeBody, "montant", -500)
                                        << "types_cotisation_yulmaro" << dueTypeRefusal;
    QTest::newRow("due type, zero") << dueType << "json" << json(dueTypeBody, "montant", 0)
                                    << "types_cotisation_yulmaro" << dueTypeRefusal;
    QTest::newRow("due type, positive")
        << dueType << "json" << json(dueTypeBody, "montant", 500) << "types_cotisation_yulmaro" << QString();

    const QString due = QStringLiteral("YULMARO/ajouter_cotisation_yulmaro.php");
    // ID_JEUNE 1 is the youth that the test inserts before it calls the route.
    const QJsonObject dueBody{{"ID_JEUNE", 1},
                              {"annee", 2024},
                              {"type_cotisation", "Mensuelle"},
                              {"mois", "Mars"},
                              {"nom", "KONAN"},
                              {"prenom", "Awa"},
                              {"eglise_locale", church},
                              {"date_paiement", "2024-03-05"}};
    QTest::newRow("due, zero") << due << "json" << json(dueBody, "montant", 0) << "cotisations_yulmaro"
                               << QStringLiteral("Données de cotisation invalides.");
    QTest::newRow("due, positive") << due << "json" << json(dueBody, "montant", 1500.5)
                                   << "cotisations_yulmaro" << QString();

    const QJsonObject caseBody{{"personne_assistee", "Awa"},
                               {"dateCas", "2024-03-05"},
                               {"resume", "Soins"},
                               {"eglise_locale", church}};
    const QString caseRefusal =
        QStringLiteral("La valeur de l'assistance doit être un nombre entier de francs, positif.");
    QTest::newRow("social case, zero")
        << "saisie_cas_social.php"
        << "json" << json(caseBody, "valeur_assistance", 0) << "cas_sociaux" << caseRefusal;
    QTest::newRow("youth social case, zero")
        << "YULMARO/saisie_cas_socialYULMARO.php"
        << "json" << json(caseBody, "valeur_assistance", 0) << "cas_sociaux_yulmaro" << caseRefusal;
    QTest::newRow("social case, positive")
        << "saisie_cas_social.php"
        << "json" << json(caseBody, "valeur_assistance", 2500) << "cas_sociaux" << QString();

    const QString gift = QStringLiteral("enregistrer_don.php");
    const QJsonObject giftBody{{"nature", "Espèces"},
                               {"eglise_locale", church},
                               {"commentaire", ""},
                               {"donateur", "Awa"},
                               {"dateDon", "2024-03-03"}};
    QTest::newRow("donation, zero") << gift << "json" << json(giftBody, "valeur", "0") << "dons"
                                    << QStringLiteral(
                                           "La valeur du don doit être un nombre entier de francs, "
                                           "positif.");
    QTest::newRow("donation, positive")
        << gift << "json" << json(giftBody, "valeur", "25000") << "dons" << QString();

    const QString tithes = QStringLiteral("enregistrer_dimes_offrande.php");
    // One of the two sums may be zero but not both: the next row has offerings of 2500 without
    // tithes and is stored.
    QTest::newRow("tithes and offerings, both zero")
        << tithes << "form" << QByteArray("date=2024-03-03&dimes=0&offrandes=0&egliseLocale=Bethel")
        << "dimes_offrandes"
        << QStringLiteral("Les dîmes et les offrandes ne peuvent pas être nulles toutes les deux.");
    QTest::newRow("offerings without tithes")
        << tithes << "form" << QByteArray("date=2024-03-03&dimes=0&offrandes=2500&egliseLocale=Bethel")
        << "dimes_offrandes" << QString();

    const QString collection = QStringLiteral("ajouter_collecte_speciale.php");
    const QJsonObject collectionBody{
        {"eglise_locale", church}, {"date_collecte", "2024-03-03"}, {"commentaire", ""}};
    QTest::newRow("collection, zero")
        << collection << "json" << json(collectionBody, "montant_collecte", 0) << "collectes_speciales"
        << QStringLiteral("Le montant doit être un nombre positif avec au plus "
                          "deux décimales.");
    QTest::newRow("collection, positive")
        << collection << "json" << json(collectionBody, "montant_collecte", 25000.5) << "collectes_speciales"
        << QString();

    // Builds the fields of a meeting with a count and an attached file. The file is
    // percent-encoded because requestOf splits the text at ampersands and decodes each value.
    const auto meeting = [](const QByteArray& participants, const QByteArray& pdf) {
        return "date_reunion=2024-03-05&heure_debut=09:00&heure_fin=10:00&ordre_du_jour=Budget&eglise_locale="
               "Bethel&nombre_participant=" +
               participants + "&fichier_joint=" + pdf.toPercentEncoding();
    };
    const QString pdfRefusal = QStringLiteral("Le fichier joint doit être un document PDF.");
    // The least that passes as a document here: a header, an object, a trailer and an end mark. It
    // has no cross-reference at all.
    const QByteArray smallPdf("%PDF-1.4\n1 0 obj << >> endobj\ntrailer << >>\n%%EOF\n");
    QTest::newRow("meeting, PDF header then a web page")
        << "enregistrer_reunion.php"
        << "multipart" << meeting("3", "%PDF-1.4\n<html><body><script>alert(1)</script></body></html>\n")
        << "reunion" << pdfRefusal;
    QTest::newRow("meeting, web page inside a whole PDF")
        << "enregistrer_reunion.php"
        << "multipart" << meeting("3", "%PDF-1.4\n<!DOCTYPE html><p>x</p>\n%%EOF\n") << "reunion"
        << pdfRefusal;
    QTest::newRow("youth meeting, web page inside a whole PDF")
        << "YULMARO/enregistrer_reunionYULMARO.php"
        << "multipart" << meeting("3", "%PDF-1.7\n%\xe2\xe3\n<HTML><Script>x</Script>\n%%EOF")
        << "reunion_yulmaro" << pdfRefusal;
    // The end mark is missing, which is how a file looks when its transfer broke off.
    QTest::newRow("meeting, PDF cut short")
        << "enregistrer_reunion.php"
        << "multipart" << meeting("3", "%PDF-1.4\n1 0 obj << >> endobj\n") << "reunion" << pdfRefusal;
    // A reader runs a script named by an action, however its name is spelled.
    const auto pdfWith = [](const QByteArray& objects) {
        // Wraps objects between a header and a trailer, with no table and no "startxref". A reader
        // has to find the objects by looking through the file, which the cases on rebuilt files
        // rely on.
        return "%PDF-1.4\n" + objects + "\ntrailer << /Root 1 0 R >>\n%%EOF\n";
    };
    QTest::newRow("meeting, PDF opening on a script")
        << "enregistrer_reunion.php"
        << "multipart"
        << meeting("3",
                   pdfWith("1 0 obj << /Type /Catalog /OpenAction << /S /JavaScript /JS (app.alert(1)) >> "
                           ">> endobj"))
        << "reunion" << pdfRefusal;
    // In a PDF name "#" and two hexadecimal digits stand for a character: 61 is "a" and 53 is "S",
    // so these are /JavaScript and /JS. A search for the plain words would find neither.
    QTest::newRow("meeting, PDF naming its script with escapes")
        << "enregistrer_reunion.php"
        << "multipart"
        << meeting("3", pdfWith("1 0 obj <</OpenAction<</S/J#61vaScript/J#53 2 0 R>>>> endobj")) << "reunion"
        << pdfRefusal;
    QTest::newRow("youth meeting, PDF with a script on a link")
        << "YULMARO/enregistrer_reunionYULMARO.php"
        << "multipart" << meeting("3", pdfWith("4 0 obj << /Type /Annot /A << /JS 5 0 R >> >> endobj"))
        << "reunion_yulmaro" << pdfRefusal;
    // Nor may a string, a comment or a stream's data name one: a reader led there by the
    // cross-reference takes them for objects.
    const QList<std::pair<const char*, QByteArray>> namedAnywhere = {
        {"text and page content naming a script",
         pdfWith("1 0 obj << /Title (Budget /JS /JavaScript) /Length 12 >>\nstream\n/JS "
                 "/JavaScript\nendstream endobj")},
        {"a script named in a comment", pdfWith("1 0 obj << >> endobj\n% << /S /JavaScript >>")},
        {"a script named with escapes in a string", pdfWith("1 0 obj << /Title (x /J#53 1 0 R) >> endobj")},
        {"a launch in a stream's data",
         pdfWith("1 0 obj << /Length 20 >>\nstream\n<< /S /Launch /F (x.exe) >>\nendstream endobj")},
    };
    // The const references are bound to the list above, so no PDF is copied; addRow builds a tag
    // from each name, which Qt Test prints when a row fails.
    for (const auto& [name, pdf] : namedAnywhere)
        QTest::addRow("meeting, PDF with %s", name)
            << "enregistrer_reunion.php"
            << "multipart" << meeting("3", pdf) << "reunion" << pdfRefusal;
    // Names are compared whole: /JSON is not /JS, and /Launcher is not /Launch. A search for the
    // beginning alone would refuse ordinary documents.
    QTest::newRow("meeting, PDF with names that only begin like a script's or a launch's")
        << "enregistrer_reunion.php"
        << "multipart" << meeting("3", pdfWith("1 0 obj << /Title (/JSON /Launcher /JavaScripts) >> endobj"))
        << "reunion" << QString();
    // A reader takes objects from a compressed object stream as from the file itself.
    const auto objectStreamPdf = [](const QByteArray& objects, const QByteArray& filter, bool cut = false) {
        // Puts each line of `objects` into an object stream, numbered from 1, with the pairs of
        // number and offset in front. The filter decides whether the data is really compressed;
        // another filter name is written down without the data being encoded that way.
        QByteArray header;
        QByteArray bodies;
        int number = 1;
        for (const QByteArray& object : objects.split('\n')) {
            header += QByteArray::number(number++) + ' ' + QByteArray::number(bodies.size()) + ' ';
            bodies += object + '\n';
        }
        const QByteArray content = header + bodies;
        QByteArray data = filter == "/FlateDecode" ? qCompress(content).mid(4) : content;
        // Eight bytes are taken from the end before /Length is written, so the length agrees with
        // the data and it is the compressed data itself that ends too soon.
        if (cut)
            data.chop(8);
        return "%PDF-1.5\n10 0 obj << /Type /ObjStm /N " + QByteArray::number(number - 1) + " /First " +
               QByteArray::number(header.size()) + (filter.isEmpty() ? "" : " /Filter " + filter) +
               " /Length " + QByteArray::number(data.size()) + " >>\nstream\n" + data +
               "\nendstream\nendobj\ntrailer << /Root 1 0 R >>\n%%EOF\n";
    };
    const QByteArray scriptObjects =
        "<< /Type /Catalog /OpenAction 2 0 R >>\n<< /S /JavaScript /JS (app.alert(1)) >>";
    // What an ordinary document has: a place to open at, a page, a link to a web address that
    // waits for a click, and a go-to when the page opens. It is accepted when it can be read, so
    // the rows that use it with an unreadable stream show a refusal for that reason alone.
    const QByteArray inertObjects =
        "<< /Type /Catalog /Pages 2 0 R /OpenAction [3 0 R /XYZ null null 0] >>\n"
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>\n"
        "<< /Type /Page /Parent 2 0 R /Annots [<< /Subtype /Link /A << /S /URI "
        "/URI (https://exemple.org) >> >>] /AA << /O << /S /GoTo /D [3 0 R /Fit] >> >> >>";
    // Documents that would do something by themselves or whose content cannot be checked. A web
    // address is refused when it is opened without a click, directly, by reference, after a go-to
    // or when a page is shown.
    const QList<std::pair<const char*, QByteArray>> activePdfs = {
        {"script in a compressed object stream", objectStreamPdf(scriptObjects, "/FlateDecode")},
        {"script in an object stream without filter", objectStreamPdf(scriptObjects, "")},
        {"script in an object stream with no filter listed", objectStreamPdf(scriptObjects, "[]")},
        {"object stream of a filter not read", objectStreamPdf(inertObjects, "/LZWDecode")},
        {"object stream cut short", objectStreamPdf(inertObjects, "/FlateDecode", true)},
        {"launch on opening",
         pdfWith("1 0 obj << /Type /Catalog /OpenAction << /S /Launch /F (calc.exe) >> >> endobj")},
        {"launch on a link", pdfWith("4 0 obj << /Type /Annot /A << /S /Launch /F (x.exe) >> >> endobj")},
        {"web address on opening",
         pdfWith("1 0 obj << /Type /Catalog /OpenAction << /S /URI /URI (http://x.org) >> >> endobj")},
        {"web address on opening, by reference",
         pdfWith("1 0 obj << /Type /Catalog /OpenAction 2 0 R >> endobj\n2 0 obj << /S /URI /URI "
                 "(http://x.org) >> endobj")},
        {"web address after a go-to on opening",
         pdfWith("1 0 obj << /OpenAction << /S /GoTo /D [3 0 R /Fit] /Next [2 0 R] >> >> endobj\n"
                 "2 0 obj << /S /URI /URI (http://x.org) >> endobj")},
        {"web address when a page opens",
         pdfWith("3 0 obj << /Type /Page /AA << /O << /S /URI /URI (http://x.org) >> >> >> endobj")},
        {"opening on an object nowhere", pdfWith("1 0 obj << /Type /Catalog /OpenAction 9 0 R >> endobj")},
        {"web address on opening in a compressed object stream",
         objectStreamPdf("<< /Type /Catalog /OpenAction 2 0 R >>\n<< /S /URI /URI (http://x.org) >>",
                         "/FlateDecode")},
        {"opening action outside any object",
         pdfWith("trailer << /OpenAction << /S /URI /URI (http://x.org) >> >>")},
    };
    // Active content held anywhere, not only where the opening actions lead.
    const auto flate = [](const QByteArray& bytes) { return qCompress(bytes).mid(4); };
    // Writes a numbered stream object with its keys and a /Length counted from the data, so the
    // rows below are sound in form and differ in what they hold.
    const auto streamObject = [](int number, const QByteArray& keys, const QByteArray& data) {
        return QByteArray::number(number) + " 0 obj << " + keys + " /Length " +
               QByteArray::number(data.size()) + " >>\nstream\n" + data + "\nendstream endobj\n";
    };
    const QByteArray xfaTemplate =
        "<xdp:xdp xmlns:xdp=\"http://ns.adobe.com/xdp/\"><template><subform><event activity=\"docReady\">"
        "<script contentType=\"application/x-javascript\">app.alert(1)</script></event></subform></template>"
        "</xdp:xdp>";
    // A whole document with a script, used below as an attachment inside another one.
    const QByteArray scriptedPdf =
        pdfWith("1 0 obj << /Type /Catalog /OpenAction << /S /JavaScript /JS (app.alert(1)) >> >> endobj");
    // A document that shows its attachments. It refers to object 3 as the attached file, which
    // each row adds behind it.
    const QByteArray portfolio = "1 0 obj << /Type /Catalog /Collection << /D (a) /View /D >> /Names "
                                 "<< /EmbeddedFiles << /Names [(a) 2 0 R] >> >> >> endobj\n"
                                 "2 0 obj << /Type /Filespec /F (a.pdf) /EF << /F 3 0 R >> >> endobj\n";
    // The content lies one or more layers down: in a compressed form, in the code of a 3D model,
    // in an attachment, or in an attachment of an attachment. The second row adds its stream by
    // replacing the word "trailer" with the object followed by that word.
    const QList<std::pair<const char*, QByteArray>> heldPdfs = {
        {"a compressed XFA form whose script runs on opening",
         pdfWith("1 0 obj << /Type /Catalog /AcroForm << /Fields [] /XFA 2 0 R >> >> endobj\n" +
                 streamObject(2, "/Filter /FlateDecode", flate(xfaTemplate)))},
        {"an XFA form named in a compressed object stream, its script in a compressed stream",
         objectStreamPdf("<< /Type /Catalog /AcroForm << /XFA 11 0 R >> >>", "/FlateDecode")
             .replace("trailer", streamObject(11, "/Filter /FlateDecode", flate(xfaTemplate)) + "trailer")},
        {"3D JavaScript run when the model is set up",
         pdfWith("1 0 obj << /Type /Catalog >> endobj\n" +
                 streamObject(2, "/Type /3D /Subtype /U3D /OnInstantiate 3 0 R", "U3D") +
                 streamObject(3, "/Filter /FlateDecode", flate("host.getURL('http://x.org');")))},
        {"rich media started when its page opens, in a compressed object stream",
         objectStreamPdf("<< /Type /Catalog >>\n<< /Type /Annot /Subtype /RichMedia /RichMediaSettings "
                         "<< /Activation << /Condition /PO >> >> >>",
                         "/FlateDecode")},
        {"a script in a compressed attachment a portfolio shows first",
         pdfWith(portfolio +
                 streamObject(3, "/Type /EmbeddedFile /Filter /FlateDecode", flate(scriptedPdf)))},
        {"a script in an attachment inside a compressed attachment",
         pdfWith(portfolio + streamObject(3, "/Type /EmbeddedFile /Filter /FlateDecode",
                                          flate(pdfWith(portfolio + streamObject(3, "/Type /EmbeddedFile",
                                                                                 scriptedPdf)))))},
        {"an attachment in a filter not read",
         pdfWith(portfolio + streamObject(3, "/Type /EmbeddedFile /Filter /LZWDecode", "\x80\x0b\x60\x50"))},
        {"a script named in a compressed stream",
         pdfWith(streamObject(1, "/Filter /FlateDecode", flate("<< /S /JavaScript /JS (x) >>")))},
        {"a compressed stream cut short",
         pdfWith(streamObject(1, "/Filter /FlateDecode", flate(QByteArray(4096, 'x')).chopped(6)))},
    };
    // The two lists make one set of rows with the same expectation; they are apart only because
    // the second needs the helpers defined between them.
    for (const auto& [name, pdf] : activePdfs + heldPdfs)
        QTest::addRow("meeting, PDF with %s", name)
            << "enregistrer_reunion.php"
            << "multipart" << meeting("3", pdf) << "reunion" << pdfRefusal;
    // A reader that takes the last value of a key given twice runs what a reader of the first takes
    // for a go-to: on either route, a key the check reads is given once or the file is refused.
    const auto openingTwice = [&pdfWith](const QByteArray& second) {
        // The first action is an innocent go-to, and `second` repeats one of its keys with another
        // value inside the same dictionary.
        return pdfWith("1 0 obj << /Type /Catalog /OpenAction << /S /GoTo /D [0 /Fit] " + second +
                       " >> >> endobj");
    };
    // Objects 1 and 2 of an object stream: a catalogue opening on object 2 and a web address. Read
    // from the first /First, object 2 is the catalogue itself and object 1 a number; from the last,
    // the catalogue opens on the web address.
    const auto firstGivenTwice = [] {
        // The catalogue takes 39 bytes, so the first /First is 64 - 39 = 25. From 25, offset 0 is
        // the figure "0" and offset 39 is byte 64, the catalogue. From 64, offset 0 is the
        // catalogue and offset 39 is byte 103, the web address.
        const QByteArray catalog = "<< /Type /Catalog /OpenAction 2 0 R >>\n";
        const QByteArray bodies = catalog + "<< /S /URI /URI (http://x.org) >>\n";
        const qsizetype last = 64;
        const qsizetype first = last - catalog.size();
        // Blanks fill the space so that the pairs end at byte 25 and the lone "0" reaches byte 64.
        // A change of the catalogue's text moves the first number along with it, as long as the
        // pairs still fit.
        const QByteArray header = ("1 0 2 " + QByteArray::number(catalog.size())).leftJustified(first, ' ') +
                                  QByteArray("0").leftJustified(last - first, ' ');
        const QByteArray data = qCompress(header + bodies).mid(4);
        return "%PDF-1.5\n10 0 obj << /Type /ObjStm /N 2 /First " + QByteArray::number(first) + " /First " +
               QByteArray::number(last) + " /Filter /FlateDecode /Length " + QByteArray::number(data.size()) +
               " >>\nstream\n" + data + "\nendstream\nendobj\ntrailer << /Root 1 0 R >>\n%%EOF\n";
    };
    const QList<std::pair<const char*, QByteArray>> keysGivenTwice = {
        {"a go-to on opening that is a web address too", openingTwice("/S /URI /URI (http://x.org)")},
        {"a go-to on opening that sends a form too", openingTwice("/S /SubmitForm /F (http://x.org/f)")},
        {"a go-to on opening that opens another file too",
         openingTwice("/S /GoToR /F (autre.pdf) /D [0 /Fit]")},
        {"a go-to on opening that imports data too", openingTwice("/S /ImportData /F (donnees.fdf)")},
        {"a go-to on opening, by reference, that is a web address too",
         pdfWith("1 0 obj << /Type /Catalog /OpenAction 2 0 R >> endobj\n"
                 "2 0 obj << /S /GoTo /D [0 /Fit] /S /URI /URI (http://x.org) >> endobj")},
        {"a go-to on opening followed by a go-to and by a web address",
         openingTwice("/Next << /S /GoTo /D [0 /Fit] >> /Next << /S /URI /URI (http://x.org) >>")},
        {"an object stream that says twice where its objects start", firstGivenTwice()},
    };
    // Both meeting routes take an attachment and store it in tables of their own, so the rows run
    // once for each. The table's name begins the tag and keeps the tags distinct.
    for (const auto& [route, table] : QList<std::pair<QString, QString>>{
             {QStringLiteral("enregistrer_reunion.php"), QStringLiteral("reunion")},
             {QStringLiteral("YULMARO/enregistrer_reunionYULMARO.php"), QStringLiteral("reunion_yulmaro")}}) {
        for (const auto& [name, pdf] : keysGivenTwice)
            QTest::addRow("%s, PDF with %s", qPrintable(table), name)
                << route << "multipart" << meeting("3", pdf) << table << pdfRefusal;
    }
    // What ordinary writers make is stored: text, a picture, compressed streams and object streams.
    for (const char* writer : {"qpdfwriter", "ghostscript", "cairo"}) {
        // Files made by real programs, kept beside the tests. They guard the other side: a check
        // made stricter must still let these through.
        QFile file(QFINDTESTDATA(QStringLiteral("standin/fixtures/%1.pdf").arg(QLatin1String(writer))));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QTest::addRow("meeting, PDF written by %s", writer)
            << "enregistrer_reunion.php"
            << "multipart" << meeting("3", file.readAll()) << "reunion" << QString();
    }
    QTest::newRow("meeting, PDF with a compressed object stream, a link and a go-to on opening")
        << "enregistrer_reunion.php"
        << "multipart" << meeting("3", objectStreamPdf(inertObjects, "/FlateDecode")) << "reunion"
        << QString();

    // A reader takes each object where the cross-reference places it: an object hidden inside a
    // stream's data, a comment or a string, where this check never reads, is refused when placed.
    const QByteArray pages = "@2 2 0 obj << /Type /Pages /Kids [] /Count 0 >> endobj\n";
    // A catalogue that opens on a web address. In the cases below it lies where it reads as data,
    // a comment or a string, and a table may lead to it.
    const QByteArray webOpening =
        "1 0 obj << /Type /Catalog /OpenAction << /S /URI /URI (http://x.org) >> >> endobj";
    // The harmless catalogue with the same number. It is what a check sees when it reads the file
    // from top to bottom without following the table.
    const QByteArray plainCatalog = "1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n";
    // The rows place an object or a table where the file, read in order, has something else. In
    // the first, "@1" stands inside the data of stream 3, so the table sends object 1 there
    // although the plain catalogue comes earlier in the file. Two rows change the finished text
    // instead: object 1 moves from offset 9 to 99999, and a 9 put before the startxref number
    // makes it point past the end.
    const QList<std::pair<const char*, QByteArray>> misplaced = {
        {"catalogue placed in another stream's data",
         tabledPdf(plainCatalog + pages + "@3 3 0 obj << /Length 90 >>\nstream\n@1" + webOpening +
                   "\nendstream\nendobj")},
        {"catalogue placed in a comment", tabledPdf(plainCatalog + pages + "%@1" + webOpening)},
        {"catalogue placed in a string",
         tabledPdf(plainCatalog + pages + "@3 3 0 obj (@1" + webOpening + ") endobj")},
        {"opening action placed at another object",
         tabledPdf("@1 1 0 obj << /Type /Catalog /OpenAction 3 0 R >> endobj\n" + pages +
                   "3 0 obj << /S /GoTo /D [2 0 R /Fit] >> endobj\n"
                   "@3 4 0 obj << /S /URI /URI (http://x.org) >> endobj")},
        {"table in another stream's data",
         tabledPdf("@1" + plainCatalog + pages +
                   "3 0 obj << /Length 120 >>\nstream\n@xxref\n0 2\n0000000000 65535 f \n"
                   "0000000300 00000 n \ntrailer << /Root 1 0 R >>\nendstream\nendobj")},
        {"earlier table in a comment",
         tabledPdf("@1" + plainCatalog + pages + "%@pxref 0 1 0000000000 65535 f trailer << >>")},
        {"table placing an object past the end",
         tabledPdf("@1" + plainCatalog + pages).replace("0000000009 00000 n", "0000099999 00000 n")},
        {"startxref past the end",
         tabledPdf("@1" + plainCatalog + pages).replace("startxref\n", "startxref\n9")},
        {"catalogue placed in another stream's data by a cross-reference stream",
         xrefStreamPdf(plainCatalog + pages + "@3 3 0 obj << /Length 90 >>\nstream\n@1" + webOpening +
                       "\nendstream\nendobj")},
        {"go-to on opening placed at another object of an object stream", packedPdf({0, 1, 1})},
    };
    for (const auto& [name, pdf] : misplaced)
        QTest::addRow("meeting, PDF with %s", name)
            << "enregistrer_reunion.php"
            << "multipart" << meeting("3", pdf) << "reunion" << pdfRefusal;
    // A reader with no cross-reference to follow (none, or a table without "startxref") rebuilds one
    // from every object header it finds, in a stream's data or a string too, the last definition of a
    // number winning: what is defined there is checked as any other object.
    const QByteArray pagesObject = "2 0 obj << /Type /Pages /Kids [] /Count 0 >> endobj\n";
    const auto streamHolding = [](const QByteArray& data) {
        // The length is counted from the data, so a reader that trusts /Length steps over the
        // whole of it and does not see the objects inside.
        return "3 0 obj << /Length " + QByteArray::number(data.size()) + " >>\nstream\n" + data +
               "\nendstream\nendobj\n";
    };
    const auto openingOn = [](const QByteArray& action) {
        // Starts with a line break, so that the object header stands at the beginning of a line
        // even in the middle of a stream's data or a string.
        return "\n1 0 obj << /Type /Catalog /Pages 2 0 R /OpenAction " + action + " >> endobj\n";
    };
    QList<std::pair<const char*, QByteArray>> rebuilt;
    for (const auto& [name, action] : QList<std::pair<const char*, QByteArray>>{
             {"its catalogue again in a stream's data, opening on a web address",
              "<< /S /URI /URI (http://x.org) >>"},
             {"its catalogue again in a stream's data, opening on a form sent away",
              "<< /S /SubmitForm /F (http://x.org/f) >>"},
             {"its catalogue again in a stream's data, opening on another file",
              "<< /S /GoToR /F (autre.pdf) /D [0 /Fit] >>"}})
        rebuilt.append({name, pdfWith(plainCatalog + pagesObject + streamHolding(openingOn(action)))});
    // Here the table places objects 1 to 3 correctly and the second catalogue hides in stream 3.
    // The next statement cuts off "startxref" and what follows, so a reader cannot find the table
    // and must rebuild it.
    const QByteArray tabledHiding = tabledPdf("@1" + plainCatalog + pages + "@3" + streamHolding(webOpening));
    rebuilt.append({"a table but no startxref, its catalogue again in a stream's data",
                    tabledHiding.left(tabledHiding.lastIndexOf("startxref")) + "%%EOF\n"});
    rebuilt.append({"its go-to on opening again in a stream's data, as a web address",
                    pdfWith("1 0 obj << /Type /Catalog /Pages 2 0 R /OpenAction 5 0 R >> endobj\n" +
                            pagesObject + "5 0 obj << /S /GoTo /D [0 /Fit] >> endobj\n" +
                            streamHolding("5 0 obj << /S /URI /URI (http://x.org) >> endobj"))});
    rebuilt.append({"its catalogue again in a string over several lines",
                    pdfWith(plainCatalog + pagesObject + "3 0 obj (" + openingOn("<< /S /URI /URI (x) >>") +
                            ") endobj")});
    // The four characters "1 0 " are the pairs of this object stream: object 1 at offset 0. That
    // is why /First is 4 below.
    const QByteArray packedOpening =
        "1 0 << /Type /Catalog /OpenAction << /S /URI /URI (http://x.org) >> >>\n";
    const QByteArray packedData = qCompress(packedOpening).mid(4);
    // The inner object has no end of its own. The "endstream" and "endobj" written behind the
    // outer data close both.
    rebuilt.append(
        {"its catalogue again in an object stream inside a stream's data",
         pdfWith(plainCatalog + pagesObject +
                 streamHolding("7 0 obj << /Type /ObjStm /N 1 /First 4 /Filter /FlateDecode /Length " +
                               QByteArray::number(packedData.size()) + " >>\nstream\n" + packedData))});
    rebuilt.append({"an object in a stream's data that cannot be read",
                    pdfWith(plainCatalog + pagesObject + streamHolding("6 0 obj\n] /OpenAction"))});
    // Each string holds an object header followed by another string, 4000 deep. The check must
    // come to an end and refuse the file, without running out of stack or time.
    rebuilt.append({"objects defined inside one another over and over",
                    pdfWith(plainCatalog + pagesObject + "3 0 obj " + QByteArray("(4 0 obj ").repeated(4000) +
                            QByteArray(")").repeated(4000) + " endobj")});
    for (const auto& [name, pdf] : rebuilt)
        QTest::addRow("meeting, PDF a reader rebuilds, with %s", name)
            << "enregistrer_reunion.php"
            << "multipart" << meeting("3", pdf) << "reunion" << pdfRefusal;
    // A second definition is not refused as such. Both actions of object 5 are go-to actions, so
    // whichever a reader takes, nothing but a move within the document happens.
    QTest::newRow("meeting, PDF a reader rebuilds, with a go-to again in a stream's data")
        << "enregistrer_reunion.php"
        << "multipart"
        << meeting("3",
                   pdfWith(openingOn("5 0 R") + pagesObject + "5 0 obj << /S /GoTo /D [0 /Fit] >> endobj\n" +
                           streamHolding("5 0 obj << /S /GoTo /D [2 0 R /Fit] >> endobj")))
        << "reunion" << QString();

    // What writers make: objects where the table says, a table updated by a later one, a
    // cross-reference stream.
    const QByteArray wellPlaced = "@1" + plainCatalog + pages + "@3 3 0 obj (4 0 obj is text) endobj";
    // The string in object 3 reads "4 0 obj", like an object header, and the file must be accepted
    // with it. The marks with a blank behind them place an object at that blank, so one before the
    // number is tolerated too.
    const QByteArray tabled = tabledPdf(wellPlaced);
    const QByteArray update =
        "4 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"; // appended with its own table below
    // Where object 4 begins once it is appended, and so the offset its own table must give. The
    // new table follows directly after that object.
    const qsizetype updateAt = tabled.size();
    const qsizetype updateTable = updateAt + update.size();
    // The added table covers one object, starting at number 4, and /Prev leads back to the first
    // table. indexOf finds that table and not the end of the word "startxref", because the table
    // comes first.
    const QByteArray updated =
        tabled + update + "xref\n4 1\n" + QByteArray::number(updateAt).rightJustified(10, '0') +
        " 00000 n \ntrailer\n<< /Size 5 /Root 4 0 R /Prev " + QByteArray::number(tabled.indexOf("xref\n")) +
        " >>\nstartxref\n" + QByteArray::number(updateTable) + "\n%%EOF\n";
    for (const auto& [name, pdf] : QList<std::pair<const char*, QByteArray>>{
             {"its objects where its table places them", tabled},
             {"a table updated by a later one", updated},
             {"a compressed cross-reference stream", xrefStreamPdf(wellPlaced)},
             {"objects placed in a compressed object stream", packedPdf({0, 1, 2})}})
        QTest::addRow("meeting, PDF with %s", name)
            << "enregistrer_reunion.php"
            << "multipart" << meeting("3", pdf) << "reunion" << QString();

    // No file is attached here, and the accepted row at 00:00 to 23:59 shows that the attachment
    // may be left out.
    const auto meetingAt = [](const QByteArray& debut, const QByteArray& fin) {
        return "date_reunion=2024-03-05&heure_debut=" + debut + "&heure_fin=" + fin +
               "&ordre_du_jour=Budget&eglise_locale=Bethel&nombre_participant=3";
    };
    const QString timeRefusal = QStringLiteral("Les heures de la réunion doivent s'écrire HH:MM.");
    // A time is two digits, a colon and two digits: 9:00 lacks one, 09:00:00 has too much, and
    // 24:00 and 10:60 are out of range. In each row one bad time is enough, at the start or at the
    // end.
    for (const auto& [debut, fin] : QList<std::pair<QByteArray, QByteArray>>{{"abc", "10:00"},
                                                                             {"09:00", "-1"},
                                                                             {"1e300", "10:00"},
                                                                             {"9:00", "10:00"},
                                                                             {"24:00", "25:00"},
                                                                             {"09:00", "10:60"},
                                                                             {"09:00:00", "10:00"}}) {
        QTest::addRow("meeting at %s to %s", debut.constData(), fin.constData())
            << "enregistrer_reunion.php"
            << "multipart" << meetingAt(debut, fin) << "reunion" << timeRefusal;
        QTest::addRow("youth meeting at %s to %s", debut.constData(), fin.constData())
            << "YULMARO/enregistrer_reunionYULMARO.php"
            << "multipart" << meetingAt(debut, fin) << "reunion_yulmaro" << timeRefusal;
    }
    QTest::newRow("meeting at 00:00 to 23:59")
        << "enregistrer_reunion.php"
        << "multipart" << meetingAt("00:00", "23:59") << "reunion" << QString();

    // Both values are encoded, so that a line break, a NUL or markup in them arrives at the
    // handler as part of the value and does not disturb the form.
    const auto programme = [](const QByteArray& jour, const QByteArray& heure) {
        return "jour=" + jour.toPercentEncoding() + "&libelle=Culte&heure=" + heure.toPercentEncoding() +
               "&nom_eglise=Bethel";
    };
    const QString dayRefusal =
        QStringLiteral("Le jour doit nommer un jour de la semaine (par exemple « Dimanche »).");
    const QString hourRefusal = QStringLiteral("L'heure doit s'écrire comme « 09h00 » ou « 09h00 - 11h00 ».");
    // "Dimanchette" begins with the name of a day but is another word; the day has to stand as a
    // word of its own.
    for (const char* jour : {"xyz", "abc", "-1", "1e300", "Dimanchette"})
        QTest::addRow("programme on %s", jour)
            << "enregistrer.php"
            << "form" << programme(jour, "09h00 - 11h00") << "programmes_culte" << dayRefusal;
    // A weekday with anything around it is no day: a day is one line of plain text.
    const QList<std::pair<const char*, QString>> dressedDays = {
        {"markup", QStringLiteral("<b>Dimanche</b>")},
        {"a script", QStringLiteral("Dimanche<script>alert(1)</script>")},
        {"a NUL", QStringLiteral("Dimanche") + QChar(0)},
        {"a line break", QStringLiteral("Dimanche\nLundi")},
        {"a carriage return", QStringLiteral("Dimanche\r")},
        {"a tab", QStringLiteral("Dimanche\tmatin")},
        {"a Unicode line break", QStringLiteral("Dimanche") + QChar::LineSeparator},
        {"a delete character", QStringLiteral("Dimanche\x7f")},
        {"a right-to-left override", QStringLiteral("Dimanche") + QChar(0x202E) + QStringLiteral("idim")},
        {"bidi isolates", QChar(0x2067) + QStringLiteral("Dimanche") + QChar(0x2069)},
        {"a byte-order mark", QStringLiteral("Dimanche") + QChar(0xFEFF)},
        {"a zero-width space", QStringLiteral("Dimanche") + QChar(0x200B)},
        {"a private-use character", QStringLiteral("Dimanche") + QChar(0xE000)},
    };
    // The list is used again for cells further down. Each value does contain a weekday, so a mere
    // search for the name would accept it.
    for (const auto& [what, jour] : dressedDays)
        QTest::addRow("programme on a weekday with %s", what)
            << "enregistrer.php"
            << "form" << programme(jour.toUtf8(), "09h00 - 11h00") << "programmes_culte" << dayRefusal;
    // Text that reads as SQL is stored as text.
    QTest::newRow("programme on a weekday with SQL")
        << "enregistrer.php"
        << "form" << programme("Dimanche'); DROP TABLE programmes_culte; --", "09h00") << "programmes_culte"
        << QString();
    // An hour needs its "h" or its colon, so "9" alone is refused while "18h" is accepted below.
    // Hours end at 23, a span needs both of its ends, and 24h00 is refused at the end of a span as
    // well. A span across midnight, 21h00 to 05h00, is accepted.
    for (const char* heure : {"abc", "-1", "1e300", "25h00", "09h75", "9", "09:", "09h00 - ", "09h00 - abc",
                              "24:00", "24:59", "24h", "20h00 - 24h00"})
        QTest::addRow("programme at %s", heure)
            << "enregistrer.php"
            << "form" << programme("Dimanche", heure) << "programmes_culte" << hourRefusal;
    // The hours are one line of plain text too.
    const QList<std::pair<const char*, QByteArray>> dressedHours = {
        {"a line break", "18h00\n"},
        {"a carriage return and a line break", "18h00\r\n"},
        {"a tab", "\t18h00"}};
    // The hour itself is right in these rows. A check that trims blanks first would accept them
    // and store the line break or the tab.
    for (const auto& [what, heure] : dressedHours)
        QTest::addRow("programme at an hour with %s", what)
            << "enregistrer.php"
            << "form" << programme("Dimanche", heure) << "programmes_culte" << hourRefusal;
    // What a user types: a day's name in any case, with a date or a frequency; an hour or a span.
    for (const auto& [jour, heure] :
         QList<std::pair<QByteArray, QByteArray>>{{"Dimanche", "09h00 - 11h00"},
                                                  {"Lundi", "18h"},
                                                  {"mercredi", "18:30-20:00"},
                                                  {"Dimanche 4 janvier", "21h00 - 05h00"},
                                                  {"Tous les dimanches", "9h30 à 11h"},
                                                  {"Mardi et jeudi", "18 h 30 - 20 h"},
                                                  {"SAMEDI", "de 15h à 17h"}})
        QTest::addRow("programme on %s at %s", jour.constData(), heure.constData())
            << "enregistrer.php"
            << "form" << programme(jour, heure) << "programmes_culte" << QString();

    // A cell's day and hours are typed as freely as a programme's, and checked alike.
    const QJsonObject cellBody{{"nom_cellule", "Siloé"}, {"responsable", "Afi"}, {"quartier", "Bè"},
                               {"jour", "Lundi"},        {"horaire", "18h00"},   {"eglise_locale", church}};
    const QString cellDayRefusal =
        QStringLiteral("Le jour doit nommer un jour de la semaine (par exemple « Lundi »).");
    const QString cellHoursRefusal =
        QStringLiteral("L'horaire doit s'écrire comme « 19h00 » ou « 19h00 - 21h00 ».");
    // json() replaces the valid day of the common object, while the other fields stay as they are,
    // so the refusal can only concern the day.
    for (const char* jour : {"Essai clavier", "-1", "Lundimanche", "<b>x</b>"})
        QTest::addRow("cell on %s", jour)
            << "enregistrer_cellule.php"
            << "json" << json(cellBody, "jour", jour) << "cellules" << cellDayRefusal;
    for (const auto& [what, jour] : dressedDays)
        QTest::addRow("cell on a weekday with %s", what)
            << "enregistrer_cellule.php"
            << "json" << json(cellBody, "jour", jour) << "cellules" << cellDayRefusal;
    QTest::newRow("cell on a weekday with SQL")
        << "enregistrer_cellule.php"
        << "json" << json(cellBody, "jour", "Lundi' OR 1=1; DELETE FROM cellules; --") << "cellules"
        << QString();
    // The same rules as for a programme: "18" lacks its "h", and the second hour of a span is
    // checked like the first.
    for (const char* horaire : {"Essai clavier", "18", "24:00", "19h00 - 24h30", "18h00 - <b>"})
        QTest::addRow("cell at %s", horaire)
            << "enregistrer_cellule.php"
            << "json" << json(cellBody, "horaire", horaire) << "cellules" << cellHoursRefusal;
    for (const auto& [what, horaire] : dressedHours)
        QTest::addRow("cell at an hour with %s", what)
            << "enregistrer_cellule.php"
            << "json" << json(cellBody, "horaire", QString::fromLatin1(horaire)) << "cellules"
            << cellHoursRefusal;
    // Here two fields vary, so one is put into a copy of the common object by hand and json() sets
    // the other.
    for (const auto& [jour, horaire] : QList<std::pair<const char*, const char*>>{
             {"Lundi", "19h00 - 21h00"}, {"Mardi et jeudi", "18:30-20:00"}, {"tous les samedis", "16h"}}) {
        QJsonObject body = cellBody;
        body.insert(QStringLiteral("jour"), QString::fromUtf8(jour));
        QTest::addRow("cell on %s at %s", jour, horaire)
            << "enregistrer_cellule.php"
            << "json" << json(body, "horaire", horaire) << "cellules" << QString();
    }

    // A summary's day is the weekday of its date (5 March 2024 was a Tuesday), as the form sends it.
    const auto summary = [](const QByteArray& jour) {
        return "jour=" + jour.toPercentEncoding() +
               "&date_culte=2024-03-05&dirigeant=Konan&predicateur=Awa&passages_bibliques=Jean%203&"
               "theme=Foi&resume=Croire&nom_eglise=Bethel";
    };
    const QString summaryDayRefusal =
        QStringLiteral("Le jour doit être celui de la date du culte (« mardi »).");
    // "mardi 5" holds the right day with something behind it and is refused, unlike a programme's
    // day, which may carry a date or a frequency. "dimanche" is a real weekday but not that of the
    // date sent.
    for (const char* jour : {"Essai clavier", "dimanche", "mardi 5", "<script>"})
        QTest::addRow("summary on %s", jour)
            << "enregistrer_resume_culte.php"
            << "form" << summary(jour) << "resumes_culte" << summaryDayRefusal;
    for (const char* jour : {"mardi", "Mardi"})
        QTest::addRow("summary on %s", jour) << "enregistrer_resume_culte.php"
                                             << "form" << summary(jour) << "resumes_culte" << QString();

    // Blanks fill no field of a meeting.
    const QString missingRefusal = QStringLiteral("Veuillez remplir tous les champs obligatoires.");
    for (const auto& [route, table] : QList<std::pair<QString, QString>>{
             {QStringLiteral("enregistrer_reunion.php"), QStringLiteral("reunion")},
             {QStringLiteral("YULMARO/enregistrer_reunionYULMARO.php"), QStringLiteral("reunion_yulmaro")}}) {
        // The agenda and the church are left out here and come with each row. A count and both
        // times are given, so nothing else is missing.
        const QByteArray agenda =
            "date_reunion=2024-03-05&heure_debut=09:00&heure_fin=10:00&nombre_participant=3";
        for (const auto& [what, fields] : QList<std::pair<const char*, QByteArray>>{
                 {"a blank agenda", "&ordre_du_jour=%20%20%20&eglise_locale=Bethel"},
                 {"an agenda of a tab and a line break", "&ordre_du_jour=%09%0A&eglise_locale=Bethel"},
                 {"a blank church", "&ordre_du_jour=Budget&eglise_locale=%20"},
                 {"an empty agenda", "&ordre_du_jour=&eglise_locale=Bethel"}})
            QTest::addRow("%s with %s", qPrintable(table), what)
                << route << "multipart" << agenda + fields << table << missingRefusal;
    }

    // Nor do characters that show nothing, alone or with blanks, in any required field.
    const QList<std::pair<const char*, QString>> invisibles = {
        {"a zero-width space", QString(QChar(0x200B))},
        {"a braille blank", QString(QChar(0x2800))},
        {"a Hangul filler", QString(QChar(0x3164))},
        {"a Hangul initial filler", QString(QChar(0x115F))},
        {"a Hangul medial filler", QString(QChar(0x1160))},
        {"a half-width Hangul filler", QString(QChar(0xFFA0))},
        {"a NUL", QString(QChar(0))},
        {"a blank and a byte-order mark", QLatin1Char(' ') + QString(QChar(0xFEFF))},
        {"bidi isolates around a no-break space", QString(QChar(0x2066)) + QChar(0xA0) + QChar(0x2069)},
        {"a private-use character past the first plane", QString::fromUcs4(U"\U000F0001")},
    };
    // The value is tried in a field of four routes: two meetings, a programme and a cell. Three of
    // them take it encoded in a form; the cell gets it as a JSON value and needs no encoding.
    for (const auto& [what, value] : invisibles) {
        const QByteArray encoded = value.toUtf8().toPercentEncoding();
        QTest::addRow("meeting with an agenda of %s", what)
            << "enregistrer_reunion.php"
            << "multipart"
            << "date_reunion=2024-03-05&heure_debut=09:00&heure_fin=10:00&nombre_participant=3&eglise_locale="
               "Bethel&ordre_du_jour=" +
                   encoded
            << "reunion" << missingRefusal;
        QTest::addRow("youth meeting for a church of %s", what)
            << "YULMARO/enregistrer_reunionYULMARO.php"
            << "multipart"
            << "date_reunion=2024-03-05&heure_debut=09:00&heure_fin=10:00&nombre_participant=3&ordre_du_jour="
               "Budget&eglise_locale=" +
                   encoded
            << "reunion_yulmaro" << missingRefusal;
        QTest::addRow("programme named %s", what)
            << "enregistrer.php"
            << "form"
            << "jour=Dimanche&libelle=" + encoded + "&heure=09h00&nom_eglise=Bethel"
            << "programmes_culte" << QStringLiteral("Le champ « libelle » est obligatoire.");
        QTest::addRow("cell led by %s", what) << "enregistrer_cellule.php"
                                              << "json" << json(cellBody, "responsable", value) << "cellules"
                                              << QStringLiteral("Tous les champs sont obligatoires.");
    }
    // A joiner between visible characters is part of what they show.
    QTest::newRow("programme named with joined emoji")
        << "enregistrer.php"
        << "form"
        << "jour=Dimanche&libelle=" +
               QStringLiteral("Culte 👨‍👩‍👧").toUtf8().toPercentEncoding() +
               "&heure=09h00&nom_eglise=Bethel"
        << "programmes_culte" << QString();

    const QString countRefusal = QStringLiteral("Le nombre de participants doit être un nombre entier.");
    // The largest 64-bit number is a whole number in form but no possible count, so a check that
    // only asks whether the text converts to an integer would take it.
    QTest::newRow("meeting, participants past any count")
        << "enregistrer_reunion.php"
        << "multipart" << meeting("9223372036854775807", smallPdf) << "reunion" << countRefusal;
    QTest::newRow("meeting, small PDF") << "enregistrer_reunion.php"
                                        << "multipart" << meeting("3", smallPdf) << "reunion" << QString();
    QTest::newRow("meeting, demo minutes")
        << "enregistrer_reunion.php"
        << "multipart" << meeting("0", meetingMinutesPdf(QStringLiteral("Réunion du 05/03/2024")))
        << "reunion" << QString();

    const QString activity = QStringLiteral("YULMARO/saisie_activite_jeunesse.php");
    const QJsonObject activityBody{{"eglise_locale", church}, {"type_activite", "Culte"},
                                   {"date", "2024-03-05"},    {"heureDebut", "09:00"},
                                   {"heureFin", "10:00"},     {"dirigeant", "Konan"},
                                   {"lieu", "Temple"},        {"resume", ""},
                                   {"type_admin", "admin"}};
    // Digits alone make a count: a sign, a fraction, an exponent and words are refused rather than
    // cut down to the number they begin with.
    for (const char* participants : {"-5", "abc", "environ 40", "12.5", "1e3", "9223372036854775807"}) {
        QTest::addRow("activity, participants %s", participants)
            << activity << "json" << json(activityBody, "nbre_participant", QString::fromLatin1(participants))
            << "activites_jeunesse" << countRefusal;
    }
    QTest::newRow("activity, participants counted")
        << activity << "json" << json(activityBody, "nbre_participant", "35") << "activites_jeunesse"
        << QString();
}

void StandinTest::refusesBadValuesAndStoresNothing()
{
    // Each row has a Server::Impl of its own. The counts below are compared with 0 and 1, so the
    // table must start without rows.
    QFETCH(QString, route);
    QFETCH(QString, kind);
    QFETCH(QByteArray, body);
    QFETCH(QString, table);
    QFETCH(QString, refusal);
    QTemporaryDir dir;
    Options options;
    options.mediaDir = dir.path();
    options.fastPasswordHashing = true;
    Server::Impl impl(options);
    QVERIFY(impl.error.isEmpty());
    // The youth a due is paid for.
    QVERIFY(impl.db
                .run(QStringLiteral("INSERT INTO jeunes (ID_JEUNE, nom, eglise_locale) VALUES (1, 'KONAN', "
                                    "'Bethel')"))
                .ok);

    const Answer answer = callRoute(impl, route, requestOf(kind, body));
    const SqlResult stored = impl.db.run(QStringLiteral("SELECT COUNT(*) AS n FROM %1").arg(table));
    QVERIFY(stored.ok);
    // An empty refusal means that the row must be accepted. Exactly one row in the table shows
    // that it was stored, and stored once.
    if (refusal.isEmpty()) {
        QVERIFY2(answer.json.value(QStringLiteral("success")) == QJsonValue(true), answer.body.constData());
        QCOMPARE(stored.first()->value(QStringLiteral("n")).toInt(), 1);
        return;
    }
    QCOMPARE(mediaType(answer.contentType), QByteArray("application/json"));
    QCOMPARE(answer.json.value(QStringLiteral("success")), QJsonValue(false));
    QCOMPARE(answer.json.value(QStringLiteral("message")).toString(), refusal);
    QCOMPARE(stored.first()->value(QStringLiteral("n")).toInt(), 0);
    // The rows with an attachment must not leave the file behind either: a refusal comes before
    // the file is written or takes it away again.
    QCOMPARE(filesBelow(dir.path()), QStringList());
}

void StandinTest::blankRule_data()
{
    // The first group are texts that show nothing and count as blank, the second texts with at
    // least one visible character. The pairs lie close together: U+2800 has no dot and is blank,
    // U+2801 has one and is not.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("blank");
    // Written as 32-bit text so that code points past the first plane can be spelled as one
    // character. fromUcs4 makes two QChars of each of them, and the rule must judge them together.
    const auto ucs4 = [](std::u32string_view text) { return QString::fromUcs4(text.data(), text.size()); };
    QTest::newRow("empty") << QString() << true;
    QTest::newRow("spaces") << QStringLiteral("   ") << true;
    QTest::newRow("a tab and a line break") << QStringLiteral("\t\n") << true;
    QTest::newRow("a zero-width space") << ucs4(U"\u200B") << true;
    QTest::newRow("a braille blank") << ucs4(U"\u2800") << true;
    QTest::newRow("a Hangul filler") << ucs4(U"\u3164") << true;
    QTest::newRow("stacked combining marks") << ucs4(U"\u0301\u0302\u0303\u0304") << true;
    QTest::newRow("a braille blank under a mark") << ucs4(U"\u2800\u0301") << true;
    QTest::newRow("variation selectors") << ucs4(U"\uFE0F\uFE0E") << true;
    QTest::newRow("a supplementary variation selector") << ucs4(U"\U000E0100") << true;
    QTest::newRow("a grapheme joiner") << ucs4(U"\u034F") << true;
    QTest::newRow("an enclosing circle") << ucs4(U"\u20DD") << true;
    QTest::newRow("a spacing mark") << ucs4(U"\u0903") << true;
    QTest::newRow("an unassigned code point") << ucs4(U"\u0378") << true;
    QTest::newRow("a noncharacter") << ucs4(U"\uFFFF") << true;
    QTest::newRow("the last noncharacter") << ucs4(U"\U0010FFFF") << true;
    QTest::newRow("a tag character") << ucs4(U"\U000E0041") << true;
    QTest::newRow("blanks and marks mixed") << ucs4(U" \u0301\u200B\uFE0F ") << true;

    QTest::newRow("a letter") << QStringLiteral("a") << false;
    QTest::newRow("a day") << QStringLiteral("Lundi") << false;
    QTest::newRow("a letter with its accent apart") << ucs4(U"e\u0301") << false;
    // The order does not matter: one visible character anywhere makes the text visible, even when
    // the mark before it has nothing to sit on.
    QTest::newRow("a mark before a letter") << ucs4(U"\u0301a") << false;
    QTest::newRow("a braille blank and a letter") << ucs4(U"\u2800a") << false;
    QTest::newRow("a braille dot") << ucs4(U"\u2801") << false;
    QTest::newRow("a hyphen") << QStringLiteral("-") << false;
    QTest::newRow("a digit") << QStringLiteral("0") << false;
    QTest::newRow("a CJK character") << ucs4(U"\u4E2D") << false;
    QTest::newRow("an emoji with its selector") << ucs4(U"\u2764\uFE0F") << false;
    QTest::newRow("joined emoji") << QStringLiteral("👨‍👩‍👧") << false;
}

// A field shows nothing when it holds only characters that draw nothing, or marks with no character
// to sit on, or code points that are no character.
void StandinTest::blankRule()
{
    QFETCH(QString, text);
    QFETCH(bool, blank);
    // Calls the rule directly. requiredFieldsRefuseBlanks then shows that the routes apply it.
    QCOMPARE(isBlank(text), blank);
}

void StandinTest::requiredFieldsRefuseBlanks_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("table"); // empty: the route stores nothing
    QTest::addColumn<QString>("refusal");

    struct Entry {
        const char* route;
        const char* kind;
        QList<std::pair<const char*, const char*>> fields; // filled as a form would
        // The fields to be tried blank, one at a time. Those of `fields` that are not named here,
        // such as the phone number, may be empty and are not tested.
        QList<const char*> required;
        // Where the route would store its entry. The empty name for the login also makes the test
        // load the demo accounts.
        const char* table;
        const char* refusal;
    };
    const QList<std::pair<const char*, const char*>> person = {
        {"nom", "KOUASSI"},          {"prenom", "Jean"},     {"profession", "Maçon"},
        {"telephone", "0102030405"}, {"domicile", "Cocody"}, {"responsabilite", "Chantre"},
        {"baptise", "Oui"},          {"civilite", "M."},     {"eglise_locale", "Bethel"}};
    const QList<std::pair<const char*, const char*>> board = {
        {"nom_prenom", "KOUASSI Jean"}, {"poste", "Trésorier"}, {"eglise_locale", "Bethel"}};
    // The two national boards do not require a church although the form sends one, so it is
    // missing from their lists of required fields.
    const QList<Entry> entries = {
        {"enregistrerFidele.php",
         "multipart",
         person,
         {"nom", "prenom", "eglise_locale"},
         "fideles",
         "Veuillez remplir tous les champs obligatoires."},
        {"YULMARO/Saisie_jeune.php",
         "multipart",
         person,
         {"nom", "prenom", "eglise_locale"},
         "jeunes",
         "Veuillez remplir tous les champs obligatoires."},
        {"SaisieNouveau_MembreComite.php",
         "multipart",
         board,
         {"nom_prenom", "poste", "eglise_locale"},
         "comite_local",
         "Veuillez remplir tous les champs."},
        {"YULMARO/EnregistreBureauDovuduz.php",
         "multipart",
         board,
         {"nom_prenom", "poste", "eglise_locale"},
         "bureau_yulmaro",
         "Veuillez remplir tous les champs."},
        {"BN/saisie_membre_comite.php",
         "multipart",
         board,
         {"nom_prenom", "poste"},
         "bureau_national",
         "Veuillez remplir tous les champs."},
        {"BN_YULMARO/saisie_membre_bureau.php",
         "multipart",
         board,
         {"nom_prenom", "poste"},
         "bureau_national",
         "Veuillez remplir tous les champs."},
        {"publicationAnnonce.php",
         "multipart",
         {{"titre", "Veillée"}, {"description", "Vendredi soir"}, {"eglise_locale", "Bethel"}},
         {"titre", "description", "eglise_locale"},
         "publication",
         "Veuillez remplir tous les champs."},
        {"YULMARO/publicationAnnonceYULMARO.php",
         "multipart",
         {{"titre", "Veillée"}, {"description", "Vendredi soir"}, {"eglise_locale", "Bethel"}},
         {"titre", "description", "eglise_locale"},
         "publication_yulmaro",
         "Veuillez remplir tous les champs."},
        {"connexion.php",
         "form",
         {{"login", "ulmaro"}, {"password", "ulmaro2024"}},
         {"login", "password"},
         "",
         "Veuillez saisir l'identifiant et le mot de passe."},
    };
    // Blanks, and marks with nothing to sit on: neither was refused by a plain emptiness test.
    const QList<std::pair<const char*, QString>> blanks = {
        {"spaces", QStringLiteral("   ")},
        {"stacked marks and a selector", QString::fromUcs4(U"\u2800\u0301\u0302\uFE0F", 4)},
    };
    // One row for each required field and each kind of blank: 24 fields and 2 kinds give 48 rows.
    // In each, one field is blank and the others are filled, so the refusal can only be due to
    // that field.
    for (const Entry& entry : entries) {
        for (const char* required : entry.required) {
            for (const auto& [what, blank] : blanks) {
                QByteArray body;
                for (const auto& [name, value] : entry.fields) {
                    // qstrcmp compares the texts. Comparing the two pointers would depend on
                    // whether the compiler stores equal literals once.
                    const QString filled = qstrcmp(name, required) == 0 ? blank : QString::fromUtf8(value);
                    body += (body.isEmpty() ? "" : "&") + QByteArray(name) + '=' +
                            filled.toUtf8().toPercentEncoding();
                }
                QTest::addRow("%s, %s of %s", entry.route, required, what)
                    << QString::fromLatin1(entry.route) << QString::fromLatin1(entry.kind) << body
                    << QString::fromLatin1(entry.table) << QString::fromUtf8(entry.refusal);
            }
        }
    }
    const QJsonObject sheet{{"dateActivite", "2024-03-05"},
                            {"eglise_locale", "Bethel"},
                            {"jeunes_presents", QJsonArray{"KONAN Awa"}}};
    // The attendance sheet is sent as JSON and holds a list of names, so it does not fit the
    // entries above and gets its two rows here.
    for (const auto& [what, blank] : blanks) {
        QJsonObject body = sheet;
        body.insert(QStringLiteral("type_actibvite"), blank);
        QTest::addRow("attendance sheet, activity of %s", what)
            << "YULMARO/enregistrer_presence.php"
            << "json" << QJsonDocument(body).toJson(QJsonDocument::Compact) << "fiches_presence"
            << QStringLiteral("Le type d'activité et l'église sont obligatoires.");
    }
}

// Every required field takes a value that shows nothing as a value left empty.
void StandinTest::requiredFieldsRefuseBlanks()
{
    QFETCH(QString, route);
    QFETCH(QString, kind);
    QFETCH(QByteArray, body);
    QFETCH(QString, table);
    QFETCH(QString, refusal);
    QTemporaryDir dir;
    Options options;
    options.mediaDir = dir.path();
    options.fastPasswordHashing = true;
    options.demo = table.isEmpty(); // the accounts a login is tried against
    Server::Impl impl(options);
    QVERIFY(impl.error.isEmpty());
    const Answer answer = callRoute(impl, route, requestOf(kind, body));
    // The message is compared as a whole, so a refusal for another reason does not pass for this
    // one.
    QVERIFY2(answer.json.value(QStringLiteral("message")).toString() == refusal, answer.body.constData());
    QVERIFY(answer.json.value(QStringLiteral("success")) != QJsonValue(true));
    if (!table.isEmpty()) {
        const SqlResult stored = impl.db.run(QStringLiteral("SELECT COUNT(*) AS n FROM %1").arg(table));
        QVERIFY(stored.ok);
        QCOMPARE(stored.first()->value(QStringLiteral("n")).toInt(), 0);
    }
}

// A text field whose bytes are not UTF-8 is refused before any handler runs, whatever the route, so
// that no text is stored with its bytes replaced; a file sent without a file name is no text.
void StandinTest::textFieldsMustBeUtf8_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("refusal"); // empty: not refused for its text

    // These parts have neither a file name nor a type, so each is a text field as far as the
    // request says, the photo included.
    const auto multipart = [](const QList<QPair<QByteArray, QByteArray>>& parts) {
        QByteArray body;
        for (const auto& [name, content] : parts)
            body += "--b0undary\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + content +
                    "\r\n";
        return body + "--b0undary--\r\n";
    };
    const QString multipartType = QStringLiteral("multipart/form-data; boundary=b0undary");
    const QString formType = QStringLiteral("application/x-www-form-urlencoded");
    const QString refusal = QStringLiteral("Texte illisible : le champ « %1 » n'est pas en UTF-8 valide.");
    const QByteArray church = "Église UTF-8";
    // Takes bytes and not a QString, because a QString cannot carry the broken sequences on to the
    // body.
    const auto member = [&](const QByteArray& nom, const QByteArray& photo = {}) {
        QList<QPair<QByteArray, QByteArray>> parts{
            {"nom", nom},       {"prenom", "Awa"},     {"profession", "-"},
            {"telephone", "-"}, {"domicile", "-"},     {"responsabilite", "-"},
            {"baptise", "Oui"}, {"civilite", "Femme"}, {"eglise_locale", church}};
        if (!photo.isEmpty())
            parts.append({"photo", photo});
        return multipart(parts);
    };
    // The text is cut after the escape because A is a hexadecimal digit: written in one piece,
    // \xffA would be read as one longer escape.
    QTest::newRow("multipart, a byte that starts nothing") << "enregistrerFidele.php" << multipartType
                                                           << member("KON\xff"
                                                                     "AN")
                                                           << refusal.arg("nom");
    QTest::newRow("multipart, a cut sequence")
        << "enregistrerFidele.php" << multipartType << member("KONAN\xc3") << refusal.arg("nom");
    QTest::newRow("multipart, an encoded surrogate")
        << "enregistrerFidele.php" << multipartType << member("\xed\xa0\x80") << refusal.arg("nom");
    QTest::newRow("multipart, an overlong slash")
        << "enregistrerFidele.php" << multipartType << member("\xc0\xaf") << refusal.arg("nom");
    // %C9 is É in Latin-1, one byte alone, as a form sent in that encoding would have it. In UTF-8
    // it would be %C3%89.
    QTest::newRow("form, a percent-encoded byte")
        << "enregistrer_dimes_offrande.php" << formType
        << QByteArray("date=2024-03-03&dimes=100&offrandes=0&egliseLocale=%C9glise+UTF-8")
        << refusal.arg("egliseLocale");
    QTest::newRow("multipart, accents and a photo without a file name")
        << "enregistrerFidele.php" << multipartType << member("KONAN Zoé 🙏", imageBytes("PNG")) << QString();
}

void StandinTest::textFieldsMustBeUtf8()
{
    QFETCH(QString, route);
    QFETCH(QString, contentType);
    QFETCH(QByteArray, body);
    QFETCH(QString, refusal);
    const QString church = QStringLiteral("Église UTF-8");
    // Counts what both routes of the rows can store for this church, members and tithes together,
    // so one number serves all rows. The server is shared, hence the count before and after.
    const auto stored = [&] {
        const Answer tithes = answerOf(client().Get(
            ("/taviro/liste_dimes_offrandes.php?eglise_locale=" + QUrl::toPercentEncoding(church))
                .toStdString()));
        return members(church).size() + QJsonDocument::fromJson(tithes.body).array().size();
    };
    const qsizetype before = stored();

    const Answer answer = answerOf(
        client().Post(("/taviro/" + route).toStdString(), body.toStdString(), contentType.toStdString()));
    if (refusal.isEmpty()) {
        QVERIFY2(answer.json.value(QStringLiteral("success")) == QJsonValue(true), answer.body.constData());
        // One entry more: the photo without a file name went through as bytes and was not refused
        // as unreadable text.
        QCOMPARE(stored(), before + 1);
        return;
    }
    verifyJsonFailure(answer, 400);
    // The helper's failure does not end this test, so it is asked for here; the message and the
    // count would add nothing to what has already failed.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(answer.json.value(QStringLiteral("message")).toString(), refusal);
    QCOMPARE(stored(), before);
}

void StandinTest::jsonBodyIsChecked_data()
{
    QTest::addColumn<QString>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("accepted");
    // The type must be application/json, in any case and with or without a charset, and the body
    // must be an object. An array is sound JSON but has no members for a handler to read.
    QTest::newRow("object") << "application/json" << QByteArray(R"({"id":3})") << true;
    QTest::newRow("object, charset") << "Application/JSON; charset=utf-8" << QByteArray(R"({"id":3})")
                                     << true;
    QTest::newRow("malformed") << "application/json" << QByteArray(R"({"id":3)") << false;
    QTest::newRow("array") << "application/json" << QByteArray("[3]") << false;
    QTest::newRow("empty") << "application/json" << QByteArray() << false;
    QTest::newRow("form content type")
        << "application/x-www-form-urlencoded" << QByteArray(R"({"id":3})") << false;
    QTest::newRow("no content type") << "" << QByteArray(R"({"id":3})") << false;
}

void StandinTest::jsonBodyIsChecked()
{
    QFETCH(QString, contentType);
    QFETCH(QByteArray, body);
    QFETCH(bool, accepted);
    Options options;
    options.fastPasswordHashing = true;
    Server::Impl impl(options);
    RecordedRequest request;
    request.body = body;
    if (!contentType.isEmpty())
        request.headers.append({QStringLiteral("Content-Type"), contentType});
    httplib::Response response;
    // The exchange is used without a route behind it, as requireJsonObject needs the request and
    // the response alone. The route name is a mere placeholder.
    Exchange exchange(impl, request, QStringLiteral("x.php"), response);

    // Gives the object, or nothing after it has written the refusal into the response itself. A
    // handler therefore only has to return when it gets nothing.
    const std::optional<QJsonObject> object = exchange.requireJsonObject();
    QCOMPARE(object.has_value(), accepted);
    if (accepted) {
        QCOMPARE(object->value(QStringLiteral("id")).toInt(), 3);
        // -1 is the status httplib gives a response that has not been set yet.
        QCOMPARE(response.status, -1); // nothing answered yet: the handler goes on
    } else {
        verifyJsonFailure(
            answerOf(httplib::Result(std::make_unique<httplib::Response>(response), httplib::Error::Success)),
            400);
    }
}

void StandinTest::demoSeedingTwiceOnOneFileDatabase()
{
    QTemporaryDir dir;
    Options options;
    // A database in a file, so that its content survives the server. Each server below opens the
    // same file with the demo option set.
    options.databasePath = dir.filePath(QStringLiteral("taviro.sqlite"));
    options.mediaDir = dir.filePath(QStringLiteral("media"));
    options.demo = true;
    options.fastPasswordHashing = true;
    {
        // The block ends the first server's life, and with it its hold on the file, before the
        // next one opens it.
        Server first(options);
        QVERIFY2(first.start(), qPrintable(first.errorString()));
        QVERIFY(first.addAccount(QStringLiteral("secretaire"), QStringLiteral("s3cret"),
                                 QStringLiteral("Église Béthanie"), QStringLiteral("ULMARO")));
    }
    // The second and the third start find the demo data already there. They must start without
    // error and without a second set of accounts.
    for (int run = 2; run <= 3; ++run) {
        Server again(options);
        QVERIFY2(again.start(), qPrintable(again.errorString()));
        // The login is still taken, so the account was neither lost nor freed by seeding again.
        QVERIFY(!again.addAccount(QStringLiteral("ulmaro"), QStringLiteral("x"), QStringLiteral("x"),
                                  QStringLiteral("x")));
        httplib::Client c("127.0.0.1", again.port());
        // One account from the demo data and one that was added by hand: seeding again keeps both
        // with their passwords.
        for (const auto& [login, password] :
             {std::pair("ulmaro", "ulmaro2024"), std::pair("secretaire", "s3cret")}) {
            const Answer answer =
                answerOf(c.Post("/taviro/connexion.php",
                                form(QString::fromUtf8(login), QString::fromUtf8(password)).toStdString(),
                                "application/x-www-form-urlencoded"));
            QVERIFY2(answer.json.value(QStringLiteral("success")) == QJsonValue(true), login);
        }
    }
}

void StandinTest::textValuesAsTheFormerEncoder_data()
{
    QTest::addColumn<QString>("expression");
    // The expressions are SQL and not values, so SQLite decides the type: 42 is an integer, '0042'
    // a text and x'410042' a blob. Each type takes its own way to a string.
    for (const auto& [name, expression] : kTrickyValues)
        QTest::newRow(name) << QString::fromUtf8(expression);
}

// Each value as a JSON string the way the lists wrote it: QVariant::toString() through QJsonDocument.
void StandinTest::textValuesAsTheFormerEncoder()
{
    QFETCH(QString, expression);
    Database db;
    QVERIFY(db.open(QStringLiteral(":memory:"), nullptr));
    // The expression becomes part of the statement on purpose. A bound parameter would be
    // converted by Qt first and could not produce, say, a text that is not UTF-8.
    const QString sql = QStringLiteral("SELECT %1 AS v").arg(expression);
    const SqlResult former = db.run(sql);
    QVERIFY2(former.ok, qPrintable(former.error));
    // This is the way over QVariant: the value is read, turned into a QString and then encoded.
    // The scan below goes from SQLite's row straight to the output and must give the same bytes.
    const QVariant value = former.first()->value(QStringLiteral("v"));
    QByteArray streamed;
    QByteArray asText;
    const SqlResult scanned = db.scan(sql, {}, [&](const SqlRow& row) {
        appendTextValue(streamed, row, 0);
        // For a text the bytes are encoded a second time by appendJsonString alone, the function
        // beneath the general one, so that a difference can be traced to one of the two.
        if (row.type(0) == SqlRow::Type::Text)
            appendJsonString(asText, row.bytes(0));
    });
    QVERIFY(scanned.ok);
    QCOMPARE(streamed, formerJsonString(value.toString()));
    // A value that reached Qt as a string must also agree with the direct encoding. For numbers
    // and blobs asText stayed empty and is not compared.
    if (value.typeId() == QMetaType::QString)
        QCOMPARE(asText, formerJsonString(value.toString()));
}

// Every list built from rows full of tricky values gives the very bytes the former encoders gave.
void StandinTest::listsAsTheFormerEncoder()
{
    QTemporaryDir dir;
    Options options;
    options.databasePath = dir.filePath(QStringLiteral("taviro.sqlite"));
    options.mediaDir = dir.filePath(QStringLiteral("media"));
    // The requests are not recorded: this test looks at the replies alone.
    options.record = false;
    Server server(options);
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    // A second connection to the server's own file, opened after start() so that the tables exist.
    // It writes the rows and later reads them for the reference lists.
    Database db;
    QVERIFY(db.open(options.databasePath, nullptr));
    // The name holds quotation marks, a backslash, blanks and an emoji, so it has to survive the
    // URL, the SQL parameter and the JSON output.
    const QString church = QStringLiteral("Église « Béthel » \\ 🙏");
    // Every tricky value in every position of a row at least once; the NOT NULL columns of visitors
    // and cells get a text where the value is null.
    for (qsizetype i = 0; i < kTrickyValues.size(); ++i) {
        const QString v = QString::fromUtf8(kTrickyValues.at(i).second);
        // A second value from seven places further on, starting again at the beginning: with 25
        // values, number 20 is paired with number 2. Neighbouring columns so hold values of
        // different kinds.
        const QString w = QString::fromUtf8(kTrickyValues.at((i + 7) % kTrickyValues.size()).second);
        const QString text = QStringLiteral("coalesce(%1, 'x')").arg(v);
        const QString other = QStringLiteral("coalesce(%1, 'y')").arg(w);
        // Each third visitor has no date. The others get a valid one from the index: 4 gives month
        // 05 and day 14. Months stay between 1 and 9 and days between 10 and 19.
        const QString day =
            i % 3 == 0 ? QStringLiteral("NULL") : QStringLiteral("'2024-0%1-1%2'").arg(1 + i % 9).arg(i % 10);
        // The values are SQL expressions and are put into the text, while the church is bound as a
        // parameter. arg() with several values replaces them in one pass, so a percent sign in one
        // value is not taken for a place of the next.
        const QStringList statements = {
            QStringLiteral(
                "INSERT INTO fideles (nom, prenom, telephone, domicile, responsabilite, profession, "
                "baptise, eglise_locale, photo, civilite) "
                "VALUES (%1, %2, %1, %2, %1, %2, %1, ?, %2, %1)")
                .arg(v, w),
            QStringLiteral("INSERT INTO visiteurs (nom_prenom, date_visite, provenance, contact, "
                           "lieu_habitation, sexe, chretien, eglise_locale) "
                           "VALUES (%1, %2, %1, %3, %1, %3, %1, ?)")
                .arg(text, day, other),
            QStringLiteral("INSERT INTO cellules (nom_cellule, responsable, quartier, jour, horaire, "
                           "eglise_locale) VALUES (%1, %2, %1, %2, %1, ?)")
                .arg(text, other),
        };
        for (const QString& statement : statements) {
            const SqlResult inserted = db.run(statement, {church});
            QVERIFY2(inserted.ok, qPrintable(inserted.error + QLatin1Char(' ') + statement));
        }
    }
    // A row of another church stays out of the list; the country's list is long enough to leave in
    // several pieces.
    QVERIFY(db.run(QStringLiteral("INSERT INTO fideles (nom, eglise_locale) VALUES ('autre', 'Autre')")).ok);
    // Long enough that the list cannot leave in one piece, which the check for chunked sending
    // below relies on.
    constexpr int kCountryRows = 3000;
    // One transaction for all the rows, as a commit after each would make the test slow. A failed
    // insert returns false and so gives the transaction up.
    QVERIFY(db.transaction([&] {
        for (int i = 0; i < kCountryRows; ++i) {
            if (!db.run(QStringLiteral(
                            "INSERT INTO fideles (nom, prenom, profession, telephone, domicile, photo, "
                            "eglise_locale) VALUES (?, 'Awa', 'Pasteur', '+225 07 00 00', 'Bouaké', "
                            "'p.jpg', 'Canaan')"),
                        {QStringLiteral("KONAN %1").arg(i)})
                     .ok)
                return false;
        }
        return true;
    }));

    httplib::Client c("127.0.0.1", server.port());
    c.set_url_encode(false);
    // The client is told not to encode, so the name is encoded once here and used for the three
    // lists asked for by URL.
    const std::string encoded = QUrl::toPercentEncoding(church).toStdString();
    const Answer members = answerOf(c.Get("/taviro/listeFideles.php?nom_eglise=" + encoded));
    QCOMPARE(members.status, 200);
    QCOMPARE(members.contentType, QByteArray("application/json; charset=utf-8"));
    // Compared as bytes and not as parsed JSON, so the order of keys, the escapes and the
    // difference between "" and null all count.
    QCOMPARE(members.body, formerMembers(db, church));
    // One member per tricky value. The member of the other church, added above, is not among them.
    QCOMPARE(QJsonDocument::fromJson(members.body).array().size(), kTrickyValues.size());

    // The national lists of persons: the whole country, and one church's members.
    const QString root = QStringLiteral("http://127.0.0.1:%1/taviro/").arg(server.port());
    const httplib::Result countryResult = c.Get("/taviro/BN/liste_des_pasteurs.php");
    QVERIFY(countryResult);
    // Sent as it is read: no length announced, the first bytes leave before the last row is read.
    QCOMPARE(countryResult->get_header_value("Transfer-Encoding"), std::string("chunked"));
    // The result is examined before it becomes an Answer, because an Answer does not keep these
    // headers.
    QVERIFY(!countryResult->has_header("Content-Length"));
    const Answer country = answerOf(countryResult);
    QCOMPARE(country.status, 200);
    QCOMPARE(country.contentType, QByteArray("application/json; charset=utf-8"));
    QCOMPARE(country.body,
             R"({"success":true,"data":)" +
                 formerNationalPersons(
                     db,
                     QStringLiteral("SELECT ID_FIDELE AS id, nom, prenom, profession, "
                                    "telephone, domicile, photo FROM fideles ORDER BY nom, prenom"),
                     {}, QStringLiteral("id_fidele"),
                     {QStringLiteral("nom"), QStringLiteral("prenom"), QStringLiteral("profession"),
                      QStringLiteral("telephone"), QStringLiteral("domicile")},
                     root) +
                 '}');
    // 25 tricky members, the one of the other church and 3000 of the third: 3026 in all. Counting
    // the parsed rows also shows that the long list is whole and sound JSON.
    QCOMPARE(QJsonDocument::fromJson(country.body)[QStringLiteral("data")].toArray().size(),
             kTrickyValues.size() + 1 + kCountryRows);
    const Answer churchMembers = answerOf(c.Get("/taviro/BN/listeFidelesBN.php?nom_eglise=" + encoded));
    QCOMPARE(churchMembers.status, 200);
    QCOMPARE(churchMembers.contentType, QByteArray("application/json; charset=utf-8"));
    // The same members as in the first list, but with a numeric id, a full address for each photo
    // and an order by name. The key is ID_FIDELE here and id_fidele in the country's list.
    QCOMPARE(
        churchMembers.body,
        formerNationalPersons(
            db,
            QStringLiteral("SELECT ID_FIDELE AS id, nom, prenom, telephone, domicile, responsabilite, "
                           "profession, baptise, eglise_locale, photo FROM fideles WHERE eglise_locale = ? "
                           "ORDER BY nom, prenom"),
            {church}, QStringLiteral("ID_FIDELE"),
            {QStringLiteral("nom"), QStringLiteral("prenom"), QStringLiteral("telephone"),
             QStringLiteral("domicile"), QStringLiteral("responsabilite"), QStringLiteral("profession"),
             QStringLiteral("baptise"), QStringLiteral("eglise_locale")},
            root));

    const Answer cells = answerOf(c.Get("/taviro/lister_cellules.php?eglise_locale=" + encoded));
    QCOMPARE(cells.status, 200);
    QCOMPARE(cells.contentType, QByteArray("application/json; charset=utf-8"));
    QCOMPARE(cells.body, formerCells(db, church));

    struct VisitorQuery {
        QString nom;
        std::optional<QDate> debut;
        std::optional<QDate> fin;
    };
    // No filter, a name in capitals with an accent, a name with quotation marks, a closed period
    // and a period without an end. The two names are written in another case than the stored
    // values.
    const QList<VisitorQuery> queries = {
        {},
        {QStringLiteral("ÉLODIE"), {}, {}},
        {QStringLiteral("\"AMEN\""), {}, {}},
        {{}, QDate(2024, 3, 1), QDate(2024, 6, 30)},
        {{}, QDate(2024, 5, 1), {}},
    };
    for (const VisitorQuery& query : queries) {
        QByteArray body = "eglise_locale=" + QUrl::toPercentEncoding(church);
        // A filter that is not set is left out of the body altogether, as opposed to being sent
        // empty.
        if (!query.nom.isEmpty())
            body += "&nom=" + QUrl::toPercentEncoding(query.nom);
        if (query.debut)
            body += "&date_debut=" + query.debut->toString(Qt::ISODate).toUtf8();
        if (query.fin)
            body += "&date_fin=" + query.fin->toString(Qt::ISODate).toUtf8();
        const Answer visitors = answerOf(
            c.Post("/taviro/liste_visiteurs.php", body.toStdString(), "application/x-www-form-urlencoded"));
        QCOMPARE(visitors.status, 200);
        QCOMPARE(visitors.contentType, QByteArray("application/json; charset=utf-8"));
        QCOMPARE(visitors.body, formerVisitors(db, church, query.nom, query.debut, query.fin));
        // An empty result must still be an array under "data", not null or a missing key.
        QVERIFY(QJsonDocument::fromJson(visitors.body).object().value(QStringLiteral("data")).isArray());
    }
}

// A read of a file database never waits for another one: a long list held in the middle of its rows
// lets other reads and writes through. A transaction reads what it wrote; a read beside it sees only
// what was committed.
void StandinTest::readsRunBesideOtherReadsAndWrites()
{
    QTemporaryDir dir;
    Database db;
    QVERIFY(db.open(dir.filePath(QStringLiteral("taviro.sqlite")), nullptr));
    QVERIFY(
        db.runScript(QStringLiteral("CREATE TABLE t (v INTEGER); INSERT INTO t VALUES (1), (2);"), nullptr));
    // Opens a read of its own on each call and gives -1 when it fails, a number that no comparison
    // below expects.
    const auto count = [&db] {
        const SqlResult counted = db.run(QStringLiteral("SELECT COUNT(*) AS n FROM t"));
        return counted.ok && counted.first() ? counted.first()->value(QStringLiteral("n")).toLongLong() : -1;
    };
    // Generous bounds that only a read kept waiting behind another one reaches.
    constexpr auto kBound = std::chrono::seconds(60);

    // Two signals between the threads: `inside` says that the long read stands at its first row,
    // `release` lets it go on. Without the first, the reads beside it could run before the long
    // one has begun.
    std::promise<void> inside;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::thread longRead([&] {
        bool first = true;
        db.scan(QStringLiteral("SELECT v FROM t"), {}, [&](const SqlRow&) {
            // exchange() makes this happen for the first row alone. On the second row set_value
            // would throw, as a promise can be fulfilled once.
            if (std::exchange(first, false)) {
                inside.set_value();
                released.wait();
            }
        });
    });
    inside.get_future().wait();
    // Runs in a thread of its own, so that a read which does wait shows as a missed bound and does
    // not hang the test. It counts 2 rows, adds one and counts 3, while the long read still holds
    // its first row.
    auto beside = std::async(std::launch::async, [&] {
        const qint64 before = count();
        const bool inserted = db.run(QStringLiteral("INSERT INTO t VALUES (3)")).ok;
        return before == 2 && inserted && count() == 3;
    });
    const bool besideDone = beside.wait_for(kBound) == std::future_status::ready;
    // The long read is released and joined before anything is checked. A failed check returns from
    // the function, and a thread that is destroyed before it is joined ends the whole program.
    release.set_value();
    longRead.join();
    QVERIFY2(besideDone, "a read or a write waited for a read held elsewhere");
    QVERIFY(beside.get());

    qint64 seenInside = -1;
    // Declared outside the transaction because the destructor of a future from std::async waits
    // for its thread. Inside, a blocked read would hold up the transaction it is waiting for.
    std::future<qint64> seenBeside;
    bool besideAnswered = false;
    QVERIFY(db.transaction([&] {
        if (!db.run(QStringLiteral("INSERT INTO t VALUES (4)")).ok)
            return false;
        // Read within the transaction, which sees its own new row: 4. The thread started next is
        // outside it and still sees 3.
        seenInside = count();
        seenBeside = std::async(std::launch::async, count);
        besideAnswered = seenBeside.wait_for(kBound) == std::future_status::ready;
        return true;
    }));
    QCOMPARE(seenInside, 4);
    QVERIFY2(besideAnswered, "a read waited for a transaction held elsewhere");
    QCOMPARE(seenBeside.get(), 3);
    // After the commit the new row is there for everybody, so the 3 seen from the other thread was
    // due to the open transaction alone.
    QCOMPARE(count(), 4);
}

void StandinTest::executableServesLogsAndStopsOnSigterm()
{
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("donnees"));
    QProcess process;
    // Port 0 lets the system choose a free one, so the test does not clash with another program.
    // The number is then read from the line the program prints.
    process.start(QStringLiteral(TAVIRO_STANDIN_EXE),
                  {QStringLiteral("--demo"), QStringLiteral("--port"), QStringLiteral("0"),
                   QStringLiteral("--data"), data, QStringLiteral("--log")});
    QVERIFY(process.waitForStarted());
    QByteArray output;
    const QRegularExpression banner(
        QStringLiteral("TAVIRO stand-in: http://127\\.0\\.0\\.1:(\\d+)/taviro/\n"));
    QRegularExpressionMatch match;
    // Seeding every family's demo data takes a few seconds on a loaded or sanitized build; the wait
    // only bounds a stand-in that never comes up.
    const QDeadlineTimer startup(60000);
    // Output comes in pieces, and the line may be cut in two. The pieces are gathered and the
    // whole is searched again each time; the pattern ends with a line break, so a port number cut
    // short does not match.
    while (!match.hasMatch() && !startup.hasExpired()) {
        process.waitForReadyRead(100);
        output += process.readAllStandardOutput();
        match = banner.match(QString::fromUtf8(output));
    }
    QVERIFY2(match.hasMatch(), output.constData());

    httplib::Client c("127.0.0.1", match.captured(1).toInt());
    // A password made to be recognised. It is sent in a form and in a query, and neither way may
    // bring it into the log.
    const std::string secretPassword = "mdp-a-ne-jamais-afficher";
    QCOMPARE(answerOf(c.Post("/taviro/connexion.php", "login=bn&password=bn2024",
                             "application/x-www-form-urlencoded"))
                 .json.value(QStringLiteral("typeAdmin")),
             QJsonValue(QStringLiteral("BN-ULMARO")));
    QCOMPARE(answerOf(c.Post("/taviro/connexion.php", "login=bn&password=" + secretPassword,
                             "application/x-www-form-urlencoded"))
                 .status,
             200);
    QCOMPARE(answerOf(c.Get("/taviro/absent.php?password=" + secretPassword)).status, 404);
    // Closes the client's connection before the program is told to stop, so that the ten seconds
    // below measure the program alone.
    c.stop();

    // On Unix this sends SIGTERM. The program must catch it and end by itself: a process killed by
    // the signal would not count as a normal exit with code 0.
    process.terminate();
    QVERIFY(process.waitForFinished(10000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    // What the program wrote after its first line, the log of the requests included, is added to
    // what was gathered before.
    output += process.readAllStandardOutput();
    const QString log = QString::fromUtf8(output);
    QVERIFY2(log.contains(QStringLiteral("POST /taviro/connexion.php 200\n")), qPrintable(log));
    // The line holds the method, the path and the status and ends there, so the query that came
    // with the request is missing from it.
    QVERIFY2(log.contains(QStringLiteral("GET /taviro/absent.php 404\n")), qPrintable(log));
    QVERIFY2(!log.contains(QString::fromStdString(secretPassword)) && !log.contains(QStringLiteral("bn2024")),
             qPrintable(log));
    // The folder given with --data did not exist before. The program makes it and puts its
    // database and its media folder there.
    QVERIFY(QFile::exists(QDir(data).filePath(QStringLiteral("taviro.sqlite"))));
    QVERIFY(QFileInfo(QDir(data).filePath(QStringLiteral("media"))).isDir());
}

void StandinTest::executableRefusesBadArguments_data()
{
    // The first five rows are hosts other than this machine, or no addresses at all; the last two
    // are ports. One of the hosts only begins like a loopback address, and one has a part above
    // 255.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("named"); // what the message must name
    QTest::newRow("every interface") << QStringList{"--host", "0.0.0.0"} << "0.0.0.0";
    QTest::newRow("a private address") << QStringList{"--host", "192.168.1.10"} << "192.168.1.10";
    QTest::newRow("a name") << QStringList{"--host", "taviro.example"} << "taviro.example";
    QTest::newRow("127 as a prefix only")
        << QStringList{"--host", "127.0.0.1.example"} << "127.0.0.1.example";
    QTest::newRow("not an address") << QStringList{"--host", "127.0.0.256"} << "127.0.0.256";
    QTest::newRow("port not a number") << QStringList{"--port", "huit"} << "huit";
    QTest::newRow("port too large") << QStringList{"--port", "70000"} << "70000";
}

void StandinTest::executableRefusesBadArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, named);
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("donnees"));
    QProcess process;
    // The data folder is named too, so that the last check can tell whether the program got as far
    // as creating it.
    process.start(QStringLiteral(TAVIRO_STANDIN_EXE),
                  arguments + QStringList{QStringLiteral("--data"), data});
    QVERIFY(process.waitForFinished(10000));
    // Code 2 marks a refused command line. A program that started to serve instead would not
    // finish and would fail the wait above.
    QCOMPARE(process.exitCode(), 2);
    QVERIFY(process.readAllStandardError().contains(named.toUtf8()));
    QVERIFY(!QFile::exists(data)); // refused before anything is created
}

// A main function without a graphical application: the tests use the event loop, the network and
// pictures in memory, so they run on a machine without a display. The include below it is needed
// because the class with Q_OBJECT is defined in this source and not in a header.
QTEST_GUILESS_MAIN(StandinTest)
#include "tst_standin.moc"
