#include "scores/scramble.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>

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

// Position i (from 1) of a text uses key position (i mod L) + 1. The text is
// taken in runs that line up with the key, each XORed eight bytes at a time:
// every line of the score file passes here, twice each way.
void XorWithKey(std::string& text, const std::string& key) {
    const size_t keyLength = key.size();
    size_t at = 1 % keyLength;
    for (size_t done = 0; done < text.size(); at = 0) {
        const size_t run = std::min(text.size() - done, keyLength - at);
        char* to = text.data() + done;
        const char* from = key.data() + at;
        size_t i = 0;
        for (; i + 8 <= run; i += 8) {
            uint64_t word, mask;
            std::memcpy(&word, to + i, 8);
            std::memcpy(&mask, from + i, 8);
            word ^= mask;
            std::memcpy(to + i, &word, 8);
        }
        for (; i < run; ++i) to[i] = static_cast<char>(to[i] ^ from[i]);
        done += run;
    }
}

// What HexToInt reads for each character: the digits and capitals A to F, 0 for anything else.
constexpr std::array<uint8_t, 256> kHexDigitValues = [] {
    std::array<uint8_t, 256> values{};
    for (int c = '0'; c <= '9'; ++c) values[static_cast<size_t>(c)] = static_cast<uint8_t>(c - '0');
    for (int c = 'A'; c <= 'F'; ++c) values[static_cast<size_t>(c)] = static_cast<uint8_t>(c - 'A' + 10);
    return values;
}();

// Each byte's two capital hex digits, as Scramble writes them.
constexpr std::array<std::array<char, 2>, 256> kHexPairs = [] {
    constexpr char kHex[] = "0123456789ABCDEF";
    std::array<std::array<char, 2>, 256> pairs{};
    for (size_t b = 0; b < 256; ++b) pairs[b] = {kHex[b >> 4], kHex[b & 0xFu]};
    return pairs;
}();

size_t RotationOf(int64_t checksum, size_t length) {
    const int64_t n = static_cast<int64_t>(length);
    return static_cast<size_t>(((checksum % n) + n) % n);
}

// Undoes ScrambleLayerText; false when the checksum does not match the text.
bool UnsealAndRotateBack(const std::string& sealed, std::string& plain) {
    const size_t length = sealed.size() - kDigitsOfChecksum;
    const int64_t c = TextToInt(sealed.substr(length));
    const size_t r = RotationOf(c, length);
    // Rotated right by r: the last r characters, then the ones before them.
    plain.reserve(length);
    plain.assign(sealed, length - r, r).append(sealed, 0, length - r);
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
    const size_t r = s.empty() ? 0 : RotationOf(c, s.size());
    char digits[8];
    std::snprintf(digits, sizeof digits, "%06d", c);
    // Rotated left by r: the characters from r on, then the first r; built in one piece.
    std::string t;
    t.reserve(s.size() + kDigitsOfChecksum);
    t.append(s, r).append(s, 0, r).append(digits);
    return t;
}

int ScrambleChecksum(const std::string& text) {
    // The modulus 4096 divides 2^32, so reducing once at the end of a wrapping
    // 32-bit sum gives what reducing after every character gives, and the
    // position itself needs no reduction either.
    // Four characters a step: the loop's own test is most of the cost per character.
    uint32_t sum = 0;
    const size_t n = text.size();
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const auto at = static_cast<uint32_t>(i);
        sum += Code(text[i]) * (at + 1) + Code(text[i + 1]) * (at + 2) + Code(text[i + 2]) * (at + 3) +
               Code(text[i + 3]) * (at + 4);
    }
    for (; i < n; ++i) sum += Code(text[i]) * static_cast<uint32_t>(i + 1);
    return static_cast<int>((sum * 3u) % kChecksumModulus);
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
    std::string v = ScrambleLayerText(u);
    XorWithKey(v, k);
    std::string out(2 * v.size(), '0');
    size_t i = 0;
    for (; i + 4 <= v.size(); i += 4) {  // four a step, like the checksum
        for (size_t k = 0; k < 4; ++k) std::memcpy(&out[2 * (i + k)], kHexPairs[Code(v[i + k])].data(), 2);
    }
    for (; i < v.size(); ++i) std::memcpy(&out[2 * i], kHexPairs[Code(v[i])].data(), 2);
    return out;
}

std::string Unscramble(const std::string& scrambled, const std::string& key) {
    const std::string& k = KeyOrBuilt(key);
    const size_t n = scrambled.size() / 2;  // a last odd digit is ignored
    // Too short to hold both checksums and one character: it cannot verify.
    if (n < kShortestLayeredText) return kFailed;
    std::string v(n, '\0');
    auto byteAt = [&](size_t i) {
        return static_cast<char>(kHexDigitValues[Code(scrambled[2 * i])] * 16 + kHexDigitValues[Code(scrambled[2 * i + 1])]);
    };
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        v[i] = byteAt(i), v[i + 1] = byteAt(i + 1), v[i + 2] = byteAt(i + 2), v[i + 3] = byteAt(i + 3);
    }
    for (; i < n; ++i) v[i] = byteAt(i);
    XorWithKey(v, k);
    std::string u;
    if (!UnsealAndRotateBack(v, u)) return kFailed;
    XorWithKey(u, k);
    std::string s;
    if (!UnsealAndRotateBack(u, s)) return kFailed;
    return s;
}

void ResetScrambleKey() { builtKey.clear(); }
