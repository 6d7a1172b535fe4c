// Whole-text pictures for turned text. A turned text drawn glyph by glyph
// costs a turned quad per character (twenty for a title), and a renderer
// without a graphics card pays for setting up every one of them; drawn as one
// picture it is one quad. The picture is the text's glyphs laid out once, in
// white, from the font's atlas, so any colour and alpha tint it; it is kept
// for the next frame, keyed by font and text.
//
// The pictures together stay under a byte budget: when a new one would pass
// it, the ones used longest ago go. They go with their font, and all of them
// when the display closes (their textures belong to its renderer).
#include <algorithm>
#include <list>
#include <unordered_map>

#include "platform/graphics_internal.h"

namespace platform::gfx {

namespace {

// Both copies of a picture count: the texture and the pixels kept for the
// software filler. The pause menu's title at its largest is some 50 KB.
constexpr size_t kBudgetBytes = size_t(8) << 20;
// A text wider than this is drawn glyph by glyph: its picture would not fit
// every renderer's textures, and so long a text is seldom turned.
constexpr int kWidestPicture = 2048;

struct Entry {
    Handle font = 0;
    std::string text;
    std::unique_ptr<TextPicture> picture;
    size_t bytes = 0;
};

struct Cache {
    std::list<Entry> entries;  // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> byKey;
    size_t bytes = 0;
};

Cache& Pictures() {
    static Cache cache;
    return cache;
}

std::string KeyOf(Handle font, const std::string& text) {
    std::string key = std::to_string(font);
    key += '\n';
    key += text;
    return key;
}

void Drop(std::list<Entry>::iterator entry) {
    Cache& cache = Pictures();
    if (Texture* texture = entry->picture->image.texture) {
        ForgetTexture(texture);  // queued draws with it go to the back-end first
        DestroyTexture(texture);
    }
    cache.bytes -= entry->bytes;
    cache.byKey.erase(KeyOf(entry->font, entry->text));
    cache.entries.erase(entry);
}

// Lays the glyphs out as the glyph-by-glyph path places them and makes the
// picture; null when the text shows nothing or is too wide.
std::unique_ptr<TextPicture> Render(const Font& font, const std::string& text) {
    int left = 0, right = 0, height = 0, pen = 0;
    bool any = false;
    for (unsigned char c : text) {
        const Glyph& g = font.glyphs[c];
        if (!g.present) continue;
        if (g.width > 0 && g.height > 0) {
            const int glyphLeft = pen + g.offsetX;
            left = any ? std::min(left, glyphLeft) : glyphLeft;
            right = any ? std::max(right, glyphLeft + g.width) : glyphLeft + g.width;
            height = std::max(height, g.height);
            any = true;
        }
        pen += g.advance;
    }
    const int width = right - left;
    if (!any || width <= 0 || width > kWidestPicture || font.atlasAlpha.empty()) return nullptr;

    // The glyphs in white, as alpha.
    std::vector<uint8_t> alpha(size_t(width) * size_t(height), 0);
    pen = 0;
    for (unsigned char c : text) {
        const Glyph& g = font.glyphs[c];
        if (!g.present) continue;
        for (int row = 0; row < g.height; ++row) {
            const uint8_t* from = font.atlasAlpha.data() + size_t(g.atlasY + row) * size_t(font.atlasWidth) + size_t(g.atlasX);
            uint8_t* to = alpha.data() + size_t(row) * size_t(width) + size_t(pen + g.offsetX - left);
            // Glyphs that overlap cover each other as drawn one over the other.
            for (int col = 0; col < g.width; ++col) {
                const unsigned over = from[col], under = to[col];
                to[col] = uint8_t(over + (under * (255 - over) + 127) / 255);
            }
        }
        pen += g.advance;
    }
    // Only the inked part is kept: the rest of a line's height and the blank
    // columns would cost a renderer as much to fill as the letters. A filtered
    // picture keeps a pixel more on every side, where its edges fade out.
    int inkLeft = width, inkRight = -1, inkTop = height, inkBottom = -1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!alpha[size_t(y) * size_t(width) + size_t(x)]) continue;
            inkLeft = std::min(inkLeft, x), inkRight = std::max(inkRight, x);
            inkTop = std::min(inkTop, y), inkBottom = std::max(inkBottom, y);
        }
    }
    if (inkRight < 0) return nullptr;
    const int grow = font.smoothed ? 1 : 0;
    inkLeft = std::max(0, inkLeft - grow), inkRight = std::min(width - 1, inkRight + grow);
    inkTop = std::max(0, inkTop - grow), inkBottom = std::min(height - 1, inkBottom + grow);

    auto picture = std::make_unique<TextPicture>();
    Image& image = picture->image;
    image.width = inkRight - inkLeft + 1;
    image.height = inkBottom - inkTop + 1;
    image.frames = 1;
    image.columns = 1;
    // A transparent pixel all round, as every image has: filtering at the
    // edges blends into nothing.
    image.textureWidth = image.width + 2;
    image.textureHeight = image.height + 2;
    picture->left = float(left + inkLeft);
    picture->top = float(inkTop);
    // White everywhere, transparent ones too: filtering then mixes only
    // alpha at the letters' edges and never darkens them.
    std::vector<uint32_t> argb(size_t(image.textureWidth) * size_t(image.textureHeight), 0x00FFFFFFu);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const uint32_t a = alpha[size_t(y + inkTop) * size_t(width) + size_t(x + inkLeft)];
            argb[size_t(y + 1) * size_t(image.textureWidth) + size_t(x + 1)] = (a << 24) | 0x00FFFFFFu;
        }
    }
    image.texture = MakeTexture(image.textureWidth, image.textureHeight, argb.data(), font.smoothed);
    if (!image.texture) return nullptr;
    image.flags = font.smoothed ? kImageFiltered : 0;
    image.whiteTexels = true;
    if (Screen().fillsTurnedImages) image.pixels = std::move(argb);
    return picture;
}

}  // namespace

