#include "scores/http_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/loopback_http.h"

namespace {

using testing_support::LoopbackHttp;

std::string HostOf(const LoopbackHttp& server) { return "127.0.0.1:" + std::to_string(server.port()); }

TEST(HttpClientTest, GetSendsTheRequestByteForByte) {
    LoopbackHttp server([](const std::string&) { return "HTTP/1.0 200 OK\r\n\r\nabc"; });
    Thttp http;
    ASSERT_EQ(http.Open("127.0.0.1", 0, server.port()), 1);
    // The peer's CRLF line ends come back as single "\n" characters.
    EXPECT_EQ(http.Get("x"), "HTTP/1.0 200 OK\n\nabc");
    http.Close();
    ASSERT_EQ(server.requests().size(), 1u);
    // Request lines end in "\n" alone, and a "\r\n" follows the blank line that closes the
    // headers.
    EXPECT_EQ(server.requests()[0],
              "GET /x HTTP/1.0\nHost: " + HostOf(server) + "\nUser-Agent: CometThttp/1.0\n\n\r\n");
}

TEST(HttpClientTest, PostEncodesItsPairsAndCountsTheBodyWithoutTheLineEnd) {
    LoopbackHttp server([](const std::string&) { return "ok"; });
    // Each case gives the field names, the field values and the form body Post must build from
    // them. The empty case sends no body and a Content-Length of 0.
    const struct {
        std::vector<std::string> names, values;
        std::string body;
    } cases[] = {
        {{"a b", "c"}, {"1&2", "x+y"}, "a%20b=1%262&c=x+y"},
        {{}, {}, ""},
    };
    for (const auto& c : cases) {
        Thttp http;
        ASSERT_EQ(http.Open("127.0.0.1", 1, server.port()), 1);
        // "ok" holds no line end, so the reply passes through JoinReplyLines unchanged.
        EXPECT_EQ(http.Post("p", c.names, c.values), "ok");
        EXPECT_EQ(http.sock, 0);  // autoClose
    }
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        // Content-Length counts the encoded body only, not the trailing "\r\n": 17 for
        // "a%20b=1%262&c=x+y". The '+' in "x+y" is sent as it is.
        EXPECT_EQ(requests[i], "POST /p HTTP/1.0\nHost: " + HostOf(server) +
                                   "\nUser-Agent: CometThttp/1.0\nContent-Length: " +
                                   std::to_string(cases[i].body.size()) +
                                   "\nContent-Type: application/x-www-form-urlencoded\n\n" + cases[i].body + "\r\n");
    }
}

// The Host line of a request on each kind of host and port. The request goes
// to the loopback peer; host and port are then set as an Open on that host
// and port would have left them, since a test cannot count on port 80.
TEST(HttpClientTest, TheHostHeaderIsBareOnPortEightyAndBracketsIPv6) {
    const struct {
        std::string host;
        int port;
        std::string header;
    } cases[] = {
        {"scores.example", 80, "scores.example"},
        {"scores.example", 8080, "scores.example:8080"},
        {"127.0.0.1", 80, "127.0.0.1"},
        {"::1", 80, "[::1]"},
        {"2001:db8::7", 8080, "[2001:db8::7]:8080"},
    };
    LoopbackHttp server([](const std::string&) { return "HTTP/1.0 200 OK\r\n\r\nok"; });
    for (const auto& c : cases) {
        Thttp http;
        // Open connects to the peer; replacing host and port afterwards changes only the Host
        // line, not where the request goes.
        ASSERT_EQ(http.Open("127.0.0.1", 1, server.port()), 1);
        http.host = c.host;
        http.port = c.port;
        EXPECT_EQ(http.Get("x"), "HTTP/1.0 200 OK\n\nok") << c.header;
        EXPECT_EQ(server.requests().back(), "GET /x HTTP/1.0\nHost: " + c.header + "\nUser-Agent: CometThttp/1.0\n\n\r\n");
    }
}

TEST(HttpClientTest, AFailedOpenKeepsItsFieldsAndSendsNothing) {
    // A port nobody listens on: a peer that was there and is gone.
    int freePort = 0;
    { LoopbackHttp gone([](const std::string&) { return ""; }); freePort = gone.port(); }
    Thttp http;
    http.host = "kept";
    // Open answers 0 on a port that was freed just before.
    ASSERT_EQ(http.Open("127.0.0.1", 1, freePort), 0);
    EXPECT_EQ(http.host, "kept");
    EXPECT_EQ(http.autoClose, 0);
    // Nothing else changes on the failure: host keeps its value and autoClose stays 0, although 1
    // was asked for.
    EXPECT_EQ(http.Get("x"), "");  // not open: the empty reply
}

