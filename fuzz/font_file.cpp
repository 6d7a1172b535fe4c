// A font file as it may lie in the data folder: opened at a size (every
// Latin-1 glyph rasterised into the atlas), measured and drawn.
#include "platform/graphics.h"
#include "support/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::OpenDisplayBeforeInputs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::StartWithDisplay();
    // The whole input is the file, so a real font seeds the corpus as it is.
    const int pixelSize = 8 + int(size % 57);
    const auto path = fuzzing::GameFolder() / "fuzz.ttf";
    fuzzing::WriteBytes(path, std::string(reinterpret_cast<const char*>(data), size));

    const platform::Handle font = platform::LoadFont(path.string(), pixelSize, 4);
    if (font == 0) return 0;
    platform::SetFont(font);
    const std::string text = "Heron \xE9t\xE9 0123 gMjy!";
    platform::DrawText(4, 4, text);
    platform::SetRotation(30);
    platform::DrawText(float(platform::TextWidth(text)), float(platform::TextHeight(text)), text);
    platform::SetRotation(0);
    platform::Present(false);
    platform::FreeFont(font);
    return 0;
}
