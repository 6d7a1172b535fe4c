#pragma once
// What the score server counts for its operator, served at /metrics in the
// Prometheus text format: requests by route and status, their latency as a
// histogram, replay verification results, store errors, and cache hits and
// misses. Counting is safe from every thread.
#include <array>
#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <utility>

class ServerMetrics {
public:
    void CountRequest(const std::string& route, int status, double milliseconds);
    void CountStoreError() { ++storeErrors_; }
    // cache: "login" or "table".
    void CountCache(const std::string& cache, bool hit);
    void CountVerification(const std::string& result);
    std::string PrometheusText();

private:
    // Upper bounds of the latency buckets, in seconds.
    static constexpr std::array<double, 12> kBuckets{0.001, 0.0025, 0.005, 0.01, 0.025, 0.05,
                                                     0.1,   0.25,   0.5,   1,    2.5,   5};
    std::mutex mutex_;
    std::map<std::pair<std::string, int>, long long> requests_;
    std::array<long long, kBuckets.size() + 1> latency_{};  // the last counts what is above every bound
    double latencySum_ = 0;
    long long latencyCount_ = 0;
    std::map<std::pair<std::string, bool>, long long> cache_;
    std::map<std::string, long long> verifications_;
    std::atomic<long long> storeErrors_{0};
};
