#pragma once
// A scripted HTTP peer on 127.0.0.1 for client tests: it takes connections
// one after another, keeps each request's bytes, answers with whatever the
// script returns for that request and closes. Every wait is bounded.
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

class LoopbackHttp {
public:
    // reply(request) gives the bytes to send back; stayOpen keeps the
    // connection open after them (a server that never finishes).
    explicit LoopbackHttp(std::function<std::string(const std::string&)> reply, bool stayOpen = false);
    ~LoopbackHttp();
    LoopbackHttp(const LoopbackHttp&) = delete;
    LoopbackHttp& operator=(const LoopbackHttp&) = delete;

    int port() const { return port_; }
    std::vector<std::string> requests();  // in arrival order
    void ForgetRequests();                // a long-lived peer (fuzzing) keeps no history

private:
    void Serve();

    std::function<std::string(const std::string&)> reply_;
    bool stayOpen_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::vector<std::string> requests_;
    std::thread thread_;
};

}  // namespace testing_support
