#pragma once

// What endpoint files build on. Not part of the stand-in's public face: the program's tests use
// StandinServer.h only.

#include "Database.h"
#include "JsonReply.h"
#include "Listener.h"
#include "StandinServer.h"
#include "Wire.h"

#include <httplib.h>

#include <QHash>
#include <QJsonObject>
#include <QStringList>
#include <QTemporaryDir>

#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace standin {

// Larger bodies get 413 before any handler sees them: photos and PDFs stay far below.
inline constexpr std::size_t kMaxBodyBytes = 20 * 1024 * 1024;
// How much of a body past kMaxBodyBytes is still read, and dropped, before the 413: a server that
// closes its side on unread bytes resets the connection, and the client, still sending, then loses
// the refusal with it. Beyond this a body sent in chunks has its connection closed, and a longer
// declared length is refused at once.
inline constexpr std::size_t kMaxDrainBytes = 3 * kMaxBodyBytes;

// A text field longer than this, in characters, is refused: names, addresses, phone numbers and
// passwords stay far below. Files are bounded on their own (the body cap, the photo rule).
inline constexpr qsizetype kMaxFieldLength = 4096;

// What a list answers when reading its rows failed.
inline const QString kInternalError = QStringLiteral("Erreur interne du serveur.");

class Exchange;
using RouteHandler = std::function<void(Exchange&)>;

// Routes below /taviro/, by exact relative path ("connexion.php", "YULMARO/liste.php") and method.
// Filled while the server is built, read-only once it serves.
class Router {
public:
    void add(const QString& method, const QString& relativePath, RouteHandler handler);
    void get(const QString& relativePath, RouteHandler handler)
    {
        add(QStringLiteral("GET"), relativePath, std::move(handler));
    }
    void post(const QString& relativePath, RouteHandler handler)
    {
        add(QStringLiteral("POST"), relativePath, std::move(handler));
    }
    // Answers GET and HEAD to a path that no route claims (the media files).
    void setGetFallback(RouteHandler handler) { m_getFallback = std::move(handler); }

    // Null when nothing answers; `allowed` then lists the methods the path does take, so that a
    // wrong method (405) can be told from an unknown path (404).
    const RouteHandler* find(const QString& method, const QString& relativePath, QStringList* allowed) const;

private:
    QHash<QString, QHash<QString, RouteHandler>> m_routes; // path -> method -> handler
    RouteHandler m_getFallback;
};

// One request being answered: what a handler reads and how it replies.
class Exchange {
public:
    Exchange(Server::Impl& server, const RecordedRequest& request, QString relativePath,
             httplib::Response& response)
        : server(server), request(request), relativePath(std::move(relativePath)), response(response)
    {
    }

    Server::Impl& server;
    const RecordedRequest& request;
    const QString relativePath; // "connexion.php"
    httplib::Response& response;

    void reply(int status, const JsonReply& body);
    void fail(int status, const QString& message); // {"success":false,"message":...}
    void replyBytes(int status, const QByteArray& body, const QByteArray& contentType);
    // A list jsonRows() wrote: 200 with it, or 500 when its query failed.
    void replyList(const std::optional<QByteArray>& body);
    // The same list sent as its rows are read, in chunks, so that its first bytes leave at once and
    // the whole list is never held: the bytes jsonRows() would give. A query that fails once the
    // answer has begun cuts the connection.
    void streamList(const QString& sql, const QVariantList& params, const QByteArray& open,
                    const QByteArray& close, const std::function<bool(QByteArray&, const SqlRow&)>& writeRow);
    // The answer to an INSERT: 500 when it failed, else {"success":true,"message":...,"id":...}.
    void replyInserted(const SqlResult& result, const QString& message);

    // Each of these answers 400 itself when the request does not fit and returns false (or none),
    // so that a handler only has to return.
    bool requireFormBody();                         // application/x-www-form-urlencoded
    bool requireMultipart();                        // multipart/form-data
    bool requireFields(const QStringList& names);   // present in request.form, possibly empty
    std::optional<QJsonObject> requireJsonObject(); // application/json holding an object
    // Every form field (url-encoded, or a multipart part without a file name) within kMaxFieldLength;
    // checked before any handler runs.
    bool requireBoundedFields();
    // Every text field (url-encoded, or a multipart part without a file name that is not a file of an
    // accepted type) well-formed UTF-8, so that no text is stored with its bad bytes replaced; checked
    // before any handler runs.
    bool requireUtf8Fields();
};

// The refusal of a JSON object holding a name or a text longer than kMaxFieldLength, or none.
std::optional<QString> overlongJsonField(const QJsonObject& object);

struct Server::Impl {
    explicit Impl(Options options);
    ~Impl();

    Options options;
    QString error; // set when the store or a family could not be set up; start() then refuses
    Database db;
    QString mediaRoot; // absolute, symbolic links resolved
    std::unique_ptr<QTemporaryDir> ownedMedia;
    Router router;
    // A hash of a random password at the cost of the accounts' own, checked against when a login is
    // unknown.
    QByteArray unknownLoginHash;

