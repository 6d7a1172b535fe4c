#pragma once
// The score server's HTTP side: the game's three requests, the operator's
// /healthz and /metrics, and the web build's files when asked for, routed by cpp-httplib once the connection loop has
// read them whole, with size limits, time limits, connection limits, a
// per-address rate limit and a bounded queue; each answer counted and logged.
#include <functional>
#include <memory>
#include <string>

#include "score_service.h"

struct FrontOptions {
    std::string listenAddress = "127.0.0.1";
    int port = 8080;  // 0: any free port
    int readTimeoutSeconds = 5;    // from connect to the whole request, however slowly it comes
    int answerTimeoutSeconds = 5;  // for the client to take the whole answer
    int maxConnections = 4096;     // open at once; lowered to fit the process's file limit
    int connectionsPerAddress = 16;
    int workerThreads = 8;
    double requestsPerSecond = 20;  // per client address; 0 turns the limit off
    double burst = 40;
    int queuedRequests = 256;       // whole requests waiting for a worker; more are answered 503 at once
    int queueSeconds = 4;           // the longest a request waits for a worker before it is answered 503
    bool accessLog = false;         // one line per answered request on standard output
    std::string webFolder;          // the web build served at "/" (GET only); empty serves none
};

class ScoreFront {
public:
    ScoreFront(ScoreService& service, const FrontOptions& options);
    ~ScoreFront();
    // The port bound, or -1 when the address cannot be bound.
    int Bind();
    // Serves until Stop; false when serving could not start.
    bool Serve();
    // Safe from another thread; Serve returns once the requests in hand are answered.
    void Stop();
    // The bound on open connections in force, after fitting the file limit.
    int maxConnections() const;
    // One connection accepted elsewhere (a socket pair in tests and fuzzing):
    // its request read, answered and the socket closed, as Serve does for each.
    void ServeConnection(int fd);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
