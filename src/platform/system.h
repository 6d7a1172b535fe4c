#pragma once
// Files and folders, the clock, the local date and time, memory figures,
// process exit and TCP. Text files are 8-bit: one byte per character, lines
// written with CR LF, read up to LF, a zero byte or the end, CR dropped.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/types.h"

namespace platform {

// ---- Folders and files -----------------------------------------------------
// A failure leaves the folder as it is, and the ".." that pairs with a failed
// change into a folder leaves it too. An absolute path starts afresh.
bool ChangeDir(const std::string& relativePath);
std::string CurrentDir();
std::string ExecutableDir();
bool FileExists(const std::string& path);  // file or folder
bool DeleteFile(const std::string& path);
bool ReadTextLines(const std::string& path, std::vector<std::string>& lines);
// The same lines one at a time, each cut to at most maxChars characters, so
// a reader of a file it does not trust keeps only what it needs. False when
// the file cannot be opened or read.
bool ForEachTextLine(const std::string& path, size_t maxChars,
                     const std::function<void(const std::string&)>& onLine);
// Replace the file at path whole, through AtomicFile (platform/atomic_file.h),
// so a run killed mid-write never leaves a half-written file. Returns success.
bool WriteTextLinesAtomic(const std::string& path, const std::vector<std::string>& lines);
bool WriteFileAtomic(const std::string& path, const std::string& bytes);
// A whole file, refused rather than read past maxBytes (files from elsewhere
// may be any size); bytes is empty unless the answer is Read.
enum class FileRead { Read, Missing, TooLarge, Failed };
FileRead ReadFileBytes(const std::string& path, size_t maxBytes, std::string& bytes);

// ---- The asset folder of an installed game -------------------------------
// An installed game reads its assets from a read-only folder and keeps the
// player's files in a folder of the player's, laid out the same way. Once
// UseAssetFolder names both, every reader above and the loaders of images,
// sounds and fonts read a relative path that is missing where the program is
// from the same place under assetFolder, and a change into a folder only
// assetFolder has makes that folder first. Writes always go where the
// program is. Empty names turn it off (run from a build: everything is in one folder).
void UseAssetFolder(const std::string& workFolder, const std::string& assetFolder);
// path itself, or its twin under the asset folder when only that exists.
std::string ReadablePath(const std::string& path);
// The player's data home: $XDG_DATA_HOME when it is an absolute path, else
// ~/.local/share; empty when there is no home folder at all.
std::string UserDataHome();
// Where the player's folder of that name is, in words for --help: the end of
// a sentence that starts "Settings, scores, ... are kept in", wrapped to 80
// columns, each line ending in a newline.
std::string PlayerFilesHelp(const std::string& folderName);
// Makes path and any missing parents, private to the player (0700); false
// with the system's reason when it cannot, or cannot write there.
bool MakeFolders(const std::string& path, std::string& why);

// A text file kept open for writing line by line (the log).
Handle OpenTextWriter(const std::string& path);  // creates or empties
void WriteTextLine(Handle writer, const std::string& line);
void CloseTextWriter(Handle writer);

// ---- Time ------------------------------------------------------------------
uint32_t MilliSecs();  // 32-bit millisecond counter, wraps
// How long the player already watched a loading screen of the platform's own
// before the program started (a web page's progress bar); 0 elsewhere.
uint32_t LoadingShownBeforeStartMs();
// Milliseconds from since to now on that counter, right across a wrap because
// unsigned subtraction wraps with it. A now before since gives a huge number;
// read the result as int32_t for a signed distance (time left until a due time).
constexpr uint32_t ElapsedMs(uint32_t since, uint32_t now) { return now - since; }
void SleepMs(int ms);  // pumps events too
// A sleep of a wait that draws nothing (key-release waits, the closing
// screen's waits); it pumps events too, so releases are seen.
void IdleSleepMs(int ms);
// A clock that moves only when told, for work done faster than real time
// (rendering music to a file): from this call on MilliSecs starts at startMs
// and advances by StepClock and by sleeps only.
void UseSteppedClock(uint32_t startMs);
void StepClock(uint32_t ms);
struct LocalDateTime {
    int year = 0, month = 1, day = 1;  // month 1..12
    int hour = 0, minute = 0, second = 0;
};
LocalDateTime LocalNow();

// ---- Memory figures --------------------------------------------------------
long long ReclaimMemory();  // bytes handed back to the system
long long MemoryInUse();    // bytes allocated now

// ---- Threads ---------------------------------------------------------------
// For work on a thread of its own that must never slow the frames (saving a
// GIF): the system then runs the frame loop first when both want a processor.
void LowerThisThreadsPriority();
// False where the program has one thread only (a browser page without shared
// memory): work meant for a thread of its own is then done in place.
bool CanStartThreads();

// ---- Process ---------------------------------------------------------------
[[noreturn]] void ExitProcess(int code);

// ---- TCP -------------------------------------------------------------------
// Every TCP wait ends at a deadline on the real steady clock, never the test
// harness's clock: a network wait takes real time whatever the frames do.
// One deadline can be handed to every step of a request, so the whole
// request, look-up included, ends by then.
using TcpDeadline = std::chrono::steady_clock::time_point;
TcpDeadline TcpDeadlineIn(int milliseconds);
// Looks the host up and connects to the first of its addresses that answers; 0 on failure.
Handle TcpConnect(const std::string& host, int port, TcpDeadline deadline);
// False when not all the bytes went out by the deadline (nothing is sent after it).
bool TcpSend(Handle socket, const std::string& bytes, TcpDeadline deadline);
// Appends what arrives until the peer closes, the deadline passes or maxBytes
// have come; returns bytes read. peerClosed, when given, tells whether the
// peer closed the connection (rather than the time or the size ending it).
int TcpReceive(Handle socket, std::string& into, TcpDeadline deadline, size_t maxBytes = SIZE_MAX,
               bool* peerClosed = nullptr);
void TcpClose(Handle socket);

}  // namespace platform
