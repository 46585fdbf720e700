#include "Listener.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <limits>
#include <optional>
#include <string_view>

#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace standin {

namespace {

using Clock = Listener::Clock;

// A request's head (its request line and headers) larger than this is no request this server
// answers: its connection is closed. httplib refuses a request line past 8 KiB by itself.
constexpr std::size_t kMaxHeadBytes = 64 * 1024;
// What one read of a connection takes at most, and how many reads one connection gets before the
// others are looked at again.
constexpr std::size_t kReadPiece = 64 * 1024;
constexpr int kReadsInTurn = 4;
// A chunk's size line or a trailer line longer than this frames no body this server reads.
constexpr std::size_t kMaxChunkLine = 4096;
// What a chunked request may keep of its framing (size lines, their extensions and trailer lines),
// beyond its data, is a sixteenth of the payload limit, and never less than this: enough for chunks
// of a few hundred bytes.
constexpr std::size_t kLeastFraming = 64 * 1024;
// The first bytes of a connection's body may take the room kept for them in the parked limit: an
// ordinary request (a login, a form) comes whole while large bodies wait for room.
constexpr std::size_t kOwnBody = 16 * 1024;
// Descriptors kept for what answering requests opens besides their connections (the database and
// its journal, stored files, the answers' own reads), and for the connections accepted before the
// waiting thread takes them up.
constexpr std::size_t kReservedDescriptors = 32;

// How many descriptors the process has open now; 0 when it cannot tell.
std::size_t openDescriptors()
{
    std::error_code error;
    std::size_t count = 0;
    for (std::filesystem::directory_iterator it("/proc/self/fd", error), end; !error && it != end;
         it.increment(error))
        ++count;
    return error ? 0 : count;
}

// Milliseconds from now to `deadline` for poll(), rounded up so that a wait never ends just short of
// it; 0 once it has passed.
int millisecondsUntil(Clock::time_point deadline)
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return int(std::clamp<decltype(left)>(left, 0, std::numeric_limits<int>::max()));
}

void notify(int eventFd)
{
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(eventFd, &one, sizeof one);
}

void drain(int eventFd)
{
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t read = ::read(eventFd, &count, sizeof count);
}

void closeConnection(socket_t socket)
{
    ::shutdown(socket, SHUT_RDWR);
    ::close(socket);
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view withoutOuterBlanks(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// How the head frames its body, as httplib will read it: chunks when its transfer coding is
// "chunked", else the length it declares once, in digits, else none. Framing a reader could take
// otherwise (two lengths, another coding, a length that is no number) is left to httplib to refuse,
// from the head alone.
std::optional<Listener::Body> framingOf(std::string_view head)
{
    Listener::Body body;
    std::optional<std::uint64_t> length;
    bool lengthUnclear = false;
    bool coded = false;
    std::size_t at = head.find("\r\n"); // past the request line
    while (at != std::string_view::npos && at + 2 < head.size()) {
        const std::size_t start = at + 2;
        at = head.find("\r\n", start);
        const std::string_view line =
            head.substr(start, at == std::string_view::npos ? head.npos : at - start);
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            continue;
        const std::string_view name = line.substr(0, colon);
        const std::string_view value = withoutOuterBlanks(line.substr(colon + 1));
        if (equalsIgnoringCase(name, "Transfer-Encoding")) {
            if (coded || !equalsIgnoringCase(value, "chunked"))
                return std::nullopt;
            coded = true;
        } else if (equalsIgnoringCase(name, "Content-Length")) {
            std::uint64_t number = 0;
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
            lengthUnclear = lengthUnclear || length || value.empty() || error != std::errc() ||
                            end != value.data() + value.size();
            length = number;
        }
    }
    if (coded) {
        body.framing = Listener::Body::Framing::Chunked;
    } else if (lengthUnclear) {
        return std::nullopt;
    } else if (length && *length > 0) {
        body.framing = Listener::Body::Framing::Length;
        body.left = *length;
    }
    return body;
}

// The size of a chunk from its line ("1a3f", maybe with extensions after ";"); none for a line that
// gives none.
std::optional<std::uint64_t> chunkSize(std::string_view line)
{
    line = withoutOuterBlanks(line.substr(0, line.find(';')));
    std::uint64_t size = 0;
    const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), size, 16);
    if (line.empty() || error != std::errc() || end != line.data() + line.size())
        return std::nullopt;
    return size;
}

