#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QQueue>
#include <QSslConfiguration>
#include <QUrl>

#include <memory>

class QTcpServer;
class QTcpSocket;

// A minimal HTTP/1.1 server for the client's own tests: it keeps every request byte for byte and
// can misbehave on purpose (drop, cut a body short, never answer), which a real server will not do.
class FakeHttpServer : public QObject {
    Q_OBJECT
public:
    struct Request {
        QByteArray method;
        QByteArray target; // path and query exactly as sent
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;

        QByteArray header(const QByteArray& name) const;
        QByteArray path() const
        {
            return target.left(target.indexOf('?') < 0 ? target.size() : target.indexOf('?'));
        }
        QByteArray rawQuery() const
        {
            return target.indexOf('?') < 0 ? QByteArray() : target.mid(target.indexOf('?') + 1);
        }
    };

    struct Script {
        enum class Kind {
            Respond,  // status, body, content type, extra headers (Stream and Partial send them too)
            Drop,     // close the connection without a word
            Truncate, // announce more body than is sent, then close
            Hang,     // never answer
            Trickle,  // a 200 whose body comes 16 bytes at a time and never ends
            // A 200 announcing `body`'s length, whose body comes `chunk` bytes every `everyMs`
            // milliseconds until it is whole.
            Stream,
            // The status and headers announcing `body`'s length, then, once `everyMs` milliseconds
            // have passed, a close without a byte of the body.
            HeadersThenClose,
            // The status and headers announcing `body`'s length, and its first `chunk` bytes; the rest
            // never comes and the connection stays open.
            Partial,
        };
        Kind kind = Kind::Respond;
        int status = 200;
        QByteArray body = R"({"success":true})";
        QByteArray contentType = "application/json";
        QList<QPair<QByteArray, QByteArray>> headers;
        int chunk = 16;
        int everyMs = 0;

        static Script respond(int status, QByteArray body, QByteArray contentType = "application/json")
        {
            Script s;
            s.status = status;
            s.body = std::move(body);
            s.contentType = std::move(contentType);
            return s;
        }
        static Script of(Kind kind)
        {
            Script s;
            s.kind = kind;
            return s;
        }
        static Script redirect(const QByteArray& location)
        {
            Script s = respond(302, {}, "text/plain");
            s.headers.append({"Location", location});
            return s;
        }
    };

    // With a TLS configuration the server speaks https.
    explicit FakeHttpServer(const QSslConfiguration& tls = {}, QObject* parent = nullptr);
    ~FakeHttpServer() override;

    bool listen(const QHostAddress& address);
    quint16 port() const;
    QUrl root(const QString& host = QStringLiteral("127.0.0.1")) const;

    // Scripts are used one per request, in order; with none left, requests get the default 200.
    void scriptNext(const Script& script) { m_scripts.enqueue(script); }
    void clearScripts() { m_scripts.clear(); }

    const QList<Request>& requests() const { return m_requests; }
    int connectionCount() const { return m_connections; }
    int openConnections() const { return m_open; }

private:
    void accept(QTcpSocket* socket);
    void readFrom(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const Script& script);

    std::unique_ptr<QTcpServer> m_server;
    QQueue<Script> m_scripts;
    QList<Request> m_requests;
    int m_connections = 0;
    int m_open = 0;
};

// The parts of a multipart/form-data body, in order.
struct MultipartPart {
    QByteArray disposition;
    QByteArray contentType;
    QByteArray content;
};
QList<MultipartPart> parseMultipart(const QByteArray& contentTypeHeader, const QByteArray& body);

// Decodes an application/x-www-form-urlencoded text into its pairs, in order.
QList<QPair<QString, QString>> parseFormEncoded(const QByteArray& encoded);