    // Runs a family's CREATE TABLE IF NOT EXISTS script; a failure is kept in `error`.
    void createTables(const QString& sql);

    // --- serving (Server.cpp) ---
    bool bindSocket();
    void dispatch(const httplib::Request& req, httplib::Response& res, const httplib::ContentReader* reader);
    std::optional<ScriptedReply> takeScripted(const QString& relativePath, const QString& method,
                                              const QByteArray& body);
    void logLine(const httplib::Request& req, const httplib::Response& res);

    Listener http;
    socket_t listenSocket = -1; // the socket httplib bound, once bound
    std::thread thread;
    int port = 0;
    enum class State { Idle, Serving, Stopped };
    State state = State::Idle;
    std::mutex lifeMutex;

    mutable std::mutex recordMutex; // guards recorded, scripted and the holds
    QList<RecordedRequest> recorded;
    QHash<QString, QList<ScriptedReply>> scripted;
    std::optional<ScriptedReply> everyWrite;
    std::function<bool(const QString&)> everyWriteRoutes;
    std::optional<ScriptedReply> nextWrite; // the next request that is not a GET, whatever its route
    // Holds: how many of the next requests per route to hold, and for each route the held ones in
    // arrival order (each waits until its flag is set).
    QHash<QString, int> holdsToPlace;
    int writesToHold = 0; // the next requests that write to hold, whatever their route
    QHash<QString, QList<std::shared_ptr<bool>>> held;
    bool releaseAll = false;
    std::condition_variable holdReleased;
    // Blocks the serving thread while the request to relativePath is to be held.
    void waitIfHeld(const QString& relativePath, bool writes);
    QHash<QString, QString> issuedResetCodes; // e-mail (lower case) -> last code; only while recording
    std::mutex logMutex;
};

// 127.x.y.z, ::1 or localhost: the stand-in never listens where another machine could reach it.
bool isLoopbackHost(const QString& host);

// "connexion.php", "/taviro/connexion.php" and "/connexion.php" all name the same route.
QString normalizedRelativePath(const QString& path);

// --- families of endpoints: each creates its tables and adds its routes (listed in Server.cpp) ---

void registerAccountRoutes(Server::Impl& server);
bool seedDemoAccounts(Server::Impl& server);
// False when the login is taken or empty, or the store fails.
bool createAccount(Server::Impl& server, const QString& login, const QString& password,
                   const QString& nomEglise, const QString& typeAdmin);

void registerMediaRoutes(Server::Impl& server);

// Sign-up in two steps and password recovery with a reset code (signup.cpp).
void registerSignupRoutes(Server::Impl& server);
bool seedDemoSignupEmails(Server::Impl& server);

// The member register: list, entry, change, deletion and the fidele/ photos (members.cpp).
void registerMemberRoutes(Server::Impl& server);
bool seedDemoMembers(Server::Impl& server);

void registerVisitorRoutes(Server::Impl& server);
bool seedDemoVisitors(Server::Impl& server);

void registerCellRoutes(Server::Impl& server);
bool seedDemoCells(Server::Impl& server);

// The standing worship programmes of a church: list, entry and deletion (programmes.cpp).
void registerProgrammeRoutes(Server::Impl& server);
bool seedDemoProgrammes(Server::Impl& server);
// Days and hours typed as free text, for a programme and a cell alike (programmes.cpp): the day
// names a day of the week ("Mardi et jeudi") on one line of plain text (isPlainLine, and no
// markup), the hours are one time or a span of two ("18h", "09h00 - 11h00", "18:30-20:00"), each of
// 00 to 23 hours, on one line of plain text too.
bool namesWeekday(const QString& jour);
bool isHoursText(const QString& text);

// The local church's figures for its statistics page, counted from the member register
// (statistics.cpp).
void registerStatisticsRoutes(Server::Impl& server);

// The local church's service summaries (summaries.cpp).
void registerSummaryRoutes(Server::Impl& server);
bool seedDemoSummaries(Server::Impl& server);

// --- passwords (Passwords.cpp) ---

// A libsodium crypto_pwhash_str hash; none when hashing failed (out of memory).
std::optional<QByteArray> hashPassword(const Options& options, const QString& password);
bool verifyPassword(const QByteArray& hash, const QString& password);
// How many times verifyPassword has run in this process (tests).
quint64 passwordVerifications();

// --- media (media.cpp) ---