// A connection as httplib reads and writes it: its request, come whole, from what was kept of it (the
// socket is never read again, so no read waits on the client), and the socket for the answer. Every
// write waits at most the write time-out, and not once the connections stop.
class ConnectionStream final : public httplib::Stream {
public:
    ConnectionStream(Listener::Connection connection, int stopFd, std::chrono::seconds writeTimeout)
        : m_socket(connection.socket), m_buffer(std::move(connection.received)), m_stopFd(stopFd),
          m_writeTimeout(writeTimeout)
    {
    }

    bool is_readable() const override { return m_offset < m_buffer.size(); }

    bool is_writable() const override
    {
        if (!waitFor(POLLOUT, Clock::now() + m_writeTimeout))
            return false;
        // A client that has closed its side reads no answer.
        pollfd peer{m_socket, POLLIN, 0};
        if (::poll(&peer, 1, 0) <= 0)
            return true;
        char byte = 0;
        return ::recv(m_socket, &byte, 1, MSG_PEEK | MSG_DONTWAIT) > 0;
    }

    ssize_t read(char* ptr, size_t size) override
    {
        const std::size_t count = std::min(size, m_buffer.size() - m_offset);
        std::memcpy(ptr, m_buffer.data() + m_offset, count);
        m_offset += count;
        return ssize_t(count);
    }

    ssize_t write(const char* ptr, size_t size) override
    {
        for (;;) {
            if (!waitFor(POLLOUT, Clock::now() + m_writeTimeout))
                return -1;
            const ssize_t sent = ::send(m_socket, ptr, size, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (sent >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
                return sent;
        }
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override
    {
        addressOf(::getpeername, ip, port);
    }

    void get_local_ip_and_port(std::string& ip, int& port) const override
    {
        addressOf(::getsockname, ip, port);
    }

    socket_t socket() const override { return m_socket; }

private:
    // Until the socket can be written (or has failed, which the write then tells), `until` passed, or
    // the connections stopped.
    bool waitFor(short events, Clock::time_point until) const
    {
        for (;;) {
            pollfd fds[2] = {{m_socket, events, 0}, {m_stopFd, POLLIN, 0}};
            const int ready = ::poll(fds, 2, millisecondsUntil(until));
            if (ready < 0 && errno == EINTR)
                continue;
            return ready > 0 && fds[1].revents == 0 && fds[0].revents != 0;
        }
    }

    void addressOf(int (*name)(int, sockaddr*, socklen_t*), std::string& ip, int& port) const
    {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        if (name(m_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        char host[NI_MAXHOST];
        char service[NI_MAXSERV];
        if (::getnameinfo(reinterpret_cast<sockaddr*>(&address), length, host, sizeof host, service,
                          sizeof service, NI_NUMERICHOST | NI_NUMERICSERV) != 0)
            return;
        ip = host;
        port = std::atoi(service);
    }

    socket_t m_socket;
    std::string m_buffer;
    std::size_t m_offset = 0;
    int m_stopFd;
    std::chrono::seconds m_writeTimeout;
};

} // namespace

// httplib makes its task queue when it starts listening and shuts it down when it stops: the
// connections are kept for as long. Each accepted connection is handed over where it was accepted.
class Listener::Tasks : public httplib::TaskQueue {
public:
    explicit Tasks(Listener& listener) : m_listener(listener) { m_listener.startConnections(); }
    void enqueue(std::function<void()> task) override { task(); }
    void shutdown() override { m_listener.stopConnections(); }

private:
    Listener& m_listener;
};

Listener::Listener()
    : m_wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)), m_stop(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    new_task_queue = [this] { return new Tasks(*this); };
}

Listener::~Listener()
{
    ::close(m_wake);
    ::close(m_stop);
}

bool Listener::process_and_close_socket(socket_t sock)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping) {
            closeConnection(sock);
            return false;
        }
        const Clock::time_point now = Clock::now();
        m_accepted.push_back({sock, now + m_requestTimeout, now, {}, 0, 0, {}});
        ++m_open;
    }
    notify(m_wake);
    return true;
}

