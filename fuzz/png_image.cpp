// An image file as it may lie in the data folder: loaded whole and as a strip
// of cells through the drawing layer, then drawn turned and scaled, and tested
// for collision, as the game does with its sprites.
#include "platform/graphics.h"
#include "support/fuzz_support.h"

namespace {

// A zero handle draws nothing; rotation and scale are put back at the end so the next image starts
// upright at full size.
void DrawAndCollide(platform::Handle image, fuzzing::Decisions& take) {
    if (image == 0) return;
    const int frames = platform::ImageFrames(image);
    platform::SetRotation(static_cast<float>(take.Between(0, 359)));
    platform::SetScale(take.Between(1, 40) / 10.0f, take.Between(1, 40) / 10.0f);
    platform::SetAlpha(take.Between(0, 10) / 10.0f);
    platform::SetBlend(take.Between(2, 5));
    // At most four frames are drawn, each at a position that may lie off screen.
    for (int frame = 0; frame < frames && frame < 4; ++frame) {
        platform::DrawImage(image, static_cast<float>(take.Between(-100, 1400)),
                            static_cast<float>(take.Between(-100, 1000)), frame);
    }
    platform::Placement a, b;
    a.frame = frames - 1;
    a.rotation = static_cast<float>(take.Between(0, 359));
    b.x = static_cast<float>(take.Between(-8, 8));
    b.y = static_cast<float>(take.Between(-8, 8));
    b.scaleX = take.Between(1, 30) / 10.0f;
    // The image is tested against itself, its first placement on the last frame and turned, the
    // second shifted up to 8 pixels and stretched by 0.1 to 3.
    platform::ImagesCollide(image, a, image, b);
    platform::SetRotation(0);
    platform::SetScale(1, 1);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::OpenDisplayBeforeInputs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::StartWithDisplay();
    fuzzing::Decisions take(data, size);
    // All settings are taken before Rest, so the remaining bytes are the file itself and the same
    // input always replays the same way.
    const int flags = take.Between(0, 15);
    const int cellWidth = take.Between(1, 64), cellHeight = take.Between(1, 64);
    const int firstCell = take.Between(0, 3), cellCount = take.Between(1, 16);
    const auto path = fuzzing::GameFolder() / "fuzz.png";
    fuzzing::WriteBytes(path, take.Rest());

    const platform::Handle whole = platform::LoadImage(path.string(), flags);
    DrawAndCollide(whole, take);
    // The same bytes are loaded again as cells, to reach the strip cutting with sizes that may not
    // divide the image.
    const platform::Handle strip =
        platform::LoadImageStrip(path.string(), cellWidth, cellHeight, firstCell, cellCount, flags);
    DrawAndCollide(strip, take);
    // Whole and strip are tested together at default placements only when both loaded.
    if (whole != 0 && strip != 0) platform::ImagesCollide(whole, {}, strip, {});
    platform::Present(false);
    platform::FreeImage(whole);
    platform::FreeImage(strip);
    return 0;
}
