#include "scores/scramble.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "shell/text_fields.h"

std::string builtKey;

namespace {

// The game's full title and week number, which the built key is made from.
std::string keyTitle;
int keyWeekNumber = 0;

// Our own 21 characters mixed into the built key. Changing them makes every
// existing score file unreadable, so they stay as they are.
constexpr const char* kSeedPhrase = "a wren sings at dawn!";

constexpr int kChecksumModulus = 4096;
constexpr size_t kDigitsOfChecksum = 6;
// Two layers of six checksum digits around at least one character.
constexpr size_t kShortestLayeredText = 2 * kDigitsOfChecksum + 1;
const std::string kFailed = "XXX";

unsigned Code(char c) { return static_cast<unsigned char>(c); }

// Position i (from 1) of a text uses key position (i mod L) + 1.
unsigned KeyCode(const std::string& key, size_t i) { return Code(key[i % key.size()]); }

void XorWithKey(std::string& text, const std::string& key) {
    for (size_t i = 1; i <= text.size(); ++i) {
        text[i - 1] = static_cast<char>(Code(text[i - 1]) ^ KeyCode(key, i));
    }
}

size_t RotationOf(int64_t checksum, size_t length) {
    const int64_t n = static_cast<int64_t>(length);
    return static_cast<size_t>(((checksum % n) + n) % n);
}

// Undoes ScrambleLayerText; false when the checksum does not match the text.
bool UnsealAndRotateBack(const std::string& sealed, std::string& plain) {
    const size_t length = sealed.size() - kDigitsOfChecksum;
    const int64_t c = TextToInt(sealed.substr(length));
    plain = sealed.substr(0, length);
    const size_t r = RotationOf(c, plain.size());
    std::rotate(plain.begin(), plain.end() - static_cast<std::ptrdiff_t>(r), plain.end());
    return ScrambleChecksum(plain) == c;
}

// Start-up normally builds the key; anyone needing it earlier gets the same one.
const std::string& KeyOrBuilt(const std::string& key) {
    if (!key.empty()) return key;
    if (builtKey.empty()) BuildScrambleKey();
    return builtKey;
}

}  // namespace

std::string ScrambleLayerText(const std::string& s) {
    const int c = ScrambleChecksum(s);
    std::string t = s;
    if (!t.empty()) std::rotate(t.begin(), t.begin() + RotationOf(c, t.size()), t.end());
    char digits[8];
    std::snprintf(digits, sizeof digits, "%06d", c);
    return t + digits;
}

int ScrambleChecksum(const std::string& text) {
    uint32_t c = 0;
    for (size_t i = 1; i <= text.size(); ++i) {
        c = (c + Code(text[i - 1]) * static_cast<uint32_t>(i % kChecksumModulus) * 3u) % kChecksumModulus;
    }
    return static_cast<int>(c);
}

void SetScrambleKeySource(const std::string& title, int weekNumber) {
    keyTitle = title;
    keyWeekNumber = weekNumber;
}

void BuildScrambleKey() {
    const std::string& title = keyTitle;
    const std::string phrase = kSeedPhrase;
    const int w = keyWeekNumber;
    builtKey.clear();
    const int steps = static_cast<int>(title.size() + phrase.size());
    for (int i = 1; i <= steps; ++i) {
        // No title given yet: its characters count as 0 rather than reading past an empty text.
        int a = title.empty() ? 0 : static_cast<int>(Code(title[static_cast<size_t>(i) % title.size()]));
        a = ((a + w + 7 * i) % 76) + 32;
        a = ((a + w + 5 * i) % 75) + 31;
        builtKey += static_cast<char>(a);
        int b = static_cast<int>(Code(phrase[static_cast<size_t>(i) % phrase.size()]));
        b = ((b + w + 3 * i) % 74) + 34;
        b = ((b + w + 11 * i) % 71) + 36;
        builtKey += static_cast<char>(b);
    }
}

std::string Scramble(const std::string& text, const std::string& key) {
    // Nothing to carry: an empty text stays empty rather than sealing nothing.
    if (text.empty()) return "";
    const std::string& k = KeyOrBuilt(key);
    std::string u = ScrambleLayerText(text);
    XorWithKey(u, k);
    const std::string v = ScrambleLayerText(u);
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(v.size() * 2);
    for (size_t i = 1; i <= v.size(); ++i) {
        const unsigned byte = (Code(v[i - 1]) ^ KeyCode(k, i)) & 0xFFu;
        out += kHex[byte >> 4];
        out += kHex[byte & 0xFu];
    }
    return out;
}

std::string Unscramble(const std::string& scrambled, const std::string& key) {
    const std::string& k = KeyOrBuilt(key);
    const size_t n = scrambled.size() / 2;  // a last odd digit is ignored
    // Too short to hold both checksums and one character: it cannot verify.
    if (n < kShortestLayeredText) return kFailed;
    std::string v(n, '\0');
    for (size_t i = 1; i <= n; ++i) {
        const unsigned byte = static_cast<unsigned>(HexToInt(std::string_view(scrambled).substr(2 * i - 2, 2)));
        v[i - 1] = static_cast<char>(byte ^ KeyCode(k, i));
    }
    std::string u;
    if (!UnsealAndRotateBack(v, u)) return kFailed;
    XorWithKey(u, k);
    std::string s;
    if (!UnsealAndRotateBack(u, s)) return kFailed;
    return s;
}

void ResetScrambleKey() { builtKey.clear(); }
