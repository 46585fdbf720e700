#include "Listener.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>

#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace standin {

namespace {

using Clock = Listener::Clock;

// A request's head (its request line and headers) larger than this is no request this server
// answers: its connection is closed. httplib refuses a request line past 8 KiB by itself.
constexpr std::size_t kMaxHeadBytes = 64 * 1024;
// What one read of a connection takes at most.
constexpr std::size_t kReadPiece = 16 * 1024;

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

// Whether the request's head has come whole: the blank line after its headers.
bool headComplete(const std::string& received, std::size_t before)
{
    return received.find("\r\n\r\n", before < 3 ? 0 : before - 3) != std::string::npos;
}

// A connection as httplib reads and writes it: first the bytes that came while it waited for its
// head, then the socket's own. Every read waits at most until the request's deadline, every write
// at most the write time-out, and neither once the connections stop.
class ConnectionStream final : public httplib::Stream {
public:
    ConnectionStream(Listener::Connection connection, int stopFd, std::chrono::seconds writeTimeout)
        : m_socket(connection.socket), m_buffer(std::move(connection.received)),
          m_deadline(connection.deadline), m_stopFd(stopFd), m_writeTimeout(writeTimeout)
    {
    }

    bool is_readable() const override { return m_offset < m_buffer.size() || waitFor(POLLIN, m_deadline); }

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
        if (m_offset == m_buffer.size()) {
            // A large read goes straight to the caller, a small one through the buffer.
            if (size >= kReadPiece)
                return receive(ptr, size);
            m_buffer.resize(kReadPiece);
            const ssize_t count = receive(m_buffer.data(), m_buffer.size());
            m_buffer.resize(count > 0 ? std::size_t(count) : 0);
            m_offset = 0;
            if (count <= 0)
                return count;
        }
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
    // Until the socket can be read or written (or has failed, which the read or write then tells),
    // `until` passed, or the connections stopped.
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

    ssize_t receive(char* ptr, size_t size)
    {
        for (;;) {
            if (!waitFor(POLLIN, m_deadline))
                return -1;
            const ssize_t count = ::recv(m_socket, ptr, size, MSG_DONTWAIT);
            if (count >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
                return count;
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
    Clock::time_point m_deadline;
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
        m_accepted.push_back({sock, Clock::now() + m_requestTimeout, {}});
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
    m_waiter = std::thread([this] { waitForHeads(); });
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
        closeConnection(connection.socket);
    for (const Connection& connection : m_ready)
        closeConnection(connection.socket);
    m_accepted.clear();
    m_ready.clear();
}

void Listener::waitForHeads()
{
    std::vector<Connection> waiting;
    std::vector<pollfd> fds;
    for (;;) {
        {
            std::lock_guard lock(m_mutex);
            if (m_stopping)
                break;
            std::move(m_accepted.begin(), m_accepted.end(), std::back_inserter(waiting));
            m_accepted.clear();
        }
        fds.assign(1, {m_wake, POLLIN, 0});
        Clock::time_point soonest = Clock::time_point::max();
        for (const Connection& connection : waiting) {
            fds.push_back({connection.socket, POLLIN, 0});
            soonest = std::min(soonest, connection.deadline);
        }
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
            bool open = true;
            if (fds[i + 1].revents != 0) {
                const std::size_t before = connection.received.size();
                connection.received.resize(before + kReadPiece);
                const ssize_t count =
                    ::recv(connection.socket, connection.received.data() + before, kReadPiece, MSG_DONTWAIT);
                connection.received.resize(before + std::size_t(std::max<ssize_t>(count, 0)));
                if (count > 0 && headComplete(connection.received, before)) {
                    whole.push_back(std::move(connection));
                    continue;
                }
                // Closed, failed, or a head past any request's.
                open = (count > 0 || (count < 0 && (errno == EAGAIN || errno == EINTR))) &&
                       connection.received.size() <= kMaxHeadBytes;
            }
            if (open && now >= connection.deadline)
                open = false; // too slow
            if (open)
                still.push_back(std::move(connection));
            else
                closeConnection(connection.socket);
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
        closeConnection(connection.socket);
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
    {
        ConnectionStream stream(std::move(connection), m_stop, std::chrono::seconds(write_timeout_sec_));
        bool closed = false;
        // One request per connection: the answer says "Connection: close".
        process_request(stream, true, closed, nullptr);
    }
    closeConnection(socket);
}

} // namespace standin
