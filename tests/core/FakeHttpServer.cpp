/*
 * Acts as an HTTP server over plain TCP or TLS whose replies, good or broken, come from a queue of
 * scripts. accept() hooks each connection's signals to readFrom(), which gathers bytes until a
 * request is whole, records it and hands it to answer() with the next script. Connections share
 * the queue, so scripts are used in the order requests complete, and an empty queue gives a
 * default Script. Two free functions split multipart and form-encoded bodies into their fields.
 */
#include "core/FakeHttpServer.h"

#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

namespace {

// Key of the socket property that keeps bytes not yet parsed between two reads.
const char kBuffer[] = "fake_buffer";

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 302:
        return "Found";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

// The script's own header lines, each ended.
QByteArray extraHeaders(const FakeHttpServer::Script& script)
{
    QByteArray out;
    for (const auto& [name, value] : script.headers)
        out += name + ": " + value + "\r\n";
    return out;
}

} // namespace

// The first match wins, with case ignored in the name. A missing header gives an empty value, so
// it looks the same as one sent empty.
QByteArray FakeHttpServer::Request::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

FakeHttpServer::FakeHttpServer(const QSslConfiguration& tls, QObject* parent) : QObject(parent)
{
    if (tls.isNull()) {
        m_server = std::make_unique<QTcpServer>();
    } else {
        auto server = std::make_unique<QSslServer>();
        server->setSslConfiguration(tls);
        m_server = std::move(server);
    }
    connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, this, [this] {
        // One signal may stand for several queued connections, so the queue is drained.
        while (QTcpSocket* socket = m_server->nextPendingConnection())
            accept(socket);
    });
    // A client that refuses our certificate ends the handshake: count it as a connection all the same.
    if (auto* ssl = qobject_cast<QSslServer*>(m_server.get()))
        connect(ssl, &QSslServer::startedEncryptionHandshake, this, [this] { ++m_connections; });
}

FakeHttpServer::~FakeHttpServer() = default;

bool FakeHttpServer::listen(const QHostAddress& address)
{
    return m_server->listen(address);
}

quint16 FakeHttpServer::port() const
{
    return m_server->serverPort();
}

// Call listen() first: the system picks the port there, and until then port() is 0.
QUrl FakeHttpServer::root(const QString& host) const
{
    const bool tls = qobject_cast<QSslServer*>(m_server.get()) != nullptr;
    return QUrl(QStringLiteral("%1://%2:%3/taviro/")
                    .arg(tls ? QStringLiteral("https") : QStringLiteral("http"), host)
                    .arg(port()));
}

void FakeHttpServer::accept(QTcpSocket* socket)
{
    // TLS connections were already counted when their handshake started; counting here too would
    // count them twice.
    if (!qobject_cast<QSslServer*>(m_server.get()))
        ++m_connections;
    ++m_open;
    socket->setParent(this);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
    // abort() can raise this signal while readFrom() is still using the socket, so deletion waits
    // for the event loop.
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
        --m_open;
        socket->deleteLater();
    });
    // Bytes may have arrived before readyRead was connected, and no new signal would announce
    // them.
    readFrom(socket);
}

void FakeHttpServer::readFrom(QTcpSocket* socket)
{
    QByteArray buffer = socket->property(kBuffer).toByteArray() + socket->readAll();
    // One read can hold several requests, or only part of one, so the loop runs until no whole
    // request is left.
    for (;;) {
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            break;
        Request request;
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
        // A request line needs method, target and version. Anything else drops the connection
        // without recording a request or using up a script.
        if (requestLine.size() != 3) {
            socket->abort();
            return;
        }
        request.method = requestLine[0];
        request.target = requestLine[1];
        qsizetype length = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const qsizetype colon = line.indexOf(':');
            const QByteArray name = line.left(colon).trimmed();
            const QByteArray value = line.mid(colon + 1).trimmed();
            request.headers.append({name, value});
            if (name.compare("Content-Length", Qt::CaseInsensitive) == 0)
                length = value.toLongLong();
        }
        // The 4 is the blank line's CRLF pair. With headerEnd at 50 and a length of 10, 64 bytes
        // must be present; until then the headers are parsed afresh on each read.
        if (buffer.size() < headerEnd + 4 + length)
            break;
        request.body = buffer.mid(headerEnd + 4, length);
        buffer.remove(0, headerEnd + 4 + length);
        m_requests.append(request);
        answer(socket, m_scripts.isEmpty() ? Script() : m_scripts.dequeue());
    }
    socket->setProperty(kBuffer, buffer);
}