void Listener::startConnections()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = false;
    }
    drain(m_stop);
    m_open = 0;
    m_parked = 0;
    m_peakParked = 0;
    m_waitingForRoom = 0;
    m_openLimit = m_connectionLimit;
    rlimit files{};
    if (m_openLimit == 0 && ::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY) {
        const std::size_t taken = openDescriptors() + kReservedDescriptors;
        m_openLimit =
            std::max<std::size_t>(files.rlim_cur > taken ? std::size_t(files.rlim_cur) - taken : 0, 8);
    }
    m_waiter = std::thread([this] { waitForRequests(); });
    // As many workers as httplib would have.
    const unsigned workers = CPPHTTPLIB_THREAD_POOL_COUNT;
    for (unsigned i = 0; i < workers; ++i)
        m_workers.emplace_back([this] { work(); });
}

void Listener::stopConnections()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    notify(m_stop);
    notify(m_wake);
    m_workAvailable.notify_all();
    m_waiter.join();
    for (std::thread& worker : m_workers)
        worker.join();
    m_workers.clear();
    // Whatever was not taken up by then is let go unanswered.
    for (const Connection& connection : m_accepted)
        close(connection);
    for (const Connection& connection : m_ready)
        close(connection);
    m_accepted.clear();
    m_ready.clear();
}

std::size_t Listener::requestLimit() const
{
    return kMaxHeadBytes + 4 + payload_max_length_ + 1 + std::max(payload_max_length_ / 16, kLeastFraming);
}

bool Listener::keepsBody(const Connection& connection) const
{
    const Body& body = connection.body;
    if (connection.headEnd == 0 || body.framing == Body::Framing::None)
        return false;
    if (body.framing == Body::Framing::Length)
        return body.taken + body.left <= payload_max_length_;
    return body.taken <= payload_max_length_;
}

std::size_t Listener::roomFor(const Connection& connection, bool first) const
{
    // A head is bounded on its own; bytes past the payload limit are dropped as they come.
    if (connection.headEnd == 0 || !keepsBody(connection))
        return kReadPiece;
    // Large bodies take three quarters of the parked limit at most. The first bytes of bodies take
    // the rest, and so does the connection always read (`first`), with one request's bound beyond.
    const std::size_t body = connection.received.size() - connection.headEnd;
    const std::size_t parked = m_parked.load();
    const bool small = body < kOwnBody;
    const std::size_t limit =
        small || first ? m_parkedLimit + requestLimit() : m_parkedLimit - m_parkedLimit / 4;
    const std::size_t room = parked < limit ? limit - parked : 0;
    return small && !first ? std::min(room, kOwnBody - body) : room;
}

void Listener::close(const Connection& connection)
{
    closeConnection(connection.socket);
    m_parked -= connection.parked;
    --m_open;
}

// Descriptors run short: the connection heard from longest ago makes room for those that speak.
void Listener::cutIdlest(std::vector<Connection>& waiting)
{
    const auto idlest =
        std::min_element(waiting.begin(), waiting.end(),
                         [](const Connection& a, const Connection& b) { return a.heard < b.heard; });
    close(*idlest);
    waiting.erase(idlest);
}

