// Unscrambling whatever a score file or a request holds, and scrambling any
// text: a scrambled text always comes back, anything else reads "XXX" or a
// text that verifies, and nothing reads outside its input.
#include "scores/scramble.h"
#include "support/fuzz_support.h"

namespace {

bool IsUpperHex(const std::string& text) {
    return text.find_first_not_of("0123456789ABCDEF") == std::string::npos;
}

void RoundTrip(const std::string& text, const std::string& key) {
    const std::string scrambled = Scramble(text, key);
    if (text.empty()) return;
    if (scrambled.size() != 2 * (text.size() + 12)) fuzzing::Finding("scrambled text of the wrong length");
    if (!IsUpperHex(scrambled)) fuzzing::Finding("scrambled text that is not uppercase hexadecimal");
    if (Unscramble(scrambled, key) != text) fuzzing::Finding("a scrambled text did not come back");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::Decisions take(data, size);
    const int keyChoice = take.Between(0, 2);
    const std::string text = take.Rest();
    // The stored key, the built key, or a key made of the input's first bytes.
    const std::string key = keyChoice == 0 ? std::string(storedKey)
                          : keyChoice == 1 ? std::string()
                                           : text.substr(0, 1 + text.size() % 7);

    Unscramble(text, key);
    // Scrambled texts that went through a hand editor: the input's bytes as digits.
    static const char kHex[] = "0123456789ABCDEF";
    std::string digits;
    for (unsigned char c : text) {
        digits += kHex[c >> 4];
        digits += kHex[c & 15];
    }
    const std::string plain = Unscramble(digits, key);
    if (plain.empty()) fuzzing::Finding("Unscramble returned an empty text");
    if (plain != "XXX") RoundTrip(plain, key);

    RoundTrip(text, key);
    return 0;
}
