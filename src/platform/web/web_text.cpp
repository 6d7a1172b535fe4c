// Text rasterising on the page: none of its own yet. The core's glyph
// rasteriser (on every back-end) takes this place when it comes; until then
// the page draws no text, as the stub does.
#include "platform/graphics_internal.h"
#include "platform/text_rasteriser.h"

namespace platform::gfx {

bool RasteriserReady() { return false; }
FontFace* OpenFontFace(const std::string&, int) { return nullptr; }
bool ResizeFontFace(FontFace*, int) { return false; }
int FontFaceLineHeight(FontFace*) { return 0; }
bool RasteriseGlyph(FontFace*, int, GlyphPicture&) { return false; }
void CloseFontFace(FontFace*) {}

}  // namespace platform::gfx