void Listener::waitForRequests()
{
    std::vector<Connection> waiting;
    std::vector<pollfd> fds;
    std::string piece(kReadPiece, '\0');
    // Counts what a connection keeps now in the parked bytes.
    const auto account = [this](Connection& connection) {
        const std::size_t now = connection.received.size();
        if (now >= connection.parked)
            m_peakParked = std::max(m_peakParked.load(), m_parked += now - connection.parked);
        else
            m_parked -= connection.parked - now;
        connection.parked = now;
    };
    for (;;) {
        {
            std::lock_guard lock(m_mutex);
            if (m_stopping)
                break;
            std::move(m_accepted.begin(), m_accepted.end(), std::back_inserter(waiting));
            m_accepted.clear();
        }
        while (m_open > m_openLimit && !waiting.empty())
            cutIdlest(waiting);
        // The connection that came first of those past their own first bytes is read past the room of
        // large bodies, so that however full it is, some request comes whole and makes room.
        const auto first = std::find_if(waiting.begin(), waiting.end(), [this](const Connection& connection) {
            return keepsBody(connection) && connection.received.size() - connection.headEnd >= kOwnBody;
        });
        fds.assign(1, {m_wake, POLLIN, 0});
        Clock::time_point soonest = Clock::time_point::max();
        int waitingForRoom = 0;
        for (auto it = waiting.begin(); it != waiting.end(); ++it) {
            const bool room = roomFor(*it, it == first) > 0;
            waitingForRoom += room ? 0 : 1;
            fds.push_back({it->socket, short(room ? POLLIN : 0), 0});
            soonest = std::min(soonest, it->deadline);
        }
        m_waitingForRoom = waitingForRoom;
        const int ready =
            ::poll(fds.data(), nfds_t(fds.size()), waiting.empty() ? -1 : millisecondsUntil(soonest));
        if (ready < 0 && errno != EINTR)
            break;
        if (fds.front().revents != 0)
            drain(m_wake);
        const Clock::time_point now = Clock::now();
        std::vector<Connection> still;
        std::vector<Connection> whole;
        for (std::size_t i = 0; i < waiting.size(); ++i) {
            Connection& connection = waiting[i];
            const bool isFirst = first != waiting.end() && std::size_t(first - waiting.begin()) == i;
            Progress progress = Progress::Coming;
            // A few reads in turn, so that a client sending fast keeps no other waiting long.
            for (int turn = 0; fds[i + 1].revents != 0 && turn < kReadsInTurn; ++turn) {
                const std::size_t room = std::min(roomFor(connection, isFirst), piece.size());
                if (room == 0 && (fds[i + 1].revents & (POLLHUP | POLLERR)) == 0)
                    break;
                const ssize_t count =
                    ::recv(connection.socket, piece.data(), std::max<std::size_t>(room, 1), MSG_DONTWAIT);
                if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
                    break;
                // Closed or failed before its request came whole, or sent what this server reads no
                // further.
                if (count > 0)
                    connection.heard = now;
                progress = count > 0 ? take(connection, std::string_view(piece.data(), std::size_t(count)))
                                     : Progress::Refused;
                account(connection);
                if (progress != Progress::Coming)
                    break;
            }
            if (progress == Progress::Whole)
                whole.push_back(std::move(connection));
            else if (progress == Progress::Coming && now < connection.deadline)
                still.push_back(std::move(connection));
            else
                close(connection); // refused, or too slow
        }
        waiting = std::move(still);
        if (!whole.empty()) {
            {
                std::lock_guard lock(m_mutex);
                std::move(whole.begin(), whole.end(), std::back_inserter(m_ready));
            }
            m_workAvailable.notify_all();
        }
    }
    for (const Connection& connection : waiting)
        close(connection);
}

Listener::Progress Listener::take(Connection& connection, std::string_view bytes) const
{
    if (connection.headEnd > 0)
        return takeBody(connection, bytes);
    std::string& received = connection.received;
    const std::size_t before = received.size();
    received.append(bytes);
    const std::size_t blankLine = received.find("\r\n\r\n", before < 3 ? 0 : before - 3);
    if (blankLine == std::string::npos)
        return received.size() <= kMaxHeadBytes ? Progress::Coming : Progress::Refused;
    connection.headEnd = blankLine + 4;
    const std::optional<Body> body = framingOf(std::string_view(received).substr(0, connection.headEnd));
    const std::string rest = received.substr(connection.headEnd);
    received.resize(connection.headEnd);
    // A body framed as httplib would not read it: httplib refuses the head on its own.
    if (!body || body->framing == Body::Framing::None)
        return Progress::Whole;
    connection.body = *body;
    // A declared length past what is ever read: refused from the head at once, nothing read.
    if (body->framing == Body::Framing::Length &&
        body->left > std::max<std::uint64_t>(m_drainLimit, payload_max_length_))
        return Progress::Whole;
    return rest.empty() ? Progress::Coming : takeBody(connection, rest);
}

