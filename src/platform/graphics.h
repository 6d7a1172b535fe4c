#pragma once
// The 2-D drawing layer: display modes, the window, back-ends, a virtual
// resolution, images and strips, retained drawing state, shapes, TrueType
// text, pixel-accurate collision, pixmaps and the pointer.
//
// Positions are virtual units unless pixels are named. Images are drawn
// centred on (x, y) once the automatic mid-handle is on, and rotate and
// scale about that centre. Rectangles rotate about their top-left corner.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/types.h"

namespace platform {

// ---- Start and stop ------------------------------------------------------
// Initialises SDL video, audio, joysticks and fonts. Honours SDL_VIDEODRIVER
// and SDL_AUDIODRIVER. Returns false when no video driver can start, and when
// the only one that started shows nothing (offscreen, dummy) and was not
// named in SDL_VIDEODRIVER: that is a machine without a desktop session.
bool InitPlatform();
// The same with SDL's offscreen video and silent dummy audio: displays draw
// into memory and no window opens (drawing a recorded game into a GIF).
bool InitPlatformWithoutWindow();
void ShutdownPlatform();
// The last error from the video system, for the player-facing message.
std::string LastDisplayError();

// ---- Display ---------------------------------------------------------------
struct DisplayMode {
    int width = 0;
    int height = 0;
    int depth = 0;    // bits per pixel
    int refresh = 0;  // Hz, 0 when unknown
};
int CountDisplayModes();
DisplayMode GetDisplayMode(int index);  // 0-based, in the layer's order
bool FullscreenModeExists(int width, int height, int depth);

// Back-ends by the program's numbers: 0 "OpenGL", 1 "DirectX 9", 2 "DirectX 7".
// They map to SDL render drivers "opengl", "opengles2" and "software"; where
// one is missing the next present one in that order (wrapping) is used.
void SelectBackend(int gfxEngine);
std::string ActiveRendererName();  // SDL's name of the renderer actually open

// depth 0 opens a window; 16, 24 or 32 opens full screen. Returns success.
bool OpenDisplay(int width, int height, int depth, int refresh);
void CloseDisplay();
bool DisplayIsOpen();
int DisplayPixelWidth();
int DisplayPixelHeight();
void SetCaption(const std::string& caption);
// All drawing and the pointer are scaled from this size to the display.
void SetVirtualResolution(int width, int height);
int VirtualWidth();
int VirtualHeight();

// ---- Frame -----------------------------------------------------------------
void ClearBackBuffer();                  // to black
void Present(bool waitForRefresh);       // waiting: a 60 Hz timer in a window
// Hands every draw queued so far to the renderer and lets it start on them
// without waiting for it. The frame routine calls this before its pacing
// sleep: drawing is deferred until asked for, and a renderer that draws on
// the processor (software, or OpenGL without a graphics card) would otherwise
// do a whole frame's work after the sleep instead of during it.
void SubmitDraws();

// ---- Retained drawing state ------------------------------------------------
enum BlendCode { kBlendSolid = 2, kBlendAlpha = 3, kBlendLight = 4, kBlendShade = 5 };
void SetColour(int red, int green, int blue);  // 0..255
void GetColour(int& red, int& green, int& blue);
void SetAlpha(float alpha);                    // clamped to 0..1
float GetAlpha();
void SetBlend(int blendCode);                  // BlendCode values; others ignored
int GetBlend();
void SetRotation(float degrees);               // positive turns clockwise on screen
float GetRotation();
void SetScale(float sx, float sy);
void GetScale(float& sx, float& sy);
void SetFont(Handle font);
Handle GetFont();
// Once on, every image draws centred on its position (it stays on).
void SetAutoMidHandle(bool on);
bool AutoMidHandleOn();

// ---- Images ----------------------------------------------------------------
enum ImageFlags { kImageMasked = 1, kImageFiltered = 2, kImageDynamic = 8 };
Handle LoadImage(const std::string& path, int flags);
// While on and no display is open, images load for their shapes alone: the
// collision test works on them and every draw of them is skipped. A game's
// rules can then step with nothing drawn (checking a recording headless).
void LoadShapesWithoutDisplay(bool on);
// A strip of equal cells read left to right, top to bottom, starting at firstCell.
Handle LoadImageStrip(const std::string& path, int cellWidth, int cellHeight,
                      int firstCell, int cellCount, int flags);
Handle CreateImage(int width, int height, int frames, int flags);
// Copies the back buffer, from its top-left pixel, into frame 0 of the image.
void GrabBackBuffer(Handle image);
int ImageWidth(Handle image);   // pixels of one frame
int ImageHeight(Handle image);
int ImageFrames(Handle image);
void DrawImage(Handle image, float x, float y, int frame);
void FreeImage(Handle image);

// Where and how an image would be drawn: centred on (x, y), rotated and scaled.
struct Placement {
    float x = 0;
    float y = 0;
    int frame = 0;
    float rotation = 0;  // degrees, clockwise
    float scaleX = 1;
    float scaleY = 1;
};
// True when a non-transparent pixel of one overlaps a non-transparent pixel of the other.
bool ImagesCollide(Handle a, const Placement& pa, Handle b, const Placement& pb);

// ---- Shapes and text -------------------------------------------------------
void DrawRect(float x, float y, float width, float height);  // filled
void DrawLine(float x1, float y1, float x2, float y2);
Handle LoadFont(const std::string& path, int pixelSize, int style);
void DrawText(float x, float y, const std::string& text);  // top-left at (x, y)
int TextWidth(const std::string& text);                    // unscaled, current font
int TextHeight(const std::string& text);
void FreeFont(Handle font);

// ---- Pixmaps (32-bit ARGB, alpha in the top byte) -------------------------
Handle GrabPixmap(int x, int y, int width, int height);  // back buffer pixels
int PixmapWidth(Handle pixmap);
int PixmapHeight(Handle pixmap);
uint32_t ReadPixel(Handle pixmap, int x, int y);
void WritePixel(Handle pixmap, int x, int y, uint32_t argb);
bool SavePixmapPng(Handle pixmap, const std::string& path, int compressionLevel);
void FreePixmap(Handle pixmap);

// ---- Keeping presented frames ---------------------------------------------
// Asks the next Present to keep a copy of the frame it shows, shrunk in its
// own shape to at most maxWidth pixels wide and maxPixels pixels in all (each
// pixel the average of the area it covers). Costs one read-back of a drawn
// frame; a frame the window already shows, kept before, costs nothing.
void KeepNextPresent(int maxWidth, int maxPixels);
// The same for a copy that may come some presents later: where the renderer
// can, the frame is read without waiting for the GPU to finish drawing it
// (a browser's WebGL 2), so keeping frames costs the frame rate nothing.
// While it is on its way KeptPresentOnItsWay is true and TakeKeptPresent
// gives it once it has come; elsewhere it is KeepNextPresent.
void KeepNextPresentLate(int maxWidth, int maxPixels);
bool KeptPresentOnItsWay();
// Nobody will look at the coming frame (a GIF keeps only some frames of a
// recording): its draws are dropped, and the next present shows a cleared
// frame and ends the dropping.
void DropDrawsUntilPresent();
// Copies the kept frame (0xFFRRGGBB, row after row) into argb; false when
// the last Present asked kept none (no display, or taken already).
bool TakeKeptPresent(std::vector<uint32_t>& argb, int& width, int& height);

// ---- Pointer (virtual units) ----------------------------------------------
float PointerX();
float PointerY();
void MovePointer(float x, float y);
void ShowPointer();
void HidePointer();

}  // namespace platform