const TextPicture* TextPictureOf(Handle fontHandle, const Font& font, const std::string& text) {
    Cache& cache = Pictures();
    const std::string key = KeyOf(fontHandle, text);
    if (const auto found = cache.byKey.find(key); found != cache.byKey.end()) {
        cache.entries.splice(cache.entries.begin(), cache.entries, found->second);
        return found->second->picture.get();
    }
    std::unique_ptr<TextPicture> picture = Render(font, text);
    if (!picture) return nullptr;
    const Image& image = picture->image;
    const size_t bytes = size_t(image.textureWidth) * size_t(image.textureHeight) * 4 + image.pixels.size() * 4;
    while (!cache.entries.empty() && cache.bytes + bytes > kBudgetBytes) Drop(std::prev(cache.entries.end()));
    cache.entries.push_front(Entry{fontHandle, text, std::move(picture), bytes});
    cache.byKey[key] = cache.entries.begin();
    cache.bytes += bytes;
    return cache.entries.front().picture.get();
}

void ForgetTextPictures(Handle font) {
    Cache& cache = Pictures();
    for (auto entry = cache.entries.begin(); entry != cache.entries.end();) {
        const auto next = std::next(entry);
        if (font == 0 || entry->font == font) Drop(entry);
        entry = next;
    }
}

size_t TextPictureBytes() { return Pictures().bytes; }

void DrawTurnedPicture(const TextPicture& picture, const Transform& t) {
    const Image& image = picture.image;
    const DrawState& st = State();
    const float left = picture.left, right = left + float(image.width);
    const float top = picture.top, bottom = top + float(image.height);
    if (CanFillTurnedImage(image)) {
        // The software renderer: filled by our own code, as turned images are.
        const Point corner = t.Apply(left, top);
        const ImageSpan span{{corner.x - t.shift, corner.y - t.shift},
                             {t.a * t.px, t.c * t.py},
                             {t.b * t.px, t.d * t.py},
                             0,
                             0,
                             float(image.width),
                             float(image.height)};
        const FillColour colour{unsigned(st.red), unsigned(st.green), unsigned(st.blue),
                                st.blend == kBlendSolid ? 255u : unsigned(st.alpha * 255.0f + 0.5f), st.blend};
        QueueFill(FillWork{&image, 0, span, colour});
        return;
    }
    const float u0 = 1.0f / float(image.textureWidth), v0 = 1.0f / float(image.textureHeight);
    const float u1 = float(image.width + 1) * u0, v1 = float(image.height + 1) * v0;
    const Quad q{{t.Apply(left, top), t.Apply(right, top), t.Apply(right, bottom), t.Apply(left, bottom)},
                 {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}}};
    QueueQuad(image.texture, st.blend, q);
}

}  // namespace platform::gfx
