#include "display/gif_capture.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <thread>
#include <vector>

#include "display/notifications.h"
#include "display/screenshot.h"
#include "platform/gif_writer.h"
#include "platform/graphics.h"
#include "platform/system.h"
#include "shell/clock.h"
#include "shell/identity.h"
#include "shell/log.h"

namespace {

constexpr int kMostGifWidth = GifClip{}.maxWidth;
// 320x240 from the game's 800x600: small enough to share, and 180 frames of
// it take 55 MB in the ring.
constexpr int kMostGifPixels = GifClip{}.maxPixels;
constexpr int kMostRingFrames = 180;
constexpr uint32_t kRecentMs = 8000;
constexpr int kFileFrameCentiseconds = 5;

struct GifFrame {
    std::vector<uint32_t> argb;
    int width = 0, height = 0;
    uint32_t ms = 0;  // the clock when the frame was asked for
};

struct Ring {
    // Shared with a save in progress, which reads them while new ones come.
    std::deque<std::shared_ptr<const GifFrame>> frames;
    // Frames' memory waiting to be filled. The whole ring is set aside at its
    // first frame, so the program's memory stays flat while the ring fills.
    std::vector<std::shared_ptr<GifFrame>> spares;
    bool setAside = false;
    int presentsSinceAsked = kPresentsPerGifFrame - 1;
    bool asked = false;
    uint32_t askedMs = 0;  // on the ring's clock, below
    // The ring's clock is the framework's less the time the game stood
    // paused, so a pause is left out of the clip instead of showing as one
    // long frame, and does not push the frames before it out of the window.
    bool held = false;
    uint32_t heldSinceMs = 0;
    uint32_t heldMs = 0;
};

uint32_t RingClockMs(const Ring& ring) { return uint32_t(ClockMs()) - ring.heldMs; }

Ring& Recent() {
    static Ring ring;
    return ring;
}

struct OfflineFile {
    platform::GifWriter writer;
    GifClip clip;
    long long presents = 0;  // passed since the file started
    bool failed = false;
    std::string error;
    std::vector<uint32_t> argb;
};

std::unique_ptr<OfflineFile>& Offline() {
    static std::unique_ptr<OfflineFile> file;
    return file;
}

// A save on its own thread; whoever ends the program waits for it, so the
// file is never left half written under its temporary name.
struct Saving {
    std::thread thread;
    std::atomic<bool> done{false};
    bool saved = false;
    std::string error;
    ~Saving() {
        if (thread.joinable()) thread.join();
    }
};

Saving& Save() {
    static Saving saving;
    return saving;
}

std::shared_ptr<GifFrame> NewFrame() {
    auto frame = std::make_shared<GifFrame>();
    frame->argb.reserve(size_t(kMostGifPixels));
    return frame;
}

std::shared_ptr<GifFrame> FreshFrame(Ring& ring) {
    if (!ring.setAside) {
        ring.setAside = true;
        while (ring.spares.size() < size_t(kMostRingFrames)) ring.spares.push_back(NewFrame());
    }
    if (ring.spares.empty()) return NewFrame();
    std::shared_ptr<GifFrame> frame = std::move(ring.spares.back());
    ring.spares.pop_back();
    return frame;
}

void Drop(Ring& ring) {
    // A frame a save still reads stays with the save, which frees it.
    if (ring.frames.front().use_count() == 1)
        ring.spares.push_back(std::const_pointer_cast<GifFrame>(std::move(ring.frames.front())));
    ring.frames.pop_front();
}

// False when the asked frame has not come (yet).
bool KeepInRing(Ring& ring) {
    std::shared_ptr<GifFrame> frame = FreshFrame(ring);
    if (!platform::TakeKeptPresent(frame->argb, frame->width, frame->height)) {
        ring.spares.push_back(std::move(frame));
        return false;
    }
    frame->ms = ring.askedMs;
    // A new display size starts the ring afresh.
    if (!ring.frames.empty() &&
        (ring.frames.back()->width != frame->width || ring.frames.back()->height != frame->height)) {
        while (!ring.frames.empty()) Drop(ring);
    }
    ring.frames.push_back(std::move(frame));
    while (ring.frames.size() > size_t(kMostRingFrames) ||
           platform::ElapsedMs(ring.frames.front()->ms, ring.askedMs) > kRecentMs) {
        Drop(ring);
    }
    return true;
}

GifFrameWatcher& Watcher() {
    static GifFrameWatcher watcher = nullptr;
    return watcher;
}

void WriteToFile(OfflineFile& file) {
    int width = 0, height = 0;
    if (!platform::TakeKeptPresent(file.argb, width, height) || file.failed) return;
    if (Watcher()) Watcher()(file.argb.data(), width, height);
    std::string error;
    if (!file.writer.AddFrame(file.argb.data(), width, height, kFileFrameCentiseconds, error)) {
        file.failed = true;
        file.error = error;
    }
}

// The frame kept at the last present goes where frames go now. The ring's
// frame may come a few presents late (it carries the time it was asked at);
// a file's frames come at once, in order.
void TakeAskedFrame(Ring& ring) {
    if (!ring.asked) return;
    if (Offline()) {
        ring.asked = false;
        WriteToFile(*Offline());
        return;
    }
    if (!KeepInRing(ring) && platform::KeptPresentOnItsWay()) return;
    ring.asked = false;
}

// Each frame's delay from the clock: the time to the next frame, rounded
// from the first frame on so that the rounding never adds up; the last frame
// gets the one before's.
std::vector<int> DelaysOf(const std::vector<std::shared_ptr<const GifFrame>>& frames) {
    std::vector<int> delays(frames.size(), kFileFrameCentiseconds);
    const uint32_t start = frames.empty() ? 0 : frames.front()->ms;
    for (size_t i = 0; i + 1 < frames.size(); ++i) {
        const uint32_t from = platform::ElapsedMs(start, frames[i]->ms);
        const uint32_t to = platform::ElapsedMs(start, frames[i + 1]->ms);
        delays[i] = int((to + 5) / 10 - (from + 5) / 10);
    }
    if (frames.size() >= 2) delays.back() = delays[delays.size() - 2];
    return delays;
}

std::function<void()>& SaveHold() {
    static std::function<void()> hold;
    return hold;
}

void SaveOnThread(std::vector<std::shared_ptr<const GifFrame>> frames, std::string path, std::function<void()> hold) {
    platform::LowerThisThreadsPriority();
    if (hold) hold();
    Saving& saving = Save();
    const std::vector<int> delays = DelaysOf(frames);
    platform::GifWriter writer;
    std::string error;
    bool ok = writer.Open(path, error);
    for (size_t i = 0; ok && i < frames.size(); ++i) {
        ok = writer.AddFrame(frames[i]->argb.data(), frames[i]->width, frames[i]->height, delays[i], error);
    }
    ok = ok && writer.Close(error);
    frames.clear();  // the ring may reuse them now
    saving.saved = ok;
    saving.error = ok ? std::string() : error;
    saving.done = true;
}

void ReportSave() {
    Saving& saving = Save();
    if (saving.thread.joinable()) saving.thread.join();
    saving.done = false;
    if (!saving.saved) Log("\tGif not saved: " + saving.error);
    Log(std::string("\tSaved Gif ") + (saving.saved ? "1" : "0"));
    Log("");
    AddNotification(saving.saved ? "Saved Gif" : "Gif Not Saved", 1);
}

// Whether the offline file's clip keeps the present after `passed` presents.
bool Due(const OfflineFile& file, long long passed) {
    const long long n = passed - file.clip.skipPresents;
    return n >= 0 && n % kPresentsPerGifFrame == 0 && (file.clip.presents == 0 || n < file.clip.presents);
}

bool FileFrameDue(OfflineFile& file) { return Due(file, file.presents++); }

}  // namespace

