#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace standin {

// httplib's server, its requests read and answered by httplib as ever, with connections handled
// otherwise. A connection holds no worker while its request comes: one thread waits on every such
// connection at once and reads what each sends, its head and then its body as the head frames it
// (a declared length, or chunks); a worker takes a connection once its request has come whole, and
// reads it from what was kept, never waiting on the client. So connections that send nothing, their
// head a byte at a time, or a head and then a slow body or none, keep no worker from the clients
// that speak. And each request must have come whole within the request time-out of its connection:
// a slower one is cut off, however steadily it drips.
class Listener : public httplib::Server {
public:
    Listener();
    ~Listener() override;
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    // How long a connection may take, from its acceptance, to send its whole request. Set before
    // listening.
    void setRequestTimeout(std::chrono::milliseconds timeout) { m_requestTimeout = timeout; }
    // How much of a body past the payload limit (set_payload_max_length) is still read, and dropped,
    // so that its client, done sending, reads the refusal; past this the connection is closed. Set
    // before listening.
    void setDrainLimit(std::size_t bytes) { m_drainLimit = bytes; }
    // How many bytes of requests connections may park here together, taken up or coming. Past it, a
    // connection's body waits in its socket, unread, until the requests answered make room. A quarter
    // of it is kept for the first bytes of bodies, so that an ordinary request still comes whole while
    // large ones wait; and the connection that came first of those waiting may take one request's
    // bound past it, so that some request keeps coming whole. Heads are read all the same, each within
    // its own bound. Set before listening.
    void setParkedLimit(std::size_t bytes) { m_parkedLimit = bytes; }
    // How many connections may be open at once before the one heard from longest ago is cut for a
    // newcomer; 0 (the default): as many as the process's limit of open files leaves room for.
    // Set before listening.
    void setConnectionLimit(std::size_t connections) { m_connectionLimit = connections; }

    // The most a single request may keep here, every byte of it counted (its head, its body's data,
    // chunk-size lines, their extensions and trailer lines): past it, it is refused and its
    // connection closed.
    std::size_t requestLimit() const;
    // What connections keep here now, and the most they have kept at once since listening began.
    std::size_t parkedBytes() const { return m_parked.load(); }
    std::size_t peakParkedBytes() const { return m_peakParked.load(); }
    // How many connections have their body waiting in their socket for room now.
    int connectionsWaitingForRoom() const { return m_waitingForRoom.load(); }

    using Clock = std::chrono::steady_clock;
    // How far a request's body has come, as its head frames it.
    struct Body {
        enum class Framing { None, Length, Chunked };
        enum class Step { Size, Data, DataEnd, Trailer };
        Framing framing = Framing::None;
        Step step = Step::Size;  // Chunked: what comes next
        std::uint64_t left = 0;  // Length: bytes to come; Chunked: of the chunk's data, or its line end
        std::uint64_t taken = 0; // bytes of data come, kept or dropped
        std::uint64_t framingBytes = 0; // Chunked: bytes of size lines, their line ends and trailers
        std::string line;               // Chunked: the size or trailer line being read
    };
    // A connection whose request has not come whole yet, with what it has sent so far: its head, and
    // its body up to just past the payload limit (the rest is read and dropped).
    struct Connection {
        socket_t socket = -1;
        Clock::time_point deadline;
        Clock::time_point heard; // when it last sent something, or was accepted
        std::string received;
        std::size_t parked = 0;  // of `received`, what is counted in the parked bytes
        std::size_t headEnd = 0; // past the blank line that ends the head; 0 while it comes
        Body body;
    };

private:
    class Tasks;

    // httplib hands each accepted connection here, on its accepting thread.
    bool process_and_close_socket(socket_t sock) override;

    // While httplib listens (its task queue's life): the thread that waits on connections and the
    // workers.
    void startConnections();
    void stopConnections();
    void waitForRequests();
    void work();
    void answer(Connection connection);
    // Closes a connection's socket and lets go of what it kept.
    void close(const Connection& connection);
    // How many bytes may be read of a connection now: what its first bytes leave, what the parked
    // limit leaves, or a piece for the connection that is always read (`first`).
    std::size_t roomFor(const Connection& connection, bool first) const;
    bool keepsBody(const Connection& connection) const;
    void cutIdlest(std::vector<Connection>& waiting);

    // What became of a connection's request once it sent more.
    enum class Progress { Coming, Whole, Refused };
    Progress take(Connection& connection, std::string_view bytes) const;
    Progress takeBody(Connection& connection, std::string_view bytes) const;

    std::chrono::milliseconds m_requestTimeout{30000};
    std::size_t m_drainLimit = 0;
    std::size_t m_parkedLimit = 64 * 1024 * 1024;
    std::size_t m_connectionLimit = 0;
    std::size_t m_openLimit = 0; // while listening: m_connectionLimit, or the one the open files allow
    std::atomic<std::size_t> m_parked{0};
    std::atomic<std::size_t> m_peakParked{0};
    std::atomic<int> m_waitingForRoom{0};
    std::atomic<std::size_t> m_open{0}; // connections accepted and not closed yet
    int m_wake = -1;                    // readable when a connection is accepted or the connections stop
    int m_stop = -1; // readable from when the connections stop: every wait on a client ends
    std::mutex m_mutex;
    std::condition_variable m_workAvailable;
    bool m_stopping = false;
    std::vector<Connection> m_accepted; // for the waiting thread to take up
    std::deque<Connection> m_ready;     // heads come whole, for the workers
    std::thread m_waiter;
    std::vector<std::thread> m_workers;
};

} // namespace standin
