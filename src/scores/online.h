#pragma once
// The online score service: login with a message of the day, the server's
// table for the current selection, and the local best sent when it would
// place. Everything here acts only while onlineEnabled is 1.
#include <array>
#include <list>
#include <string>

#include "scores/scores.h"
#include "shell/command_line.h"  // the score server's host and port

extern int activeField;
inline constexpr int kNoActiveField = 0;
inline constexpr int kNameFieldActive = 1;
inline constexpr int kPasswordFieldActive = 2;
// The login form's memory between frames: the field active in the last one,
// and the Enter that left a field, until it is let go (it must not also start a game).
extern int previousActiveField;
extern bool enterLeftField;

// The score server named on the command line.

// Online table entries fetched so far, for any selection; GameMode holds -1 - mode.
extern std::list<Scores> onlineScores;
extern int loggedIn;        // 1 for the rest of the run after a login succeeds
extern int loginFailed;     // 1 after an attempt that failed, until the next success
extern int refreshState;    // the steps of one refresh, below
extern int submittedCount;  // submissions in the current refresh
extern std::array<std::string, 20> motdLines;  // 1 to 19
extern int motdCount;

inline constexpr int kRefreshIdle = 0;
inline constexpr int kRefreshPurgeDue = 1;  // the current selection's entries go at the end of the frame
inline constexpr int kRefreshFetchDue = 2;
inline constexpr int kRefreshDone = 3;      // waiting for the button's release

// Each of the 17 characters * " ' - + & ? { } [ ] ~ # \ / : ; becomes "_".
std::string CleanLoginText(const std::string& text);
// Cleans loginName and loginPassword.
void CleanLoginFields();

// The text after the blank line that ends the header lines, up to the next blank line.
std::string ReplyBody(const std::string& reply);
// Scrambled name and credentials; the submission adds localBest's record.
std::string LoginPayload();
std::string SubmissionPayload();
int TableNumber();  // currentGameMode + currentLevel * 100 + currentGameFlags * 1000

// The three requests; each returns the reply's body. Login and submission
// send nothing and return "WRONG PASSWORD" while the name or the password is
// too short or too long for the server (LoginRefusal).
std::string LoginRequest(const std::string& payload);
std::string SubmitScore(const std::string& payload);
std::string FetchTable(int tableNumber);

// The proof of a submitted record: the kept best game of the chosen path,
// sent with the submission's payload, only when it reached the local best's
// score. Returns the server's answer ("QUEUED", "BUSY", "REFUSED: why", ...),
// empty when nothing was sent or nothing came back. A refusal is told to the
// player; a server too busy to take it gets it again later, by
// ResendReplayWhenDue.
std::string SendBestReplay(const std::string& payload);
// Every title frame while online: sends again a replay the server was too
// busy to take, once its wait is over, waiting longer after each busy answer.
void ResendReplayWhenDue();
// True while a replay waits to be sent again (tests).
bool ReplayResendPending();
// What the server said when the last login failed for a reason of its own
// (busy, too many tries, too many new names), for the login form; empty when
// it was the password or no answer came.
extern std::string loginServerRefusal;
// The replay file of the record listed at rank (from 1) of a server table;
// empty, with a message for the player in problem, when there is none.
std::string FetchListedReplay(int tableNumber, int rank, std::string& problem);

// The Login button: one attempt; true when it succeeded.
bool TryLogin();
// Message-of-the-day lines from a login reply body ("-+-" or an empty line
// ends them, and 19 are kept at most); returns how many lines it looked at.
int ReadMessageOfTheDay(const std::string& body);
// Refresh steps: the purge of the current selection's entries, and the fetch
// with its submissions.
void PurgeCurrentSelection();
void FetchAndSubmit();

// One title frame of the Online tab while it is selected, x and w being the tab
// panel's left edge and width: the heading, then either a due refresh and the
// refresh panel, or the login form, the login attempt while its button is held
// and the form's keys.
void OnlineTabFrame(int x, int w);
// After the tab content, whichever tab is selected: the online table, the
// trimming of its old entries when shown, and the purge a refresh starts with.
void OnlineTableFrame(int x, int w, bool tabShown);
// The drawing alone of the two: no request, no change to the lists.
void DrawOnlineTab(int x, int w);
void DrawOnlineTable(int x, int w, bool tabShown);
// True while keys belong to the login form: a field is active, or the Enter
// that left a field is still held. The title screen then acts on no tab or start key.
bool LoginFormHoldsKeys();

// Back to the start values (tests).
void ResetOnline();