void PassFrameToGif() {
    Ring& ring = Recent();
    TakeAskedFrame(ring);
    if (Offline()) {
        if (!FileFrameDue(*Offline())) return;
        ring.asked = true;
        ring.askedMs = ClockMs();
        platform::KeepNextPresent(Offline()->clip.maxWidth, Offline()->clip.maxPixels);
        return;
    }
    if (ring.held) return;
    if (++ring.presentsSinceAsked < kPresentsPerGifFrame || ring.asked) return;
    ring.presentsSinceAsked = 0;
    ring.asked = true;
    ring.askedMs = RingClockMs(ring);
    platform::KeepNextPresentLate(kMostGifWidth, kMostGifPixels);
}

void CaptureGifFrame() { PassFrameToGif(); }

void HoldGifClock(bool held) {
    Ring& ring = Recent();
    if (held == ring.held) return;
    ring.held = held;
    if (held)
        ring.heldSinceMs = uint32_t(ClockMs());
    else
        ring.heldMs += platform::ElapsedMs(ring.heldSinceMs, uint32_t(ClockMs()));
}

void SaveRecentGif() {
    Ring& ring = Recent();
    TakeAskedFrame(ring);
    Log("");
    Log("\tGif");
    if (Save().thread.joinable()) {
        Log("\tStill saving the last Gif");
        Log("");
        return;
    }
    if (ring.frames.empty()) {
        Log("\tNo frames to save");
        Log("");
        return;
    }
    platform::ChangeDir("..");
    const std::string folder = platform::CurrentDir();
    platform::ChangeDir(GameFolder());
    const std::string name = DatedShotName("Gif", ".gif");
    Log("\tSaving Gif : " + name + " (" + std::to_string(ring.frames.size()) + " frames)");
    std::vector<std::shared_ptr<const GifFrame>> frames(ring.frames.begin(), ring.frames.end());
    Save().done = false;
    if (!platform::CanStartThreads()) {
        // A system with one thread (a browser's page): the frames wait while it saves.
        SaveOnThread(std::move(frames), folder + "/" + name, SaveHold());
        ReportSave();
        return;
    }
    Save().thread = std::thread(SaveOnThread, std::move(frames), folder + "/" + name, SaveHold());
}

