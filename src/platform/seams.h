#pragma once
// The few hook points the testing library (src/platform/testing/) sets to
// watch and steer the platform layer. Each is off until it is set, and the
// program itself sets none of them (the plain renderer it may also take from
// the environment): a draw nobody watches costs one null check, the rest a
// flag read now and then. Time, date, frames, exits and disk waits go
// through the system source (system_source.h), scripted input through
// input_state.h and held name look-ups through system_host_lookup.h.
// Nothing of the program outside src/platform/ includes this.
#include <cstdint>
#include <string>

#include "platform/types.h"

namespace platform {

// What a watched draw was.
enum class DrawKind { Clear, Image, Rect, Line, Text, Present };

namespace seams {

// Called with every draw while set (before the draw itself, with the drawing
// state the draw uses still in place); text is empty but for text draws.
using DrawWatcher = void (*)(DrawKind kind, Handle handle, int frame, float x, float y, float width,
                             float height, const std::string& text);
inline DrawWatcher drawWatcher = nullptr;

// While on, draws are only watched: nothing is queued, so a frame nobody will
// look at costs no drawing. Clears and presents still happen.
inline bool discardDraws = false;

// Puts the pointer at (x, y) virtual units and keeps it there, whatever the
// real mouse does, until the pointer script is reset.
void ScriptPointer(float x, float y);

// While on, the "dummy" audio device stays paused once opened, so nothing but
// the caller ever pulls samples from the mixer.
void KeepDummyAudioPaused(bool on);

// While on, displays opened from then on draw every frame plainly (see
// graphics_batch.cpp and graphics_raster.cpp); so does HERON_PLAIN_RENDERER=1.
void UsePlainRenderer(bool on);

// While on, turned text is drawn glyph by glyph, a turned quad per character,
// instead of as one picture of the whole text: the earlier way, kept so that
// pictures and times of both can be compared.
void DrawTurnedTextByGlyphs(bool on);

// While above zero, a frame asked with KeepNextPresentLate is read at its
// present but given out only that many presents later, as a browser's WebGL 2
// read comes late: how late frames are taken can be tried on any renderer.
inline int lateReadPresents = 0;

// What the renderer's two speed-ups did since the program started.
struct RendererCounts {
    uint64_t framesNotDrawnAgain = 0;  // presents of a frame the window already showed
    uint64_t turnedImagesFilled = 0;   // turned images filled by our own code
    uint64_t textPictureBytes = 0;     // what the kept whole-text pictures hold now
};
RendererCounts CountRendererShortcuts();

}  // namespace seams
}  // namespace platform
