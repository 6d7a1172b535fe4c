// When every worker is busy, whole requests wait in a bounded queue for a
// bounded time; the rest are answered 503 at once, so a flood costs neither
// unbounded memory nor clients left hanging.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

#include "connection_loop.h"
#include "support/loopback_exchange.h"

namespace {

using loopback::Exchange;
using loopback::GameGet;

// A loop whose one worker holds each request until released.
class HeldWorker {
public:
    explicit HeldWorker(ConnectionLimits limits)
        : loop_(limits, [this](const std::string&, const std::string&) {
              std::unique_lock lock(mutex_);
              ++started_;
              changed_.notify_all();
              changed_.wait(lock, [this] { return released_; });
              return std::string("HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nok");
          }) {
        port_ = loop_.Listen("127.0.0.1", 0);
        serving_ = std::thread([this] { loop_.Run(); });
    }
    ~HeldWorker() {
        Release();
        loop_.Stop();
        serving_.join();
    }
    int port() const { return port_; }
    void WaitUntilStarted(int count) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, std::chrono::seconds(10), [&] { return started_ >= count; });
    }
    void Release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }

private:
    ConnectionLoop loop_;
    std::mutex mutex_;
    std::condition_variable changed_;
    int started_ = 0;
    bool released_ = false;
    int port_ = 0;
    std::thread serving_;
};

std::future<std::string> Send(int port) {
    return std::async(std::launch::async, [port] { return Exchange(port, GameGet("/x"), 20000); });
}

// "HTTP/1.x NNN ..."
bool Is(const std::string& answer, const char* status) {
    return answer.size() >= 12 && answer.rfind("HTTP/1.", 0) == 0 && answer.compare(9, 3, status) == 0;
}

TEST(OverloadTest, AFullQueueIsAnsweredAtOnceAndTheQueuedAreServedAfter) {
    ConnectionLimits limits;
    limits.workers = 1;
    limits.queuedRequests = 2;
    limits.queueMilliseconds = 60000;
    HeldWorker server(limits);
    ASSERT_GT(server.port(), 0);
    auto working = Send(server.port());
    server.WaitUntilStarted(1);
    auto queued1 = Send(server.port());
    auto queued2 = Send(server.port());
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // both read whole and queued
    // The worker is still held, so these can only come back because they were refused.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Is(Exchange(server.port(), GameGet("/x"), 20000), "503")) << i;
    server.Release();
    for (auto* answer : {&working, &queued1, &queued2}) EXPECT_TRUE(Is(answer->get(), "200"));
}

TEST(OverloadTest, ARequestThatWaitedTooLongForAWorkerIsRefused) {
    ConnectionLimits limits;
    limits.workers = 1;
    limits.queueMilliseconds = 100;
    HeldWorker server(limits);
    ASSERT_GT(server.port(), 0);
    auto working = Send(server.port());
    server.WaitUntilStarted(1);
    auto waiting = Send(server.port());
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    server.Release();
    EXPECT_TRUE(Is(working.get(), "200"));
    EXPECT_TRUE(Is(waiting.get(), "503"));
}

}  // namespace
