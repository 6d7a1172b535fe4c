// What the operator sees: the access log's lines (never a payload), /healthz
// and /metrics in the Prometheus text format.
#include <gtest/gtest.h>

#include "access_log.h"
#include "server_fixture.h"
#include "support/loopback_exchange.h"

namespace {

using namespace server_testing;
using loopback::Body;
using loopback::Exchange;
using loopback::GameGet;

// The cases cover a query string, a request with headers, a CR/LF that would start a forged log
// line, an escape code, bytes that are not a request, a method with no path, and an overlong path.
// The expected paths show the rule: the path ends at a '?' or at any control byte, and it is cut
// to 200 characters. The last case sends 501 and keeps "/" plus 199.
TEST(AccessLogTest, RequestLinesAreCutToMethodAndPathWithoutPayload) {
    const struct {
        std::string request, method, path;
    } cases[] = {
        {"GET //zidedor/login.php?week=290&input=ABCDEF HTTP/1.0\n\n", "GET", "//zidedor/login.php"},
        {"GET /zidedor/tables/290/0.txt HTTP/1.1\r\nHost: x\r\n\r\n", "GET", "/zidedor/tables/290/0.txt"},
        // A forged line in the path ends the path: nothing after it reaches the log.
        {"GET /a\r\n2026-12-13T00:00:00Z 1.2.3.4 GET /forged 200 HTTP/1.1\r\n\r\n", "GET", "/a"},
        {"GET /a\x1b[31mred HTTP/1.1\r\n\r\n", "GET", "/a"},
        {"\x01\x02\x03\n\n", "", ""},
        {"POST", "POST", ""},
        {"GET /" + std::string(500, 'a') + " HTTP/1.0\n\n", "GET", "/" + std::string(199, 'a')},
    };
    for (const auto& c : cases) {
        std::string method, path;
        // ReadRequestLine fills both strings through references; they are declared inside the
        // loop, so each case starts from empty strings.
        ReadRequestLine(c.request, method, path);
        EXPECT_EQ(method, c.method) << c.request;
        EXPECT_EQ(path, c.path) << c.request;
    }
    // AnswerStatus takes the three digits after "HTTP/1.x "; an empty answer or a code that is not
    // all digits, such as "2x0", gives 0.
    const struct {
        const char* answer;
        int status;
    } answers[] = {{"HTTP/1.1 200 OK\r\n", 200}, {"HTTP/1.0 503 Service Unavailable\r\n", 503}, {"", 0}, {"HTTP/1.1 2x0", 0}};
    for (const auto& a : answers) EXPECT_EQ(AnswerStatus(a.answer), a.status) << a.answer;

    // The fields are peer, method, path, status, byte count and duration in milliseconds; the line
    // shows 4.56 rounded to one decimal as "4.6ms".
    AccessEntry entry{"127.0.0.1", "GET", "//zidedor/scores.php", 200, 123, 4.56};
    // The second argument is a Unix time in seconds, written as a UTC timestamp with a trailing Z.
    EXPECT_EQ(AccessLogLine(entry, 1797120000), "2026-12-13T00:00:00Z 127.0.0.1 GET //zidedor/scores.php 200 123 4.6ms");
}

using ObservabilityTest = RunningFrontTest;

// As monitoring tools ask, with one slash.
std::string PlainGet(const std::string& path) { return "GET " + path + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n"; }

TEST_F(ObservabilityTest, HealthAndMetricsTellWhatWasServed) {
    Start({});
    // A first login of an unknown name registers it, and that reply starts with "Welcome!".
    EXPECT_EQ(Body(Exchange(port, GameGet("/zidedor/login.php?week=290&input=" + LoginPayload("alice", "secret")))).rfind("Welcome!", 0), 0u);
    const std::string submit = "/zidedor/scores.php?Week=290&Input=" + SubmissionPayload("alice", "secret", RecordText(42, "Al"));
    EXPECT_EQ(Body(Exchange(port, GameGet(submit))), "OK");
    // The same submission is sent twice so that submit/200 counts 2, and the second login check is
    // served from the login cache.
    EXPECT_EQ(Body(Exchange(port, GameGet(submit))), "OK");
    for (int i = 0; i < 2; ++i) Exchange(port, GameGet("/zidedor/tables/290/0.txt"));
    // A path no route knows is counted under route "other" with status 404.
    Exchange(port, GameGet("/no/such/thing"));

    // /healthz counts itself, so seven requests are in the histogram when /metrics is read: 1
    // login, 2 submits, 2 tables, 1 unknown path and 1 health check. The /metrics request is not
    // yet among them.
    const std::string health = Exchange(port, PlainGet("/healthz"));
    EXPECT_EQ(health.rfind("HTTP/1.1 200", 0), 0u);
    EXPECT_EQ(Body(health), "OK\n");
    const std::string metrics = Body(Exchange(port, PlainGet("/metrics")));
    for (const char* line : {
             "# TYPE heron_requests_total counter\n",
             "heron_requests_total{route=\"login\",status=\"200\"} 1\n",
             "heron_requests_total{route=\"submit\",status=\"200\"} 2\n",
             "heron_requests_total{route=\"table\",status=\"200\"} 2\n",
             "heron_requests_total{route=\"other\",status=\"404\"} 1\n",
             "heron_requests_total{route=\"healthz\",status=\"200\"} 1\n",
             "# TYPE heron_request_duration_seconds histogram\n",
             "heron_request_duration_seconds_bucket{le=\"+Inf\"} 7\n",
             "heron_request_duration_seconds_count 7\n",
             "heron_store_errors_total 0\n",
             // The second submission's login was remembered; the second table read came from memory.
             "heron_cache_requests_total{cache=\"login\",result=\"hit\"} 1\n",
             "heron_cache_requests_total{cache=\"login\",result=\"miss\"} 1\n",
             "heron_cache_requests_total{cache=\"table\",result=\"hit\"} 1\n",
         }) {
        // Each expected line is looked up as a substring, so the test does not fix the order of
        // the lines or forbid extra ones; a failure prints the whole metrics text.
        EXPECT_NE(metrics.find(line), std::string::npos) << line << "in\n" << metrics;
    }
    // The password sent in the login and submit payloads must not appear in the metrics.
    EXPECT_EQ(metrics.find("secret"), std::string::npos);
}

}  // namespace
