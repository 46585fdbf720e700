#include "ServerImpl.h"
#include "Wire.h"

#include <sodium.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>

#include <algorithm>

namespace standin {

namespace {

std::filesystem::path toPath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// One or more plain names joined by "/": never "..", never absolute.
bool isPlainFolder(const QString& folder)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-]+(/[A-Za-z0-9_-]+)*$"));
    return pattern.match(folder).hasMatch();
}

QString fromPath(const std::filesystem::path& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
}

void serveMedia(Exchange& exchange)
{
    const std::optional<std::filesystem::path> file =
        resolveMediaFile(exchange.server.mediaRoot, exchange.relativePath);
    QFile content(file ? fromPath(*file) : QString());
    if (!file || !content.open(QIODevice::ReadOnly)) {
        exchange.fail(404, QStringLiteral("Ressource introuvable."));
        return;
    }
    // The type comes from the name the stand-in gave the file; no client may have it sniffed into
    // another (an "image" that a browser would run as a page).
    exchange.response.set_header("X-Content-Type-Options", "nosniff");
    exchange.replyBytes(200, content.readAll(), mediaContentType(content.fileName()));
}

} // namespace

void registerMediaRoutes(Server::Impl& server)
{
    server.router.setGetFallback(serveMedia);
}

std::optional<std::filesystem::path> resolveMediaFile(const QString& mediaRoot, const QString& relativePath)
{
    if (mediaRoot.isEmpty() || relativePath.isEmpty() || relativePath.contains(QChar(0)) ||
        relativePath.contains(QLatin1Char('\\')))
        return std::nullopt;
    // An empty segment also catches a leading "/" (absolute path); a leading "." catches "." and "..".
    const QStringList segments = relativePath.split(QLatin1Char('/'));
    if (std::any_of(segments.cbegin(), segments.cend(),
                    [](const QString& s) { return s.isEmpty() || s.startsWith(QLatin1Char('.')); }))
        return std::nullopt;

    std::error_code error;
    const std::filesystem::path root = std::filesystem::canonical(toPath(mediaRoot), error);
    if (error)
        return std::nullopt;
    const std::filesystem::path file = std::filesystem::canonical(root / toPath(relativePath), error);
    if (error)
        return std::nullopt;
    // Compared component by component once links are resolved: a link that leads out fails, and so
    // does a sibling folder whose name merely starts like the media folder's.
    const auto [rootEnd, fileRest] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
    if (rootEnd != root.end() || fileRest == file.end())
        return std::nullopt;
    if (!std::filesystem::is_regular_file(file, error))
        return std::nullopt;
    return file;
}

QByteArray mediaContentType(const QString& fileName)
{
    const QString suffix = fileName.section(QLatin1Char('.'), -1).toLower();
    if (suffix == QLatin1String("png"))
        return "image/png";
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        return "image/jpeg";
    if (suffix == QLatin1String("gif"))
        return "image/gif";
    if (suffix == QLatin1String("webp"))
        return "image/webp";
    if (suffix == QLatin1String("pdf"))
        return "application/pdf";
    return "application/octet-stream";
}

QString detectMediaExtension(const QByteArray& content)
{
    if (content.startsWith("\x89PNG\r\n\x1a\n"))
        return QStringLiteral("png");
    if (content.startsWith("\xff\xd8\xff"))
        return QStringLiteral("jpg");
    if (content.startsWith("GIF87a") || content.startsWith("GIF89a"))
        return QStringLiteral("gif");
    if (content.size() >= 12 && content.startsWith("RIFF") && content.mid(8, 4) == "WEBP")
        return QStringLiteral("webp");
    if (content.startsWith("%PDF-"))
        return QStringLiteral("pdf");
    return {};
}

