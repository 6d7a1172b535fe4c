// A score server's reply as it may come over the network: read by the HTTP
// client from a loopback peer, cut to its body, then taken as a login answer
// with its message of the day, or as a table read into the online scores;
// the Online tab and the tables of what was read are drawn, the pointer on a
// row and on a graph column so the detail box shows an entry too.
#include <mutex>
#include <string>

#include "platform/graphics.h"
#include "scores/http_client.h"
#include "scores/online.h"
#include "scores/score_table.h"
#include "scores/scores.h"
#include "scores/scramble.h"
#include "support/fuzz_support.h"
#include "support/loopback_http.h"
#include "support/score_panel.h"

namespace {

std::mutex replyMutex;
std::string nextReply;

testing_support::LoopbackHttp& Server() {
    static testing_support::LoopbackHttp server([](const std::string&) {
        std::lock_guard lock(replyMutex);
        return nextReply;
    });
    return server;
}

constexpr int kPanelX = 660, kPanelW = 560;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::OpenDisplayBeforeInputs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::StartWithDisplay();
    static const bool keyBuilt = (BuildScrambleKey(), true);
    (void)keyBuilt;
    fuzzing::Decisions take(data, size);
    const uint8_t how = take.Byte();
    const bool asLogin = how & 1, withLocalBest = how & 2;
    currentGameMode = take.Between(0, 3);
    currentLevel = take.Between(0, 9);
    currentGameFlags = take.Between(0, 3);
    {
        std::lock_guard lock(replyMutex);
        nextReply = take.Rest();
    }

    ResetScores();
    ResetOnline();
    scoreServerHost = "127.0.0.1";
    scoreServerPort = Server().port();
    loginName = "wren";
    loginPassword = "secret";
    if (withLocalBest) {
        Scores best;
        best.Score = 5000;
        best.Name = "Wren";
        best.Timestamp = 62435001909LL;
        localBest = best;
    }

    // The client hands on every byte of a reply that ended, lines joined.
    const std::string body = FetchTable(TableNumber());
    if (body != ReplyBody(JoinReplyLines(take.Rest())))
        fuzzing::Finding("the body read from the network is not the body of the bytes sent");

    if (asLogin) {
        if (TryLogin()) {
            if (motdCount < 0 || motdCount > 19) fuzzing::Finding("the message of the day has too many lines");
        } else if (loggedIn != 0) {
            fuzzing::Finding("a refused login counts as logged in");
        }
    } else {
        loggedIn = 1;
        refreshState = 2;  // the fetch the Refresh button asks for
        FetchAndSubmit();
        if (onlineScores.size() > 30) fuzzing::Finding("more than 30 table entries read from one reply");
        for (const Scores& entry : onlineScores) {
            if (entry.GameMode >= 0) fuzzing::Finding("an online entry reads as a local game");
            if (entry.Name.size() > 64) fuzzing::Finding("an online name was kept longer than 64 characters");
        }
    }
    OnlineTabFrame(kPanelX, kPanelW);
    OnlineTableFrame(kPanelX, kPanelW, true);
    platform::Present(false);
    fuzzing::ShowScorePanels(onlineScores, take);
    ResetOnline();
    localBest.reset();
    Server().ForgetRequests();
    return 0;
}
