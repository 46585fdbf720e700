#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace standin {

// httplib's server, its requests read and answered by httplib as ever, with connections handled
// otherwise. A connection holds no worker while its request's head comes: one thread waits on every
// such connection at once and reads what each sends; a worker takes a connection once its head has
// come whole, to read its body and answer it. So connections that send nothing, or their head a byte
// at a time, keep no worker from the clients that speak. And each request must have come whole
// within the request time-out of its connection: a slower one is cut off, however steadily it drips.
class Listener : public httplib::Server {
public:
    Listener();
    ~Listener() override;
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    // How long a connection may take, from its acceptance, to send its whole request. Set before
    // listening.
    void setRequestTimeout(std::chrono::milliseconds timeout) { m_requestTimeout = timeout; }

    using Clock = std::chrono::steady_clock;
    // A connection whose request has not come whole yet, with the bytes it has sent so far.
    struct Connection {
        socket_t socket = -1;
        Clock::time_point deadline;
        std::string received;
    };

private:
    class Tasks;

    // httplib hands each accepted connection here, on its accepting thread.
    bool process_and_close_socket(socket_t sock) override;

    // While httplib listens (its task queue's life): the thread that waits on connections and the
    // workers.
    void startConnections();
    void stopConnections();
    void waitForHeads();
    void work();
    void answer(Connection connection);

    std::chrono::milliseconds m_requestTimeout{30000};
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