void FakeHttpServer::answer(QTcpSocket* socket, const Script& script)
{
    switch (script.kind) {
    // The request is recorded and its script spent, but the client gets no byte and the connection
    // stays open.
    case Script::Kind::Hang:
        return;
    case Script::Kind::Drop:
        socket->abort();
        return;
    case Script::Kind::Trickle: {
        socket->write(
            "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 100000000\r\n\r\n");
        // At 16 bytes every 50 ms the announced length would take days, so data keeps coming but
        // the reply doesn't finish. The socket owns the timer, which ends with it.
        auto* drip = new QTimer(socket);
        connect(drip, &QTimer::timeout, socket, [socket] { socket->write(QByteArray(16, ' ')); });
        drip->start(50);
        return;
    }
    case Script::Kind::Stream: {
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: " + script.contentType + "\r\n" +
                      extraHeaders(script) + "Content-Length: " + QByteArray::number(script.body.size()) +
                      "\r\n\r\n");
        auto* drip = new QTimer(socket);
        auto sent = std::make_shared<qsizetype>(0);
        // The script is captured by value because the timer outlives this call. A 10-byte body
        // with chunk 4 goes out as 4, 4 and 2 bytes, then the timer stops and the connection stays
        // open. The chunk must be above zero, or the count never advances.
        connect(drip, &QTimer::timeout, socket, [socket, drip, sent, script] {
            socket->write(script.body.mid(*sent, script.chunk));
            *sent += script.chunk;
            if (*sent >= script.body.size())
                drip->stop();
        });
        drip->start(script.everyMs);
        return;
    }
    case Script::Kind::HeadersThenClose: {
        socket->write("HTTP/1.1 " + QByteArray::number(script.status) + ' ' + reasonPhrase(script.status) +
                      "\r\nContent-Type: " + script.contentType +
                      "\r\nContent-Length: " + QByteArray::number(script.body.size()) + "\r\n\r\n");
        // Pushes the headers out now, so the client has them before the close that follows after
        // everyMs. The announced body is never sent.
        socket->flush();
        QTimer::singleShot(script.everyMs, socket, [socket] { socket->disconnectFromHost(); });
        return;
    }
    case Script::Kind::Partial:
        // With a 10-byte body and chunk 4, announces 10, sends 4, then stays silent with the
        // connection open.
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: " + script.contentType + "\r\n" +
                      extraHeaders(script) + "Content-Length: " + QByteArray::number(script.body.size()) +
                      "\r\n\r\n" + script.body.left(script.chunk));
        return;
    case Script::Kind::Respond:
    case Script::Kind::Truncate:
        break;
    }
    // Truncate announces 100 bytes more than it sends: a 20-byte body is declared as 120, and the
    // close below cuts the reply short.
    const qsizetype announced = script.body.size() + (script.kind == Script::Kind::Truncate ? 100 : 0);
    QByteArray out =
        "HTTP/1.1 " + QByteArray::number(script.status) + ' ' + reasonPhrase(script.status) + "\r\n";
    if (!script.contentType.isEmpty())
        out += "Content-Type: " + script.contentType + "\r\n";
    out += extraHeaders(script);
    out += "Content-Length: " + QByteArray::number(announced) + "\r\n";
    out += "Connection: close\r\n\r\n";
    out += script.body;
    socket->write(out);
    // Closes only after the pending bytes are written, unlike abort().
    socket->disconnectFromHost();
}

QList<MultipartPart> parseMultipart(const QByteArray& contentTypeHeader, const QByteArray& body)
{
    QByteArray boundary = contentTypeHeader.mid(contentTypeHeader.indexOf("boundary=") + 9);
    // Takes the text between the quotes: for "abc" the closing quote is at 4, so 3 characters are
    // taken from 1.
    if (boundary.startsWith('"'))
        boundary = boundary.mid(1, boundary.indexOf('"', 1) - 1);
    const QByteArray delimiter = "--" + boundary;
    QList<MultipartPart> parts;
    qsizetype pos = body.indexOf(delimiter);
    while (pos >= 0) {
        pos += delimiter.size();
        // Two dashes after the delimiter mark the end of the whole body.
        if (body.mid(pos, 2) == "--")
            break;
        pos += 2; // CRLF after the delimiter
        // The CRLF before a delimiter belongs to the delimiter, so it stays out of the content. A
        // part with no delimiter after it is dropped.
        const qsizetype next = body.indexOf("\r\n" + delimiter, pos);
        if (next < 0)
            break;
        const QByteArray part = body.mid(pos, next - pos);
        const qsizetype headerEnd = part.indexOf("\r\n\r\n");
        MultipartPart parsed;
        for (const QByteArray& line : part.left(headerEnd).split('\n')) {
            const qsizetype colon = line.indexOf(':');
            const QByteArray name = line.left(colon).trimmed().toLower();
            const QByteArray value = line.mid(colon + 1).trimmed();
            if (name == "content-disposition")
                parsed.disposition = value;
            else if (name == "content-type")
                parsed.contentType = value;
        }
        parsed.content = part.mid(headerEnd + 4);
        parts.append(parsed);
        // Skips that CRLF, so pos is on the delimiter again, as the loop expects.
        pos = next + 2;
    }
    return parts;
}

QList<QPair<QString, QString>> parseFormEncoded(const QByteArray& encoded)
{
    QList<QPair<QString, QString>> pairs;
    // Splitting empty input would give one empty item, and so a false pair.
    if (encoded.isEmpty())
        return pairs;
    const auto decode = [](QByteArray text) {
        // Plus signs become spaces before percent-decoding, so an encoded plus survives: a%2Bb+c
        // gives "a+b c".
        return QString::fromUtf8(QByteArray::fromPercentEncoding(text.replace('+', ' ')));
    };
    // Splitting comes before decoding, so an encoded & or = stays inside its field. Only the first
    // = divides: a=b=c gives a and "b=c".
    for (const QByteArray& pair : encoded.split('&')) {
        const qsizetype equals = pair.indexOf('=');
        pairs.append({decode(pair.left(equals)), equals < 0 ? QString() : decode(pair.mid(equals + 1))});
    }
    return pairs;
}