void CheckGifSaving() {
    if (Save().thread.joinable() && Save().done) ReportSave();
}

void WaitForGifSaving() {
    if (Save().thread.joinable()) ReportSave();
}

void HoldGifSavesWith(std::function<void()> hold) { SaveHold() = std::move(hold); }

int RecentGifFrames() { return int(Recent().frames.size()); }

void ResetGifCapture() {
    WaitForGifSaving();
    SaveHold() = {};
    Offline().reset();
    Recent() = Ring{};
}

bool StartGifFile(const std::string& path, std::string& error) { return StartGifFile(path, GifClip{}, error); }

bool StartGifFile(const std::string& path, const GifClip& clip, std::string& error) {
    Offline().reset();
    Recent().asked = false;
    Recent().presentsSinceAsked = kPresentsPerGifFrame - 1;
    auto file = std::make_unique<OfflineFile>();
    file->clip = clip;
    if (!file->writer.Open(path, error)) return false;
    Offline() = std::move(file);
    return true;
}

bool FinishGifFile(std::string& error) {
    std::unique_ptr<OfflineFile> file = std::move(Offline());
    if (!file) {
        error = "No GIF file is open";
        return false;
    }
    Ring& ring = Recent();
    if (ring.asked) {
        ring.asked = false;
        WriteToFile(*file);
    }
    if (file->failed) {
        error = file->error;
        return false;  // the writer abandons its file as it goes
    }
    return file->writer.Close(error);
}

bool GifFileComplete() {
    const OfflineFile* file = Offline().get();
    return file && file->clip.presents > 0 && file->presents >= file->clip.skipPresents + file->clip.presents;
}

bool GifFileKeepsNextPresent() { return !Offline() || Due(*Offline(), Offline()->presents); }

void WatchGifFileFrames(GifFrameWatcher watcher) { Watcher() = watcher; }
