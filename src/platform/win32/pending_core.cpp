// Sound decoding and glyph rasterising are moving into the portable core;
// until they arrive this back-end answers as the stub does: no sounds, no text.
#include <string>

#include "platform/audio.h"
#include "platform/text_rasteriser.h"

namespace platform {

Handle AudioLoadWav(const std::string&, int) { return 0; }

namespace gfx {
bool RasteriserReady() { return false; }
FontFace* OpenFontFace(const std::string&, int) { return nullptr; }
bool ResizeFontFace(FontFace*, int) { return false; }
int FontFaceLineHeight(FontFace*) { return 0; }
bool RasteriseGlyph(FontFace*, int, GlyphPicture&) { return false; }
void CloseFontFace(FontFace*) {}
}  // namespace gfx

}  // namespace platform
