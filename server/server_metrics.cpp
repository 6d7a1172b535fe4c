/*
 * Counts requests, cache look-ups and replay verifications, plus store errors, and renders them
 * all in the Prometheus text format. Each counting call updates its map under the one mutex, so
 * PrometheusText, which takes the same mutex, reads a consistent set. The store-error counter is
 * atomic and needs no lock. The maps keep their keys sorted, so each family's lines come out in
 * key order.
 */
#include "server_metrics.h"

#include <cstdio>

void ServerMetrics::CountRequest(const std::string& route, int status, double milliseconds) {
    // The bucket is found before locking, which keeps the lock short. It is the first bucket whose
    // bound is at least the time, or the extra last slot. Example: 30 ms is 0.03 s, which is above
    // 0.025 and not above 0.05, so it lands in bucket 5 (le 0.05). A 7 s request passes all twelve
    // bounds and lands in slot 12.
    const double seconds = milliseconds / 1000;
    size_t bucket = 0;
    while (bucket < kBuckets.size() && seconds > kBuckets[bucket]) ++bucket;
    std::lock_guard lock(mutex_);
    ++requests_[{route, status}];
    ++latency_[bucket];
    latencySum_ += seconds;
    ++latencyCount_;
}

void ServerMetrics::CountCache(const std::string& cache, bool hit) {
    std::lock_guard lock(mutex_);
    ++cache_[{cache, hit}];
}

void ServerMetrics::CountVerification(const std::string& result) {
    std::lock_guard lock(mutex_);
    ++verifications_[result];
}

std::string ServerMetrics::PrometheusText() {
    std::lock_guard lock(mutex_);
    std::string out;
    const auto family = [&out](const char* name, const char* type, const char* help) {
        out += std::string("# HELP ") + name + " " + help + "\n# TYPE " + name + " " + type + "\n";
    };
    family("heron_requests_total", "counter", "Requests answered, by route and HTTP status.");
    for (const auto& [key, count] : requests_) {
        out += "heron_requests_total{route=\"" + key.first + "\",status=\"" + std::to_string(key.second) + "\"} " +
               std::to_string(count) + "\n";
    }
    family("heron_request_duration_seconds", "histogram", "Time from a whole request to its answer.");
    // Prometheus buckets are cumulative: each le line counts every request at or below its bound,
    // so the per-bucket counts are summed as the loop goes.
    long long cumulative = 0;
    char number[32];
    for (size_t i = 0; i < kBuckets.size(); ++i) {
        cumulative += latency_[i];
        // %g prints each bound in its short form, such as 0.0025 or 1.
        std::snprintf(number, sizeof number, "%g", kBuckets[i]);
        out += std::string("heron_request_duration_seconds_bucket{le=\"") + number + "\"} " +
               std::to_string(cumulative) + "\n";
    }
    // Adding the slot above every bound makes the +Inf line equal to latencyCount_.
    cumulative += latency_.back();
    out += "heron_request_duration_seconds_bucket{le=\"+Inf\"} " + std::to_string(cumulative) + "\n";
    std::snprintf(number, sizeof number, "%.6f", latencySum_);
    out += std::string("heron_request_duration_seconds_sum ") + number + "\n";
    out += "heron_request_duration_seconds_count " + std::to_string(latencyCount_) + "\n";
    family("heron_verifications_total", "counter", "Replays checked, by result.");
    for (const auto& [result, count] : verifications_)
        out += "heron_verifications_total{result=\"" + result + "\"} " + std::to_string(count) + "\n";
    family("heron_store_errors_total", "counter", "Store operations that failed.");
    out += "heron_store_errors_total " + std::to_string(storeErrors_.load()) + "\n";
    family("heron_cache_requests_total", "counter", "Cache look-ups, by cache and whether they hit.");
    for (const auto& [key, count] : cache_) {
        out += "heron_cache_requests_total{cache=\"" + key.first + "\",result=\"" + (key.second ? "hit" : "miss") +
               "\"} " + std::to_string(count) + "\n";
    }
    return out;
}
