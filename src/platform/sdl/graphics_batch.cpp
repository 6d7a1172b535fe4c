// The frame's draw list. Every draw is a transformed quad; runs of quads that
// share a texture and a blend become one command, handed to SDL as one
// SDL_RenderGeometry call. Turned images on the software renderer and clears
// are commands too, so the list holds the whole frame in order.
//
// The list is kept, not only sent: a frame whose commands are exactly those
// of the frame shown last (the title screen left alone, say) need not be
// drawn or shown again, since the window already shows it. On a renderer that
// draws on the processor that is nearly all of the frame's cost.
//
// A plain renderer (Display::plainRenderer: HERON_PLAIN_RENDERER=1 in the
// environment when the display opens, or the testing library's switch) never
// skips a frame; together with graphics_raster.cpp's filler it is the one
// switch that leaves every pixel to SDL, for debugging and picture comparisons.
#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/graphics_internal.h"
#include "platform/sdl/sdl_display.h"

namespace platform::gfx {

namespace {

// Past this many quads a command is closed anyway, to bound one SDL call.
constexpr int kMaxQuads = 16384;
// A frame that stays the same is shown again after this many frames anyway,
// in case a window system lost the picture without telling us.
constexpr int kMostUnshownFrames = 60;

enum class CommandKind { Geometry, Clear, Fill };

struct Command {
    CommandKind kind = CommandKind::Geometry;
    Texture* texture = nullptr;  // geometry: null draws untextured
    uint64_t version = 0;            // of the texture's pixels when queued
    int blend = kBlendAlpha;         // the blend group (solid and alpha share one)
    int firstVertex = 0, quads = 0;  // geometry
    FillWork fill{};                 // fill
};

bool SameCommand(const Command& a, const Command& b) {
    if (a.kind != b.kind) return false;
    switch (a.kind) {
        case CommandKind::Clear: return true;
        case CommandKind::Geometry:
            return a.texture == b.texture && a.version == b.version && a.blend == b.blend && a.quads == b.quads;
        case CommandKind::Fill:
            return a.fill.image == b.fill.image && a.version == b.version && a.fill.frame == b.fill.frame &&
                   std::memcmp(&a.fill.span, &b.fill.span, sizeof a.fill.span) == 0 &&
                   std::memcmp(&a.fill.colour, &b.fill.colour, sizeof a.fill.colour) == 0;
    }
    return false;
}

struct DrawList {
    std::vector<Command> commands;
    std::vector<SDL_Vertex> vertices;
};

struct Frames {
    DrawList current;      // since the last clear, or since the last present
    DrawList shown;        // the commands of the frame the window shows
    bool shownValid = false;
    size_t executed = 0;   // commands of current already handed to SDL
    bool open = false;     // the last command of current still takes quads
    // Anything handed to SDL since the last present: the back buffer then
    // no longer holds just the frame that is shown.
    bool touchedSinceShown = false;
    int unshownFrames = 0;
    bool mustShow = true;  // the window needs its picture again
    std::vector<int> quadIndices;  // 0 1 2 0 2 3, 4 5 6 4 6 7, ...
    std::unordered_map<Texture*, uint64_t> versions;
    std::vector<FillWork> fillRun;
    uint64_t nextVersion = 1;
};

Frames& FrameLists() {
    static Frames frames = [] {
        Frames f;
        f.quadIndices.reserve(size_t(kMaxQuads) * 6);
        for (int q = 0; q < kMaxQuads; ++q) {
            for (int k : {0, 1, 2, 0, 2, 3}) f.quadIndices.push_back(4 * q + k);
        }
        return f;
    }();
    return frames;
}

SDL_BlendMode SdlBlend(int blend) {
    switch (blend) {
        case kBlendCopy: return SDL_BLENDMODE_NONE;
        case kBlendLight: return SDL_BLENDMODE_ADD;
        // Multiply where the source is opaque, untouched where it is
        // transparent, so a masked shade sprite darkens only its shape.
        case kBlendShade: return SDL_BLENDMODE_MUL;
        // Solid draws use the texture's own alpha as an alpha test (the cut-out
        // of a masked image stays see-through) but ignore the state's alpha.
        default: return SDL_BLENDMODE_BLEND;
    }
}

// Solid and alpha share one SDL blend mode, so they batch together.
int BlendGroup(int blend) { return blend == kBlendSolid ? kBlendAlpha : blend; }

uint64_t VersionOf(Texture* texture) {
    if (!texture) return 0;
    const auto found = FrameLists().versions.find(texture);
    return found == FrameLists().versions.end() ? 0 : found->second;
}

void Execute(const Command& c, const SDL_Vertex* vertices) {
    SDL_Renderer* renderer = Sdl().renderer;
    if (!renderer) return;
    switch (c.kind) {
        case CommandKind::Clear:
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
            break;
        case CommandKind::Geometry: {
            const SDL_BlendMode mode = SdlBlend(c.blend);
            if (c.texture) {
                SDL_SetTextureBlendMode(SdlTexture(c.texture), mode);
            } else {
                SDL_SetRenderDrawBlendMode(renderer, mode);
            }
            SDL_RenderGeometry(renderer, SdlTexture(c.texture), vertices + c.firstVertex, c.quads * 4,
                               FrameLists().quadIndices.data(), c.quads * 6);
            break;
        }
        case CommandKind::Fill: break;  // in runs, by ExecuteHeld
    }
}

// Hands every command not yet handed over to SDL. Turned images next to each
// other in the list are filled as one run.
void ExecuteHeld() {
    Frames& f = FrameLists();
    const std::vector<Command>& commands = f.current.commands;
    if (f.executed == commands.size()) return;
    for (size_t i = f.executed; i < commands.size();) {
        if (commands[i].kind != CommandKind::Fill) {
            Execute(commands[i], f.current.vertices.data());
            ++i;
            continue;
        }
        f.fillRun.clear();
        for (; i < commands.size() && commands[i].kind == CommandKind::Fill; ++i) f.fillRun.push_back(commands[i].fill);
        if (Sdl().renderer) SDL_RenderFlush(Sdl().renderer);  // what SDL still holds lies under them
        FillTurnedImagesNow(f.fillRun.data(), f.fillRun.size());
    }
    f.executed = commands.size();
    f.touchedSinceShown = true;
}

Command& Append(CommandKind kind) {
    Frames& f = FrameLists();
    f.open = false;
    f.current.commands.emplace_back();
    f.current.commands.back().kind = kind;
    return f.current.commands.back();
}

// True while the current frame so far is the start of the frame shown.
bool SameSoFar() {
    const Frames& f = FrameLists();
    if (!f.shownValid || f.current.commands.size() > f.shown.commands.size() ||
        f.current.vertices.size() > f.shown.vertices.size()) {
        return false;
    }
    for (size_t i = 0; i < f.current.commands.size(); ++i) {
        if (!SameCommand(f.current.commands[i], f.shown.commands[i])) return false;
    }
    return f.current.vertices.empty() ||
           std::memcmp(f.current.vertices.data(), f.shown.vertices.data(),
                       f.current.vertices.size() * sizeof(SDL_Vertex)) == 0;
}

bool SameAsShown() {
    const Frames& f = FrameLists();
    return f.current.commands.size() == f.shown.commands.size() &&
           f.current.vertices.size() == f.shown.vertices.size() && SameSoFar();
}

void StartOver(DrawList& list) {
    list.commands.clear();
    list.vertices.clear();
}

}  // namespace

void TextureChanged(Texture* texture) {
    if (texture) FrameLists().versions[texture] = FrameLists().nextVersion++;
}

void FlushBatch() {
    FrameLists().open = false;
    ExecuteHeld();
}

void DiscardBatch() {
    Frames& f = FrameLists();
    StartOver(f.current);
    StartOver(f.shown);
    f.shownValid = false;
    f.executed = 0;
    f.open = false;
    f.touchedSinceShown = false;
    f.mustShow = true;
    f.versions.clear();
}

void ForgetTexture(Texture* texture) {
    // Held commands may draw with it: they go to SDL before it changes or goes.
    FlushBatch();
    if (!texture) return;
    Frames& f = FrameLists();
    // The frame shown drew with the old pixels; no later frame matches it.
    const bool shownUses = std::any_of(f.shown.commands.begin(), f.shown.commands.end(),
                                       [&](const Command& c) { return c.texture == texture; });
    if (shownUses) f.shownValid = false;
    f.versions.erase(texture);
}

void QueueQuad(Texture* texture, int blend, const Quad& quad) {
    Frames& f = FrameLists();
    const int group = BlendGroup(blend);
    Command* last = f.open ? &f.current.commands.back() : nullptr;
    if (!last || last->texture != texture || last->blend != group || last->quads == kMaxQuads) {
        Command& c = Append(CommandKind::Geometry);
        c.texture = texture;
        c.version = VersionOf(texture);
        c.blend = group;
        c.firstVertex = int(f.current.vertices.size());
        f.open = true;
        last = &c;
    }
    const DrawState& st = State();
    const SDL_Color colour{Uint8(st.red), Uint8(st.green), Uint8(st.blue),
                           Uint8(blend == kBlendSolid || blend == kBlendCopy ? 255 : int(st.alpha * 255.0f + 0.5f))};
    for (int k = 0; k < 4; ++k) f.current.vertices.push_back(SDL_Vertex{SdlPoint(quad.corner[k]), colour, SdlPoint(quad.uv[k])});
    ++last->quads;
}

void QueueClear() {
    Frames& f = FrameLists();
    // Whatever was drawn and not yet handed over lies under the clear: it
    // never shows, so it is never drawn. The frame starts here.
    StartOver(f.current);
    f.executed = 0;
    Append(CommandKind::Clear);
}

void QueueFill(const FillWork& work) {
    Command& c = Append(CommandKind::Fill);
    c.texture = work.image->texture;
    c.version = VersionOf(c.texture);
    c.fill = work;
}

void SubmitFrameSoFar() {
    FrameLists().open = false;
    // A frame that may still turn out the same as the one shown waits; one
    // that already differs is drawn now.
    const Frames& f = FrameLists();
    if (!Screen().plainRenderer && !f.current.commands.empty() &&
        f.current.commands.front().kind == CommandKind::Clear && SameSoFar()) {
        return;
    }
    ExecuteHeld();
}

bool FinishFrameDraws() {
    Frames& f = FrameLists();
    f.open = false;
    const bool same = !Screen().plainRenderer && !f.mustShow && !f.touchedSinceShown &&
                      f.unshownFrames < kMostUnshownFrames && !f.current.commands.empty() &&
                      f.current.commands.front().kind == CommandKind::Clear && SameAsShown();
    if (same) {
        ++f.unshownFrames;
        ++ShortcutCounts().framesNotDrawnAgain;
        StartOver(f.current);
        f.executed = 0;
        return false;
    }
    ExecuteHeld();
    std::swap(f.shown, f.current);
    f.shownValid = !f.shown.commands.empty() && f.shown.commands.front().kind == CommandKind::Clear;
    StartOver(f.current);
    f.executed = 0;
    f.touchedSinceShown = false;
    f.unshownFrames = 0;
    f.mustShow = false;
    return true;
}

void ShowAgainNextFrame() { FrameLists().mustShow = true; }

seams::RendererCounts& ShortcutCounts() {
    static seams::RendererCounts counts;
    return counts;
}

}  // namespace platform::gfx
