#include "support/gif_reader.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace testing_support {

namespace {

int LoopCountOf(const SavedImage& first) {
    for (int i = 0; i + 1 < first.ExtensionBlockCount; ++i) {
        const ExtensionBlock& block = first.ExtensionBlocks[i];
        const ExtensionBlock& next = first.ExtensionBlocks[i + 1];
        if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
            std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0 && next.ByteCount == 3 && next.Bytes[0] == 1) {
            return next.Bytes[1] | next.Bytes[2] << 8;
        }
    }
    return -1;
}

}  // namespace

bool ReadShownGif(const std::string& path, ShownGif& gif, std::string& error) {
    gif = ShownGif{};
    int code = 0;
    GifFileType* file = DGifOpenFileName(path.c_str(), &code);
    if (!file) {
        error = GifErrorString(code);
        return false;
    }
    if (DGifSlurp(file) != GIF_OK) {
        error = GifErrorString(file->Error);
        DGifCloseFile(file, nullptr);
        return false;
    }
    gif.width = file->SWidth;
    gif.height = file->SHeight;
    if (file->ImageCount > 0) gif.loopCount = LoopCountOf(file->SavedImages[0]);
    std::vector<uint32_t> canvas(size_t(gif.width) * size_t(gif.height), 0xFF000000u);
    for (int i = 0; i < file->ImageCount; ++i) {
        const SavedImage& image = file->SavedImages[i];
        GraphicsControlBlock control{};
        control.TransparentColor = NO_TRANSPARENT_COLOR;
        DGifSavedExtensionToGCB(file, i, &control);
        const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : file->SColorMap;
        const GifImageDesc& d = image.ImageDesc;
        for (int y = 0; map && y < d.Height; ++y) {
            for (int x = 0; x < d.Width; ++x) {
                const int index = image.RasterBits[size_t(y) * size_t(d.Width) + size_t(x)];
                const int cx = d.Left + x, cy = d.Top + y;
                if (index == control.TransparentColor || index >= map->ColorCount || cx >= gif.width ||
                    cy >= gif.height) {
                    continue;
                }
                const GifColorType& c = map->Colors[index];
                canvas[size_t(cy) * size_t(gif.width) + size_t(cx)] =
                    0xFF000000u | uint32_t(c.Red) << 16 | uint32_t(c.Green) << 8 | c.Blue;
            }
        }
        gif.delays.push_back(control.DelayTime);
        gif.storedPixels.push_back((long long)d.Width * d.Height);
        gif.shown.push_back(canvas);
    }
    DGifCloseFile(file, nullptr);
    return true;
}

int ChannelDistance(uint32_t a, uint32_t b) {
    int most = 0;
    for (int shift : {0, 8, 16}) most = std::max(most, std::abs(int(a >> shift & 255) - int(b >> shift & 255)));
    return most;
}

}  // namespace testing_support
