#pragma once
// The score server's HTTP side: the game's three requests on cpp-httplib,
// with size limits, read time-outs and a per-address rate limit.
#include <functional>
#include <memory>
#include <string>

#include "score_service.h"

struct FrontOptions {
    std::string listenAddress = "127.0.0.1";
    int port = 8080;  // 0: any free port
    int readTimeoutSeconds = 5;
    int workerThreads = 8;
    double requestsPerSecond = 20;  // per client address; 0 turns the limit off
    double burst = 40;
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
    // One connection accepted elsewhere (a socket pair in tests and fuzzing):
    // its request read, answered and the socket closed, as Serve does for each.
    void ServeConnection(int fd);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