// A body within the payload limit is kept whole. Past it, httplib refuses a declared length by the
// length alone, and a chunked body once it has read past the limit: so the bytes past what it needs
// for that are read and dropped, up to the drain limit. A chunked body's framing is kept with its
// data, each byte counted against the request's bound.
Listener::Progress Listener::takeBody(Connection& connection, std::string_view bytes) const
{
    Body& body = connection.body;
    const std::size_t limit = requestLimit();
    bool overflow = false;
    const auto keep = [&](std::string_view kept) {
        overflow = overflow || connection.received.size() + kept.size() > limit;
        if (!overflow)
            connection.received.append(kept);
    };
    // Framing read while the data is dropped is bounded as the data is.
    const auto drainedTooMuch = [&] {
        return body.taken + body.framingBytes > m_drainLimit + std::max(m_drainLimit / 16, kLeastFraming);
    };
    if (body.framing == Body::Framing::Length) {
        const std::size_t taking = std::size_t(std::min<std::uint64_t>(bytes.size(), body.left));
        if (body.taken + body.left <= payload_max_length_)
            keep(bytes.substr(0, taking));
        body.taken += taking;
        body.left -= taking;
        return body.left == 0 ? Progress::Whole : Progress::Coming;
    }
    std::size_t at = 0;
    while (at < bytes.size()) {
        const bool keeping = body.taken <= payload_max_length_;
        switch (body.step) {
        case Body::Step::Size:
        case Body::Step::Trailer: {
            const std::size_t lineEnd = bytes.find('\n', at);
            const std::size_t upTo = lineEnd == std::string_view::npos ? bytes.size() : lineEnd + 1;
            const std::string_view part = bytes.substr(at, upTo - at);
            body.line.append(part);
            body.framingBytes += part.size();
            if (keeping)
                keep(part);
            at = upTo;
            if (overflow || drainedTooMuch())
                return Progress::Refused;
            // A line past any chunk's, or one that gives no size: httplib refuses what it has.
            if (body.line.size() > kMaxChunkLine)
                return Progress::Whole;
            if (lineEnd == std::string_view::npos)
                break;
            const std::string line = std::move(body.line);
            body.line.clear();
            if (body.step == Body::Step::Trailer) {
                if (withoutOuterBlanks(std::string_view(line).substr(0, line.size() - 1)).empty())
                    return Progress::Whole; // the blank line after the last chunk
                break;
            }
            const std::optional<std::uint64_t> size =
                chunkSize(std::string_view(line).substr(0, line.size() - 1));
            if (!size)
                return Progress::Whole;
            body.step = *size == 0 ? Body::Step::Trailer : Body::Step::Data;
            body.left = *size;
            break;
        }
        case Body::Step::Data:
        case Body::Step::DataEnd: {
            const std::size_t taking = std::size_t(std::min<std::uint64_t>(bytes.size() - at, body.left));
            // Of the data, one byte past the payload limit is enough for httplib to refuse it.
            if (keeping && body.step == Body::Step::Data)
                keep(bytes.substr(at, std::min<std::size_t>(taking, payload_max_length_ + 1 - body.taken)));
            else if (keeping)
                keep(bytes.substr(at, taking));
            at += taking;
            body.left -= taking;
            if (body.step == Body::Step::Data)
                body.taken += taking;
            else
                body.framingBytes += taking;
            if (overflow || body.taken > m_drainLimit || drainedTooMuch())
                return Progress::Refused;
            if (body.left == 0) {
                // After a chunk's data, its line end.
                body.left = body.step == Body::Step::Data ? 2 : 0;
                body.step = body.step == Body::Step::Data ? Body::Step::DataEnd : Body::Step::Size;
            }
            break;
        }
        }
    }
    return Progress::Coming;
}

void Listener::work()
{
    for (;;) {
        Connection connection;
        {
            std::unique_lock lock(m_mutex);
            m_workAvailable.wait(lock, [this] { return m_stopping || !m_ready.empty(); });
            if (m_stopping)
                return;
            connection = std::move(m_ready.front());
            m_ready.pop_front();
        }
        answer(std::move(connection));
    }
}

void Listener::answer(Connection connection)
{
    const socket_t socket = connection.socket;
    const std::size_t parked = connection.parked;
    {
        ConnectionStream stream(std::move(connection), m_stop, std::chrono::seconds(write_timeout_sec_));
        bool closed = false;
        // One request per connection: the answer says "Connection: close".
        process_request(stream, true, closed, nullptr);
    }
    closeConnection(socket);
    m_parked -= parked;
    --m_open;
    // Bodies waiting for room may come on.
    notify(m_wake);
}

} // namespace standin
