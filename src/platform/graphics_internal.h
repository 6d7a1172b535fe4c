#pragma once
// Shared state of the drawing layer's own files (graphics_*.cpp), in the core
// and in a back-end. Nothing outside src/platform/ includes this, and it names
// no back-end's types: textures and fonts are the back-end's own, held here
// through pointers to types only the back-end completes.
//
// Everything is drawn in virtual units and turned into display pixels while
// the vertices are built, so the back buffer always holds display pixels:
// grabs read what the player sees, and no back-end scaling is involved.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/seams.h"

namespace platform::gfx {

// A picture the back-end can draw from (a GPU texture, say). Only the
// back-end looks inside; the core keeps and hands back the pointer.
struct Texture;
// A point in display pixels, or a texture coordinate.
struct Point {
    float x = 0, y = 0;
};
// Set by DropDrawsUntilPresent: the frame's draws are not queued.
inline bool dropDraws = false;

// One loaded image: its frames laid out in a grid on one texture (so every
// frame of a sheet batches together), plus each frame's opacity on the CPU.
// The part of a frame worth drawing, in the frame's pixels: the smallest
// rectangle around every pixel that is not transparent. Drawing it instead of
// the whole frame leaves out transparent margins, which cost a renderer as
// much to fill as the picture. (Tighter shapes with more triangles cost
// OpenGL without a graphics card more in triangle set-up than they save.)
struct Outline {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool empty = true;  // nothing to draw at all
};

struct Image {
    int width = 0;   // pixels of one frame
    int height = 0;
    int frames = 0;
    int flags = 0;
    int columns = 1;  // frames per row on the texture
    int textureWidth = 0;
    int textureHeight = 0;
    Texture* texture = nullptr;
    // One byte per pixel per frame, 1 where the pixel is not transparent.
    std::vector<std::vector<uint8_t>> masks;
    // Per frame; empty for dynamic images, whose pictures change after loading.
    std::vector<Outline> outlines;
    // Per frame: every pixel of the frame is fully opaque, so drawing it in
    // white at full alpha over anything gives its own pixels (a plain copy).
    std::vector<bool> opaque;
    // The texture's pixels as ARGB, for our own filler; empty for dynamic images.
    std::vector<uint32_t> pixels;
    // Every pixel is white and only alpha varies (a text's picture).
    bool whiteTexels = false;
};

// Where a glyph sits on its font's atlas and how it advances the pen.
struct Glyph {
    bool present = false;
    int atlasX = 0, atlasY = 0;
    int width = 0, height = 0;
    int offsetX = 0;  // left edge of the bitmap relative to the pen
    int advance = 0;
};

struct FontFace;
struct Font {
    FontFace* face = nullptr;  // the rasteriser's font (text_rasteriser.h)
    Texture* atlas = nullptr;
    int atlasWidth = 0, atlasHeight = 0;
    int height = 0;
    bool smoothed = false;  // linear filtering, soft glyph edges
    std::vector<uint8_t> atlasAlpha;  // the atlas's alpha, for laying out whole texts
    std::array<Glyph, 256> glyphs;
};

struct DrawState {
    int red = 255, green = 255, blue = 255;
    float alpha = 1;
    int blend = kBlendAlpha;
    float rotation = 0;
    float scaleX = 1, scaleY = 1;
    Handle font = 0;
    bool autoMidHandle = false;
};

struct Display {
    int pixelWidth = 0, pixelHeight = 0;      // the back buffer
    int requestedVirtualWidth = 0, requestedVirtualHeight = 0;  // 0: display size
    float pixelsPerUnitX = 1, pixelsPerUnitY = 1;
    // A software renderer (SDL's) may fill a pixel by testing its top-left corner
    // where OpenGL tests its centre; moving every vertex half a pixel up and
    // left makes both cover the same pixels (the ones the collision test
    // samples).
    float pixelShift = 0;
    // A small white texture that rectangles and lines are drawn with, spread
    // over the whole quad: SDL's software renderer ignores the blend mode of
    // untextured geometry (and of geometry that samples one texel).
    Texture* white = nullptr;
    std::string caption;
    // A software renderer whose pixels we can write, not a plain one: turned
    // and scaled images are filled by our own code (graphics_raster.cpp).
    bool fillsTurnedImages = false;
    // Every frame is drawn and shown, even one the window already shows, and
    // the back-end fills turned and scaled images too (HERON_PLAIN_RENDERER=1, or the seam).
    bool plainRenderer = false;
    // Images load without a renderer, as shapes only (LoadShapesWithoutDisplay).
    bool shapesOnly = false;
};

DrawState& State();
Display& Screen();
// The earlier, slower ways the seams can switch back to (see seams.h).
struct EarlierWays {
    bool turnedTextByGlyphs = false;
};
EarlierWays& Earlier();
int VirtualW();
int VirtualH();

// ---- Handles (never reused, so a stale handle finds nothing) ----------
Image* FindImage(Handle image);
Font* FindFont(Handle font);
void FreeAllImages();  // the display closes: textures go with it
void FreeAllFonts();

// ---- Whole-text pictures (graphics_text_pictures.cpp) ---------------------
// A text laid out once in white, cut to its ink: one frame whose top-left
// pixel lies `left` to the right of the pen's start (negative when a glyph
// reaches left of the pen) and `top` below the line's top.
struct TextPicture {
    Image image;
    float left = 0, top = 0;
};
// The picture of a text in a font, made at its first use and kept while the
// byte budget allows; null when the text shows nothing or cannot be made.
const TextPicture* TextPictureOf(Handle fontHandle, const Font& font, const std::string& text);
// Frees the pictures of one font, or of every font for 0.
void ForgetTextPictures(Handle font);
size_t TextPictureBytes();  // what the kept pictures hold, both copies

// ---- The frame's draw list -----------------------------------------------
// A quad in display pixels: corners in order around the quad.
struct Quad {
    Point corner[4];
    Point uv[4];
};
// Queues one quad; consecutive quads with the same texture and blend are
// submitted to the back-end as one call. Besides the BlendCode values
// the blend may be kBlendCopy: an opaque picture drawn as it is, which gives
// the pixels an alpha blend would, without reading the back buffer.
constexpr int kBlendCopy = 0;
void QueueQuad(Texture* texture, int blend, const Quad& quad);
void QueueClear();  // the whole back buffer to black
// The outline of one frame of a mask w x h; grow widens it by that many
// pixels on every side (filtered images blend into their neighbours).
Outline OutlineOf(const std::vector<uint8_t>& mask, int w, int h, int grow);
// Hands everything queued to the back-end: before anything reads the back buffer.
void FlushBatch();
void DiscardBatch();     // the renderer is going away
// Before a texture's pixels change or it is destroyed: what was queued with
// it is drawn first, and frames drawn with its old pixels match no new one.
void ForgetTexture(Texture* texture);
// After a texture got its pixels (made or updated).
void TextureChanged(Texture* texture);
// Before the pacing sleep: hands the frame so far to the back-end, unless it may yet
// turn out to be the frame already shown.
void SubmitFrameSoFar();
// At the present: false when the frame is exactly the one the window shows,
// which then is neither drawn nor shown again; true once it is drawn.
bool FinishFrameDraws();
// The window lost its picture (exposed, resized): the next frame is shown.
void ShowAgainNextFrame();
// What the speed-ups did, counted where they happen.
seams::RendererCounts& ShortcutCounts();

// The state's transform: local coordinates (already in virtual units,
// relative to the anchor) to display pixels, for an anchor at (x, y).
struct Transform {
    float a, b, c, d;  // rotation and scale, in virtual units
    float x, y;        // anchor, virtual units
    float px, py;      // virtual to pixel factors
    float shift;       // pixels added to both coordinates (see Display)
    Point Apply(float u, float v) const {
        return Point{(x + a * u + b * v) * px + shift, (y + c * u + d * v) * py + shift};
    }
};
Transform CurrentTransform(float x, float y);
// Queues a text's picture drawn with the state's colour, alpha and blend,
// its pen starting at the transform's anchor.
struct TextPicture;
void DrawTurnedPicture(const TextPicture& picture, const Transform& t);

// Part of a frame placed on the screen: the frame's pixel (left, top) lands
// at corner (display pixels, without the software renderer's shift), and one
// pixel of the frame spans across to the right and down below.
struct ImageSpan {
    Point corner, across, down;
    float left, top, width, height;  // in the frame's pixels
};
// The colour, alpha (0..255) and blend a turned image is filled with.
struct FillColour {
    unsigned red = 255, green = 255, blue = 255, alpha = 255;
    int blend = kBlendAlpha;
};
// True when the back-end lends the window's pixels (FillTarget) and the image
// keeps its pixels: the image, when turned or scaled, is then filled by our
// own code.
bool CanFillTurnedImage(const Image& image);
// One turned or scaled image to fill.
struct FillWork {
    const Image* image = nullptr;
    int frame = 0;
    ImageSpan span{};
    FillColour colour{};
};
void QueueFill(const FillWork& work);
// Fills a run of them now, in order, straight into the window's surface.
void FillTurnedImagesNow(const FillWork* works, size_t count);
// Ends the filler's helper thread, if one runs, and waits for it: the display
// closes. The next long run starts a new one.
void StopFillHelper();

// ---- Keeping presented frames (graphics_capture.cpp) ---------------------
// Present calls these around FinishFrameDraws: before, so that a frame the
// window shows without a kept copy is drawn again when one is wanted; after,
// with whether the frame was drawn, to read it back before it is shown.
void BeforeFrameDraws();
void AfterFrameDraws(bool drawn);
void ForgetKeptPresent();  // the display closes

// ---- What the back-end provides to the drawing core ------------------------
// Makes a texture from ARGB pixels; filtered picks linear scaling. Null
// without an open display.
Texture* MakeTexture(int width, int height, const uint32_t* argb, bool filtered);
// Replaces a rectangle of a texture's pixels (ARGB, width per row).
void UpdateTexture(Texture* texture, int x, int y, int width, int height, const uint32_t* argb);
void DestroyTexture(Texture* texture);
// The largest texture side the renderer takes; 0 when it sets no limit.
int MaxTextureSide();
// Reads display pixels as ARGB; false when nothing can be read.
bool ReadDisplayPixels(int x, int y, int width, int height, uint32_t* argb);
// A read of the whole display that does not wait for the GPU: started at a
// present, its pixels (ARGB, top row first) taken some presents later.
// StartDisplayRead is false where the renderer cannot read that way; one
// read is on its way at a time.
bool StartDisplayRead();
enum class DisplayRead { OnItsWay, Done, Lost };
DisplayRead FinishDisplayRead(std::vector<uint32_t>& argb, int& width, int& height);
void DropDisplayRead();
// The window's own pixels, lent to our filler: 32-bit XRGB rows, pitch bytes
// apart, of which only the clip rectangle may be written.
struct FillTarget {
    void* pixels = nullptr;
    int pitch = 0;
    int clipX = 0, clipY = 0, clipWidth = 0, clipHeight = 0;
};
// True when the window's pixels can be lent now (a software renderer drawing
// straight to the window, in XRGB).
bool HasFillTarget();
// Lends them until ReturnFillTarget; false when they cannot be had.
bool BorrowFillTarget(FillTarget& target);
void ReturnFillTarget();

}  // namespace platform::gfx