// The deadline Open sets holds for the request and the reply too: a request
// that has used up its time sends nothing more.
TEST(HttpClientTest, ARequestPastItsDeadlineFailsAfterTheConnection) {
    LoopbackHttp server([](const std::string&) { return "HTTP/1.0 200 OK\r\n\r\nok"; });
    Thttp http;
    ASSERT_EQ(http.Open("127.0.0.1", 0, server.port()), 1);
    // Open leaves a deadline later than the default one and no later than kRequestTimeoutMs from
    // now.
    EXPECT_GT(http.deadline, platform::TcpDeadline{});
    EXPECT_LE(http.deadline, platform::TcpDeadlineIn(Thttp::kRequestTimeoutMs));
    // A deadline already in the past makes Get give up before it writes anything.
    http.deadline = platform::TcpDeadlineIn(-1);
    EXPECT_EQ(http.Get("x"), "");
    http.Close();
    // The peer may record the connection only after Close returns, so the test polls for it up to
    // 500 times, 10 ms apart.
    for (int i = 0; i < 500 && server.requests().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0], "");  // the connection, and no request on it
}

TEST(HttpClientTest, ReplyLinesAreJoinedByLineFeedsWithoutTheLast) {
    const struct {
        std::string bytes, text;
    } cases[] = {
        {"HTTP/1.0 200 OK\r\n\r\nabc", "HTTP/1.0 200 OK\n\nabc"},
        {"a\r\nb\n", "a\nb"},
        {"a\n\n", "a\n"},
        {std::string("a\0b", 3), "a\nb"},  // a zero byte ends a line
        {"\r\r\n", ""},
        {"", ""},
    };
    // A CR is dropped, and a LF or a zero byte ends a line. Lines are joined by "\n" and the final
    // line end is dropped, so "a\n\n" keeps one line feed and "\r\r\n" is empty.
    for (const auto& c : cases) EXPECT_EQ(JoinReplyLines(c.bytes), c.text) << c.bytes;
}

TEST(HttpClientTest, UrlEncodeAndDecode) {
    const struct {
        std::string plain, encoded;
    } encodes[] = {
        {"a b", "a%20b"}, {"&", "%26"}, {"+-._Az09", "+-._Az09"}, {"\xA3", "%A3"}, {"%", "%25"},
    };
    // Letters, digits and "+-._" pass through unchanged. Any other byte becomes %XX in capital
    // hex, so 0xA3 becomes "%A3" and '%' becomes "%25".
    for (const auto& c : encodes) EXPECT_EQ(Thttp::UrlEncode(c.plain), c.encoded) << c.plain;
    const struct {
        std::string encoded, plain;
    } decodes[] = {
        {"%41%42", "AB"}, {"a+b", "a+b"}, {"%2", "%2"}, {"x%", "x%"}, {"%a1", std::string(1, char(1))},
    };
    // %XX is read in either case of hex, and '+' stays '+'. An incomplete escape such as "%2" or a
    // trailing "%" is kept as it is.
    for (const auto& c : decodes) EXPECT_EQ(Thttp::UrlDecode(c.encoded), c.plain) << c.encoded;
}

TEST(HttpClientTest, AServerThatNeverFinishesGivesTheEmptyReply) {
    // The peer never closes, so the reply never completes and Get gives "" instead of the partial
    // text.
    LoopbackHttp server([](const std::string&) { return "HTTP/1.0 200 OK\r\n\r\npartial"; }, /*stayOpen=*/true);
    Thttp http;
    ASSERT_EQ(http.Open("127.0.0.1", 0, server.port()), 1);
    EXPECT_EQ(http.Get("x"), "");
}

TEST(HttpClientTest, AHugeReplyIsCutAtTheCap) {
    LoopbackHttp server([](const std::string&) { return std::string(3 * Thttp::kMaxReplyBytes, 'r'); });
    Thttp http;
    ASSERT_EQ(http.Open("127.0.0.1", 1, server.port()), 1);
    // A reply three times kMaxReplyBytes long comes back cut to exactly kMaxReplyBytes. It holds
    // no line ends, so rejoining changes nothing.
    EXPECT_EQ(http.Get("x").size(), Thttp::kMaxReplyBytes);
}

}  // namespace
