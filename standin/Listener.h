#pragma once

#include <httplib.h>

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

    using Clock = std::chrono::steady_clock;
    // How far a request's body has come, as its head frames it.
    struct Body {
        enum class Framing { None, Length, Chunked };
        enum class Step { Size, Data, DataEnd, Trailer };
        Framing framing = Framing::None;
        Step step = Step::Size;  // Chunked: what comes next
        std::uint64_t left = 0;  // Length: bytes to come; Chunked: of the chunk's data, or its line end
        std::uint64_t taken = 0; // bytes of data come, kept or dropped
        std::uint64_t kept = 0;  // Length: bytes kept, at most the payload limit
        std::string line;        // Chunked: the size or trailer line being read
    };
    // A connection whose request has not come whole yet, with what it has sent so far: its head, and
    // its body up to just past the payload limit (the rest is read and dropped).
    struct Connection {
        socket_t socket = -1;
        Clock::time_point deadline;
        std::string received;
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

    // What became of a connection's request once it sent more.
    enum class Progress { Coming, Whole, Refused };
    Progress take(Connection& connection, std::string_view bytes) const;
    Progress takeBody(Connection& connection, std::string_view bytes) const;

    std::chrono::milliseconds m_requestTimeout{30000};
    std::size_t m_drainLimit = 0;
    int m_wake = -1; // readable when a connection is accepted or the connections stop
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
