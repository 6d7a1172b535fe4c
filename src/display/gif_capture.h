#pragma once
// GIFs of what was on screen. The frame routine keeps every third presented
// frame (twenty a second at 60 frames per second), shrunk to at most 320x240
// pixels' worth, in a ring of the last 8 seconds (55 MB at most); F9
// saves the ring as an animated GIF beside the screenshots, encoded on a
// thread of its own so the frames go on.
//
// A whole run can go to a GIF file instead, a frame at a time, so a long run
// never sits in memory:
//     StartGifFile("run.gif", error);
//     ...every frame: draw it and end it with FinishFrame, as always. A loop
//        that presents without FinishFrame calls CaptureGifFrame() right
//        before each platform::Present instead...
//     FinishGifFile(error);
// Every third presented frame is written, 5 centiseconds each, whatever the
// clock says (a run checked faster than real time plays at its own speed).
// While the file is open the ring is not filled.
#include <cstdint>
#include <functional>
#include <string>

// The frame routine, right before each present: takes the frame kept at the
// present before and asks the coming present to keep its frame when one is due.
void PassFrameToGif();
// While held (the pause menu is open) the ring keeps nothing and its clock
// stands still: the clip goes from the last frame before a pause to the first
// after it at the game's own pace.
void HoldGifClock(bool held);
// F9: the ring to "<game title> (Gif_<date>_<time>).gif" in the data folder.
void SaveRecentGif();
// Every frame: a save that finished is logged and told in a notification.
void CheckGifSaving();
// Waits until a save in progress is done and reported (tests, and the ring's reset).
void WaitForGifSaving();
// Frames in the ring now.
int RecentGifFrames();
// Waits for a save, empties the ring and closes a GIF file without keeping it (tests).
void ResetGifCapture();
// Tests: each F9 save calls hold on its thread, holding its frames, before it
// writes any; so a test can play on while a save is under way (empty: none).
void HoldGifSavesWith(std::function<void()> hold);

// What part of a run the offline file keeps, and at what size: the presents
// to pass over first, the presents it lasts (0: to the end), and the kept
// frames' limits (as platform::KeepNextPresent takes them).
struct GifClip {
    long long skipPresents = 0;
    long long presents = 0;
    int maxWidth = 640;
    int maxPixels = 320 * 240;
};
constexpr int kPresentsPerGifFrame = 3;

// The offline file (see above). Start closes a file still open without keeping it.
bool StartGifFile(const std::string& path, std::string& error);
bool StartGifFile(const std::string& path, const GifClip& clip, std::string& error);
// The offline file's clip has all its frames: the run may stop.
bool GifFileComplete();
// Whether the offline file keeps the coming present (true without a file).
bool GifFileKeepsNextPresent();
void CaptureGifFrame();
// Writes the last frame and puts the file in place; false with the reason
// when any frame could not be written or no frame was captured.
bool FinishGifFile(std::string& error);
// Benchmarks: sees each frame given to the offline file, before the writer
// does (nullptr: none).
using GifFrameWatcher = void (*)(const uint32_t* argb, int width, int height);
void WatchGifFileFrames(GifFrameWatcher watcher);