bool isPdfDocument(const QByteArray& content)
{
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (!content.startsWith("%PDF-") || content.size() < 8 || !digit(content[5]) || content[6] != '.' ||
        !digit(content[7]))
        return false;
    // Writers may leave a few bytes after the marker; readers look for it within the last kilobyte.
    constexpr qsizetype tail = 1024;
    if (!content.sliced(qMax<qsizetype>(0, content.size() - tail)).contains("%%EOF"))
        return false;
    // A web page dressed as a PDF would still be one to a browser that guesses types.
    const QLatin1StringView bytes(content);
    for (const char* markup : {"<!doctype html", "<html", "<script", "<iframe"}) {
        if (bytes.contains(QLatin1StringView(markup), Qt::CaseInsensitive))
            return false;
    }
    // Minutes are read, never run.
    return pdfIsInert(content);
}

std::optional<QString> freshMediaPath(const QString& folder, const QByteArray& content)
{
    const QString extension = detectMediaExtension(content);
    if (extension.isEmpty() || !isPlainFolder(folder))
        return std::nullopt;
    unsigned char random[16];
    randombytes_buf(random, sizeof random);
    return folder + QLatin1Char('/') +
           QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(random), sizeof random).toHex()) +
           QLatin1Char('.') + extension;
}

bool writeMedia(Server::Impl& server, const QString& relativePath, const QByteArray& content)
{
    static const QRegularExpression namePattern(QStringLiteral("^[A-Za-z0-9_-]+\\.[a-z]+$"));
    const QString folder = relativePath.section(QLatin1Char('/'), 0, -2);
    if (!isPlainFolder(folder) || !namePattern.match(relativePath.section(QLatin1Char('/'), -1)).hasMatch() ||
        server.mediaRoot.isEmpty())
        return false;
    QDir root(server.mediaRoot);
    if (!root.mkpath(folder))
        return false;
    QFile file(root.filePath(relativePath));
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    if (file.write(content) != content.size() || !file.flush()) {
        file.remove();
        return false;
    }
    return true;
}

std::optional<QString> storeMedia(Server::Impl& server, const QString& folder, const QByteArray& content)
{
    const std::optional<QString> path = freshMediaPath(folder, content);
    if (!path || !writeMedia(server, *path, content))
        return std::nullopt;
    return path;
}

void removeMedia(Server::Impl& server, const QString& relativePath)
{
    if (const std::optional<std::filesystem::path> file = resolveMediaFile(server.mediaRoot, relativePath)) {
        std::error_code ignored;
        std::filesystem::remove(*file, ignored);
    }
}

bool decodesAsImage(const QByteArray& content, const QString& extension)
{
    QBuffer buffer;
    buffer.setData(content);
    if (!buffer.open(QIODevice::ReadOnly))
        return false;
    // Only the handler of the claimed type may read it: a file of one type dressed in another's first
    // bytes is refused rather than decoded by whichever handler recognises it.
    QImageReader reader(&buffer, extension.toLatin1());
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    return !reader.read().isNull();
}

bool takeUploadedPhoto(Exchange& exchange, const QString& folder, UploadedPhoto* photo)
{
    constexpr qsizetype maxPhotoBytes = 5 * 1024 * 1024;
    for (const RecordedPart& part : exchange.request.parts) {
        if (part.name != QLatin1String("photo") || (part.fileName.isEmpty() && part.content.isEmpty()))
            continue;
        if (part.content.size() > maxPhotoBytes) {
            exchange.reply(
                200, JsonReply::failure(QStringLiteral("La photo est trop volumineuse (5 Mo au plus).")));
            return false;
        }
        // The lists show PNG, JPEG and GIF photos only, and only those that really decode as the type
        // their first bytes claim.
        const QString type = detectMediaExtension(part.content);
        if ((type != QLatin1String("png") && type != QLatin1String("jpg") && type != QLatin1String("gif")) ||
            !decodesAsImage(part.content, type)) {
            exchange.reply(
                200, JsonReply::failure(QStringLiteral("La photo doit être une image PNG, JPEG ou GIF.")));
            return false;
        }
        const std::optional<QString> path = freshMediaPath(folder, part.content);
        if (!path) {
            exchange.fail(500, QStringLiteral("La photo n'a pas pu être enregistrée."));
            return false;
        }
        *photo = {*path, part.content};
        return true;
    }
    return true;
}

} // namespace standin
