/*
 * Matches a request to its handler and gives that handler the means to check and answer it. The
 * dispatch in Server.cpp looks the route up, runs the length and UTF-8 checks on form fields, then
 * calls the handler with the Exchange. The require methods write the 400 reply themselves when
 * they refuse, so a caller only has to return on false or nullopt. Replies are written into the
 * exchange's response and sent once the handler has returned.
 */
#include "JsonRows.h"
#include "ServerImpl.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace standin {

namespace {

constexpr char kJsonType[] = "application/json; charset=utf-8";

QByteArray requestMediaType(const RecordedRequest& request)
{
    return mediaType(request.header(QStringLiteral("Content-Type")).toUtf8());
}

// A name too long to show whole is cut.
QString shownName(const QString& name)
{
    // A name of 40 UTF-16 units stays whole; one of 300 becomes its first 40 and an ellipsis.
    return name.size() > 40 ? name.left(40) + QStringLiteral("…") : name;
}

QString tooLong(const QString& name)
{
    return QStringLiteral("Champ trop long : %1 (%2 caractères au plus).").arg(name).arg(kMaxFieldLength);
}

// The first name or text in value that is too long; `name` is the member holding value.
std::optional<QString> overlongIn(const QString& name, const QJsonValue& value)
{
    // The limit is inclusive and counts UTF-16 units, not bytes. Numbers, booleans and null fall
    // through to nullopt.
    if (value.isString())
        return value.toString().size() > kMaxFieldLength ? std::optional<QString>(name) : std::nullopt;
    if (value.isArray()) {
        for (const QJsonValue& item : value.toArray()) {
            // Items have no name of their own, so {"tags": ["ok", <too long>]} reports "tags".
            if (auto found = overlongIn(name, item))
                return found;
        }
    }
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            // The key is tested before its value is entered, so a name passed down is within the
            // limit.
            if (it.key().size() > kMaxFieldLength)
                return shownName(it.key());
            if (auto found = overlongIn(it.key(), it.value()))
                return found;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> overlongJsonField(const QJsonObject& object)
{
    // The empty name is never reported: the root is an object, so a result found below it carries
    // a member's key.
    if (const std::optional<QString> name = overlongIn(QString(), object))
        return tooLong(*name);
    return std::nullopt;
}

void Router::add(const QString& method, const QString& relativePath, RouteHandler handler)
{
    // "/taviro/x", "/x" and "x" share one entry, and adding the same path and method again
    // replaces the handler.
    m_routes[normalizedRelativePath(relativePath)].insert(method.toUpper(), std::move(handler));
}

// Expects a path already relative to the root and a method in upper case, as neither is normalized
// here. The pointer returned refers into the router and lasts only while its routes are unchanged.
// `allowed` is filled only when the path is known but the method is not, which is how the dispatch
// tells a 405 from a 404.
const RouteHandler* Router::find(const QString& method, const QString& relativePath,
                                 QStringList* allowed) const
{
    const auto path = m_routes.constFind(relativePath);
    if (path == m_routes.constEnd()) {
        // The fallback serves only paths with no route at all: a GET on a path registered for POST
        // alone is a 405.
        if ((method == QLatin1String("GET") || method == QLatin1String("HEAD")) && m_getFallback)
            return &m_getFallback;
        return nullptr;
    }
    const QString wanted = method == QLatin1String("HEAD") ? QStringLiteral("GET") : method;
    const auto handler = path->constFind(wanted);
    if (handler != path->constEnd())
        return &handler.value();
    if (allowed) {
        *allowed = path->keys();
        // Sorted so that the Allow header built from it has a stable order.
        allowed->sort();
    }
    return nullptr;
}

void Exchange::reply(int status, const JsonReply& body)
{
    response.status = status;
    response.set_content(body.toJson().toStdString(), kJsonType);
}

void Exchange::replyInserted(const SqlResult& result, const QString& message)
{
    if (!result.ok) {
        fail(500, QStringLiteral("Erreur interne du serveur."));
        return;
    }
    reply(200, JsonReply()
                   .add(QStringLiteral("success"), true)
                   .add(QStringLiteral("message"), message)
                   .add(QStringLiteral("id"), result.lastInsertId));
}

void Exchange::fail(int status, const QString& message)
{
    reply(status, JsonReply::failure(message));
}

void Exchange::replyBytes(int status, const QByteArray& body, const QByteArray& contentType)
{
    response.status = status;
    // One copy into the response: a list's body is megabytes.
    response.set_content(body.constData(), std::size_t(body.size()), contentType.toStdString());
}

// An absent body means the list could not be produced; an empty list is still a body and goes out
// as 200.
void Exchange::replyList(const std::optional<QByteArray>& body)
{
    if (body)
        replyBytes(200, *body, kJsonType);
    else
        fail(500, QStringLiteral("Erreur interne du serveur."));
}

// The provider runs after the handler has returned, when the Exchange is gone. It therefore
// captures copies and a pointer to the server's database, not `this`, and whatever writeRow
// captures must outlive the handler too.
void Exchange::streamList(const QString& sql, const QVariantList& params, const QByteArray& open,
                          const QByteArray& close,
                          const std::function<bool(QByteArray&, const SqlRow&)>& writeRow)
{
    // Sent in pieces of this size as the rows are read.
    constexpr qsizetype kPieceBytes = 64 * 1024;
    response.status = 200;
    Database* db = &server.db;
    response.set_chunked_content_provider(
        kJsonType, [db, sql, params, open, close, writeRow](std::size_t, httplib::DataSink& sink) {
            QByteArray out;
            out.reserve(kPieceBytes + 4096);
            bool connected = true;
            const auto flush = [&](QByteArray& piece) {
                // An empty piece must not be written, as a zero-length chunk marks the end of a
                // chunked body. After a failed write, later pieces are discarded.
                if (connected && !piece.isEmpty())
                    connected = sink.write(piece.constData(), std::size_t(piece.size()));
                // Unlike clear(), truncating keeps the reserved buffer for the next piece.
                piece.truncate(0);
            };
            const bool read = writeJsonRows(*db, sql, params, open, close, writeRow, out, flush, kPieceBytes);
            flush(out);
            // A failure once the answer has begun can only cut it short, which no client takes for
            // the whole list.
            if (!read || !connected)
                return false;
            sink.done();
            return true;
        });
}

bool Exchange::requireFormBody()
{
    if (requestMediaType(request) == "application/x-www-form-urlencoded")
        return true;
    fail(400, QStringLiteral("Type de contenu non pris en charge : un formulaire "
                             "(application/x-www-form-urlencoded) est attendu."));
    return false;
}

bool Exchange::requireMultipart()
{
    if (requestMediaType(request) == "multipart/form-data")
        return true;
    fail(400, QStringLiteral(
                  "Type de contenu non pris en charge : un formulaire multipart/form-data est attendu."));
    return false;
}

bool Exchange::requireFields(const QStringList& names)
{
    QStringList missing;
    for (const QString& name : names) {
        // Only presence counts, so a field sent empty passes. With a, b and c required and only b
        // sent, the reply names "a, c". A multipart file sent with a file name is not in the form
        // and counts as missing.
        const bool present = std::any_of(request.form.cbegin(), request.form.cend(),
                                         [&](const auto& field) { return field.first == name; });
        if (!present)
            missing.append(name);
    }
    if (missing.isEmpty())
        return true;
    fail(400, (missing.size() == 1 ? QStringLiteral("Champ manquant : %1.")
                                   : QStringLiteral("Champs manquants : %1."))
                  .arg(missing.join(QStringLiteral(", "))));
    return false;
}

bool Exchange::requireBoundedFields()
{
    // Covers form fields only; JSON members are bounded in requireJsonObject.
    for (const auto& [name, value] : request.form) {
        // A photo sent without a file name still arrives as a plain field: the photo rule bounds it.
        if (name == QLatin1String("photo"))
            continue;
        if (name.size() > kMaxFieldLength || value.size() > kMaxFieldLength) {
            fail(400, tooLong(shownName(name)));
            return false;
        }
    }
    return true;
}

bool Exchange::requireUtf8Fields()
{
    // The check needs the raw bytes: decoding to QString has already put replacement characters in
    // place of invalid sequences in request.form.
    std::optional<QString> unreadable;
    if (requestMediaType(request) == "application/x-www-form-urlencoded") {
        unreadable = firstNonUtf8FormField(request.body);
    } else {
        for (const RecordedPart& part : request.parts) {
            // A photo or an attachment sent without a file name is still a file.
            if (part.fileName.isEmpty() && detectMediaExtension(part.content).isEmpty() &&
                !QByteArrayView(part.content).isValidUtf8()) {
                unreadable = part.name;
                break;
            }
        }
    }
    if (!unreadable)
        return true;
    fail(400, QStringLiteral("Texte illisible : le champ « %1 » n'est pas en UTF-8 valide.")
                  .arg(shownName(*unreadable)));
    return false;
}

std::optional<QJsonObject> Exchange::requireJsonObject()
{
    if (requestMediaType(request) != "application/json") {
        fail(400,
             QStringLiteral("Type de contenu non pris en charge : du JSON (application/json) est attendu."));
        return std::nullopt;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(request.body, &error);
    if (error.error != QJsonParseError::NoError) {
        fail(400, QStringLiteral("JSON invalide : %1.").arg(error.errorString()));
        return std::nullopt;
    }
    if (!document.isObject()) {
        fail(400, QStringLiteral("JSON invalide : un objet est attendu."));
        return std::nullopt;
    }
    // The dispatch's length check sees no form pairs in a JSON request, so names and texts are
    // bounded here, at every depth.
    if (const std::optional<QString> refusal = overlongJsonField(document.object())) {
        fail(400, *refusal);
        return std::nullopt;
    }
    return document.object();
}

} // namespace standin