// The file a path below /taviro/ names inside the media folder; none when the path leaves the
// folder in any way (".." or "." segments, absolute path, backslash, NUL, hidden name, a symbolic
// link that points outside) or names no regular file.
std::optional<std::filesystem::path> resolveMediaFile(const QString& mediaRoot, const QString& relativePath);
QByteArray mediaContentType(const QString& fileName);
// "png", "jpg", "gif", "webp" or "pdf" from the first bytes of a file; empty for anything else.
QString detectMediaExtension(const QByteArray& content);
// Whether content has the shape of a whole PDF file: the "%PDF-1.4" header, an end-of-file marker
// near its end, no web page markup anywhere, and nothing a reader would run (pdfIsInert).
bool isPdfDocument(const QByteArray& content);
// Whether a reader can open the PDF without running anything: no script and no launch named
// anywhere in its bytes (strings, comments and stream data too) or in its object streams (a stream
// it cannot inflate is not inert), nothing run on opening or on another event that leaves the
// document, and every object and table the cross-reference gives found where this check read one,
// not inside a string, a comment or another stream's data. The objects a reader finds when it
// rebuilds the cross-reference (every "N G obj", in a stream's data or a string too) are read and
// checked as well (PdfContent.cpp).
bool pdfIsInert(QByteArrayView pdf);
// A fresh path below /taviro/ for an upload to media/<folder>/ ("fidele/5f0c...e1.jpg"): a random
// name with the extension of the content's detected type, so that the client's file name never
// reaches the disk. None when the content is not an accepted type or the folder is not a plain name.
std::optional<QString> freshMediaPath(const QString& folder, const QByteArray& content);
// Writes content at a path freshMediaPath gave; false, with nothing left behind, when it cannot.
bool writeMedia(Server::Impl& server, const QString& relativePath, const QByteArray& content);
// freshMediaPath and writeMedia together: the path written, or none.
std::optional<QString> storeMedia(Server::Impl& server, const QString& folder, const QByteArray& content);
// Deletes a stored file; a path that leaves the media folder or names no file is left alone.
void removeMedia(Server::Impl& server, const QString& relativePath);
// Whether content decodes as an image of the given type ("png", "jpg", "gif"), read by that type's
// decoder alone.
bool decodesAsImage(const QByteArray& content, const QString& extension);

// --- uploaded photos (media.cpp) ---

// A photo sent as the multipart part `photo`, checked and named below media/<folder>/ but not yet
// written.
struct UploadedPhoto {
    QString path; // "<folder>/<name>"; empty when none was sent
    QByteArray content;
};
// Takes the part `photo`: a photo over 5 MB, or one that is not a PNG, JPEG or GIF that decodes as
// such, is refused with a JSON failure and false returned. None sent leaves `photo` empty.
bool takeUploadedPhoto(Exchange& exchange, const QString& folder, UploadedPhoto* photo);

// A demo portrait: the initials of two words in white on a disc of colour rgb, as PNG (members.cpp).
QByteArray portraitPng(const QString& prenom, const QString& nom, quint32 rgb);

// The local church's incomes: tithes and offerings, donations, special collections (income.cpp).
void registerIncomeRoutes(Server::Impl& server);
bool seedDemoIncomes(Server::Impl& server);
// The youth organisation's register, statistics and groups, with the YULMARO/photo_jeune/ photos
// (youth.cpp).
void registerYouthRoutes(Server::Impl& server);
bool seedDemoYouth(Server::Impl& server);
// The youth dues, their due types and the youth balance of dues against youth expenses
// (youth_dues.cpp); seeded after the youth register, whose youths pay the demo dues.
void registerYouthDuesRoutes(Server::Impl& server);
bool seedDemoYouthDues(Server::Impl& server);

// The local church's committee: list, entry, change and deletion (committee.cpp).
void registerCommitteeRoutes(Server::Impl& server);
bool seedDemoCommittee(Server::Impl& server);

// The local church's meetings with their PDF minutes under reunion/ (meetings.cpp).
void registerMeetingRoutes(Server::Impl& server);
bool seedDemoMeetings(Server::Impl& server);
// A small one-page PDF naming `title` (Latin-1), for the demo minutes and the tests.
QByteArray meetingMinutesPdf(const QString& title);

// The local church's announcements with one to five images under annonce/ (announcements.cpp).
void registerAnnouncementRoutes(Server::Impl& server);
bool seedDemoAnnouncements(Server::Impl& server);
// Expense categories and expenses, amounts kept in hundredths (expenses.cpp).
void registerExpenseRoutes(Server::Impl& server);
bool seedDemoExpenses(Server::Impl& server);
// Hundredths of a franc as the shortest JSON number: 150000 francs is 150000, 1500.5 stays 1500.5.
QByteArray expenseAmountJson(qint64 hundredths);
// Social cases: entry, list and deletion (social.cpp).
void registerSocialRoutes(Server::Impl& server);
bool seedDemoSocialCases(Server::Impl& server);
// The general balance, summed from the stored income and expenses (balance.cpp).
void registerBalanceRoutes(Server::Impl& server);

// The two national bureaus: national figures, churches and their people, searches, worship head
// counts and the bureaus' own members (national.cpp).
void registerNationalRoutes(Server::Impl& server);
bool seedDemoNational(Server::Impl& server);
// The youth activities, their attendance sheets (YULMARO/lister_jeunes_yulmaro.php by POST) and the
// yearly youth programmes (youth_activities.cpp).
void registerYouthActivityRoutes(Server::Impl& server);
bool seedDemoYouthActivities(Server::Impl& server);

} // namespace standin
