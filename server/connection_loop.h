#pragma once
// The score server's connections, all watched by one epoll thread until each
// has sent a whole request; only then does a worker thread get it, and the
// worker hands back the answer's bytes for the loop to send. A client that
// connects and goes quiet, drips its bytes or never reads its answer thus
// holds one small buffer and one file, never a worker, and every one of those
// is bounded: per address, in total, and in time.
#include <functional>
#include <memory>
#include <string>

struct ConnectionLimits {
    int maxConnections = 4096;       // open at once, lowered to fit the process's file limit; when all are
                                     // taken, the one waiting longest for its request is closed for the next
    int perAddress = 16;             // open at once from one client address; further ones are closed at once
    int requestMilliseconds = 5000;  // from connect to the whole request, however slowly it comes
    int answerMilliseconds = 5000;   // to take the whole answer
    int lingerMilliseconds = 1000;   // reading what the client still sends after its answer, before closing
    int workers = 8;                 // requests answered at once
    int queuedRequests = 256;        // whole requests waiting for a worker; further ones are answered 503 at once
    int queueMilliseconds = 4000;    // the longest a request waits for a worker (the game waits 5 s in all); then 503
};

class ConnectionLoop {
public:
    // Called on a worker thread with a whole request and the client's address;
    // returns the bytes of the answer.
    using Responder = std::function<std::string(const std::string& request, const std::string& peer)>;

    // overloaded answers the requests no worker can take in time (by default
    // a bare 503); it is called on the loop's thread or a worker's and must be quick.
    ConnectionLoop(const ConnectionLimits& limits, Responder responder, Responder overloaded = {});
    ~ConnectionLoop();
    ConnectionLoop(const ConnectionLoop&) = delete;
    ConnectionLoop& operator=(const ConnectionLoop&) = delete;

    // Listens on a numeric or named address; port 0 picks a free one. The port, or -1.
    int Listen(const std::string& address, int port);
    // Serves until Stop; false when there is nothing to serve on.
    bool Run();
    // Safe from any thread: Run stops taking connections and returns once the
    // requests in hand are answered (or their clients' answer time is up).
    void Stop();
    // How many connections may be open at once, after fitting the file limit.
    int maxConnections() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
