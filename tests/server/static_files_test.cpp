// The web build served from a folder: only plain files inside it, whatever
// the request's path tries (dots, encoded dots, absolute paths, links out).
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "http_front.h"
#include "server_fixture.h"
#include "static_files.h"
#include "support/loopback_exchange.h"

namespace {

namespace fs = std::filesystem;

// A folder holding the page, with a secret beside it (outside) and links
// inside that lead out to it.
class WebFolder : public ::testing::Test {
protected:
    // Each test gets its own folder, named from the process id and the test's name, so tests never
    // share files, whether they run one after another or in parallel processes. remove_all first
    // clears anything a crashed earlier run left behind. web/ holds the served files. secret.txt
    // and elsewhere/x.js sit outside it and both contain "SECRET". Three links are made inside
    // web/: link.txt points to the outside file, out points to the outside folder, and alias.js
    // points to a file inside.
    void SetUp() override {
        base = fs::temp_directory_path() / ("heron_web_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(base);
        fs::create_directories(base / "web" / "sub");
        Write(base / "web" / "index.html", "<html>page</html>");
        Write(base / "web" / "Game.js", "script");
        Write(base / "web" / "Game.wasm", "wasm");
        Write(base / "web" / "Game.data", "data");
        Write(base / "web" / "sub" / "a b.txt", "spaced");
        Write(base / "web" / ".hidden", "hidden");
        Write(base / "secret.txt", "SECRET");
        fs::create_directories(base / "elsewhere");
        Write(base / "elsewhere" / "x.js", "SECRET");
        fs::create_symlink(base / "secret.txt", base / "web" / "link.txt");
        fs::create_symlink(base / "elsewhere", base / "web" / "out");
        fs::create_symlink(base / "web" / "Game.js", base / "web" / "alias.js");
    }
    void TearDown() override { fs::remove_all(base); }
    // The stream is opened in binary mode, so the text lands byte for byte. The temporary stream
    // is destroyed at the end of the full expression, which flushes and closes the file before the
    // next line runs.
    static void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    fs::path base;
};

// Each case pairs a request path with the expected status. For 200 cases it also gives the exact
// body and content type. For refused cases body and type are null.
TEST_F(WebFolder, ServesThePagesFilesWithTheirTypesAndRefusesEveryWayOut) {
    const StaticFiles files((base / "web").string());
    ASSERT_TRUE(files.enabled());
    const struct {
        const char* path;
        int status;
        const char* body;
        const char* type;
    } cases[] = {
        {"/", 200, "<html>page</html>", "text/html; charset=utf-8"},
        {"/index.html?v=2", 200, "<html>page</html>", "text/html; charset=utf-8"},
        {"/Game.js", 200, "script", "text/javascript"},
        {"/Game.wasm", 200, "wasm", "application/wasm"},
        {"/Game.data", 200, "data", "application/octet-stream"},
        {"/sub/a%20b.txt", 200, "spaced", "text/plain; charset=utf-8"},
        {"/alias.js", 200, "script", "text/javascript"},  // a link that stays inside
        {"/../secret.txt", 404, nullptr, nullptr},
        {"/sub/../../secret.txt", 404, nullptr, nullptr},
        {"/%2e%2e/secret.txt", 404, nullptr, nullptr},
        {"/%2E%2E%2Fsecret.txt", 404, nullptr, nullptr},
        {"/sub/%2e%2e/index.html", 404, nullptr, nullptr},
        {"/%252e%252e/secret.txt", 404, nullptr, nullptr},  // decoded once only
        {"//etc/passwd", 404, nullptr, nullptr},
        {"/..%5csecret.txt", 404, nullptr, nullptr},
        {"/index.html%00.js", 404, nullptr, nullptr},
        {"/link.txt", 404, nullptr, nullptr},      // a link to a file outside
        {"/out/x.js", 404, nullptr, nullptr},      // through a link to a folder outside
        {"/.hidden", 404, nullptr, nullptr},
        {"/sub", 404, nullptr, nullptr},           // a folder is no file
        {"/sub/", 404, nullptr, nullptr},
        {"/missing.js", 404, nullptr, nullptr},
        {"/%zz", 404, nullptr, nullptr},
        {"relative.js", 404, nullptr, nullptr},
    };
    // A refused case only checks that the body lacks "SECRET". Both files outside the folder hold
    // that text, so any way out would show it, whatever status or error page came with it.
    for (const auto& c : cases) {
        // The second argument is a tag the client already holds. Empty means none, so every case
        // here gets a full answer or a refusal, never a 304.
        const StaticAnswer answer = files.Answer(c.path, "");
        EXPECT_EQ(answer.status, c.status) << c.path;
        if (c.body) {
            EXPECT_EQ(answer.body, c.body) << c.path;
            EXPECT_EQ(answer.contentType, c.type) << c.path;
        } else {
            EXPECT_EQ(answer.body.find("SECRET"), std::string::npos) << c.path;
        }
    }
}

// A tag taken from a 200 answer and sent back yields 304 with an empty body, while any other tag
// still gets the full file. A StaticFiles given an empty path or a missing folder reports itself
// disabled and answers 404 even for "/".
TEST_F(WebFolder, AnUnchangedFileIsAnsweredNotModifiedAndNoFolderServesNothing) {
    const StaticFiles files((base / "web").string());
    const StaticAnswer first = files.Answer("/Game.wasm", "");
    ASSERT_EQ(first.status, 200);
    // Under the HTTP standard, "no-cache" makes the browser check again before reusing its copy.
    // That check is the request the etag and 304 path answers.
    EXPECT_EQ(first.cacheControl, "no-cache");
    ASSERT_FALSE(first.etag.empty());
    const StaticAnswer again = files.Answer("/Game.wasm", first.etag);
    EXPECT_EQ(again.status, 304);
    EXPECT_TRUE(again.body.empty());
    EXPECT_EQ(files.Answer("/Game.wasm", "\"other\"").status, 200);

    EXPECT_FALSE(StaticFiles("").enabled());
    EXPECT_FALSE(StaticFiles((base / "no such folder").string()).enabled());
    EXPECT_EQ(StaticFiles((base / "no such folder").string()).Answer("/", "").status, 404);
}

// The cases show how the Accept-Encoding text is read. The gzip token matches in any letter case
// and with spaces around it. A q of zero refuses it, whether written "0" or "0.000". The tokens
// "x-gzip", "*" and "gzipped" do not count as gzip.
TEST_F(WebFolder, TheCompressedCopyIsSentOnlyToBrowsersThatTakeItAndOnlyWhileItIsCurrent) {
    const struct {
        const char* acceptEncoding;
        bool gzip;
    } encodings[] = {
        {"gzip, deflate, br", true}, {"br;q=1.0, GZip;q=0.5", true}, {" gzip ", true},
        {"", false}, {"deflate, br", false}, {"gzip;q=0", false}, {"gzip; q=0.000", false},
        {"x-gzip", false}, {"*", false}, {"gzipped", false},
    };
    for (const auto& e : encodings) EXPECT_EQ(StaticFiles::AcceptsGzip(e.acceptEncoding), e.gzip) << e.acceptEncoding;

    Write(base / "web" / "Game.wasm.gz", "packed wasm");
    Write(base / "secret.txt.gz", "SECRET");
    fs::create_symlink(base / "secret.txt.gz", base / "web" / "Game.data.gz");  // a link out
    const StaticFiles files((base / "web").string());
    // The third argument is the request's Accept-Encoding value. "gzip, br" accepts gzip, so the
    // stored .gz body is sent with the plain file's content type.
    const StaticAnswer packed = files.Answer("/Game.wasm", "", "gzip, br");
    EXPECT_EQ(packed.body, "packed wasm");
    EXPECT_EQ(packed.contentEncoding, "gzip");
    EXPECT_EQ(packed.contentType, "application/wasm");
    const StaticAnswer plain = files.Answer("/Game.wasm", "", "br");
    EXPECT_EQ(plain.body, "wasm");
    EXPECT_EQ(plain.contentEncoding, "");
    // The two bodies are cached apart, and each answers 304 to its own tag.
    EXPECT_NE(packed.etag, plain.etag);
    // The packed tag with gzip accepted matches, so the answer is 304. The same tag without gzip
    // is compared with the plain body's different tag, so the full file comes back.
    EXPECT_EQ(files.Answer("/Game.wasm", packed.etag, "gzip").status, 304);
    EXPECT_EQ(files.Answer("/Game.wasm", packed.etag, "").status, 200);
    EXPECT_EQ(files.Answer("/Game.data", "", "gzip").body, "data");
    EXPECT_EQ(files.Answer("/Game.data", "", "gzip").contentEncoding, "");
    EXPECT_EQ(files.Answer("/Game.js", "", "gzip").body, "script");  // no copy beside it

    // A file rebuilt after its copy was made is sent as it now is.
    fs::last_write_time(base / "web" / "Game.wasm.gz",
                        fs::last_write_time(base / "web" / "Game.wasm") - std::chrono::seconds(10));
    // The .gz copy is now ten seconds older than Game.wasm, so it counts as stale and the plain
    // body is sent even though gzip is accepted. This is the same StaticFiles object that served
    // the packed body above, so the choice is made again for each request.
    EXPECT_EQ(files.Answer("/Game.wasm", "", "gzip").body, "wasm");
}

// This fixture runs the real front and adds a served folder named by process id alone. TearDown
// stops the front through the base class before it removes the folder.
class WebFront : public server_testing::RunningFrontTest {
protected:
    void SetUp() override {
        server_testing::RunningFrontTest::SetUp();
        folder = fs::temp_directory_path() / ("heron_web_front_" + std::to_string(::getpid()));
        fs::create_directories(folder);
        std::ofstream(folder / "index.html") << "<html>page</html>";
    }
    void TearDown() override {
        server_testing::RunningFrontTest::TearDown();
        fs::remove_all(folder);
    }
    fs::path folder;
};

TEST_F(WebFront, ThePageIsServedBesideTheGamesRoutesForGetOnly) {
    FrontOptions options;
    options.webFolder = folder.string();
    Start(options);
    const std::string page = loopback::Exchange(port, "GET / HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    // rfind with position 0 can only match at the start, so comparing its result with 0 tests that
    // the reply begins with the status line.
    EXPECT_EQ(page.rfind("HTTP/1.1 200", 0), 0u);
    EXPECT_NE(page.find("Content-Type: text/html; charset=utf-8"), std::string::npos);
    EXPECT_NE(page.find("Cache-Control: no-cache"), std::string::npos);
    EXPECT_EQ(loopback::Body(page), "<html>page</html>");
    EXPECT_EQ(page.find("Content-Encoding"), std::string::npos);
    // The page's files go as stored: a compressed copy compressed once, text
    // without one not compressed on the way.
    std::ofstream(folder / "Game.js", std::ios::binary) << std::string(2000, 'j');
    std::ofstream(folder / "Game.wasm", std::ios::binary) << "wasm";
    std::ofstream(folder / "Game.wasm.gz", std::ios::binary) << "packed wasm";
    const auto get = [&](const std::string& path) {
        return loopback::Exchange(port, "GET " + path + " HTTP/1.1\r\nHost: x\r\nAccept-Encoding: gzip, br\r\n"
                                        "Connection: close\r\n\r\n");
    };
    const std::string packed = get("/Game.wasm");
    EXPECT_NE(packed.find("Content-Encoding: gzip"), std::string::npos);
    // Vary: Accept-Encoding tells caches that this body depends on that header, so a gzip body is
    // not handed to a client that did not ask for it.
    EXPECT_NE(packed.find("Vary: Accept-Encoding"), std::string::npos);
    EXPECT_EQ(loopback::Body(packed), "packed wasm");
    const std::string script = get("/Game.js");
    EXPECT_EQ(script.find("Content-Encoding"), std::string::npos);
    EXPECT_EQ(loopback::Body(script), std::string(2000, 'j'));
    const std::string posted =
        loopback::Exchange(port, "POST /index.html HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    // A POST to a page file gets neither a 200 nor the page's text: the folder is served for GET
    // only.
    EXPECT_NE(posted.rfind("HTTP/1.1 200", 0), 0u);
    EXPECT_EQ(loopback::Body(posted).find("page"), std::string::npos);
    // The game's own routes still answer first.
    EXPECT_EQ(loopback::Exchange(port, loopback::GameGet("/zidedor/tables/290/0.txt")).rfind("HTTP/1.1 200", 0), 0u);
}

}  // namespace
