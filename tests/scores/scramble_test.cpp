#include "scores/scramble.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A text holding every byte value, cut to the length wanted.
std::string SampleText(size_t length) {
    std::string text;
    for (size_t i = 0; i < length; ++i) text += static_cast<char>((i * 37 + 11) % 256);
    return text;
}

TEST(ScrambleTest, ChecksumAndFirstLayerOfTheWorkedExamples) {
    EXPECT_EQ(ScrambleChecksum("abcd"), 2970);
    EXPECT_EQ(ScrambleLayerText("abcd"), "cdab002970");
    // abc's checksum 1770 is a multiple of 3: no rotation.
    EXPECT_EQ(ScrambleChecksum("abc"), 1770);
    EXPECT_EQ(ScrambleLayerText("abc"), "abc001770");
    EXPECT_EQ(ScrambleChecksum(""), 0);
}

// Positions count modulo 4096, so texts past that length wrap their weights.
TEST(ScrambleTest, ChecksumOfLongTexts) {
    const struct {
        size_t length;
        int checksum;
    } cases[] = {{4095, 2048}, {4096, 2048}, {4097, 2081}, {5000, 700}, {9000, 1900}};
    for (const auto& c : cases) EXPECT_EQ(ScrambleChecksum(SampleText(c.length)), c.checksum) << c.length;
}

// Values worked out apart from this code from the layering rules, so a change in key
// positions, rotation direction or hex form shows up even if it round-trips.
TEST(ScrambleTest, MatchesKnownScrambledForms) {
    EXPECT_EQ(Scramble("abc", storedKey), "30176B165C35565357747D0A62600E");
    EXPECT_EQ(Scramble("Player|secret", storedKey),
              "78752C3E37534B2E74506C617965727C7365630864610E600A");
    EXPECT_EQ(Scramble("5000|Wren|0|1"), "74107E14417E305668135603476C2A100E3D080A04080B7D0A");
    // Longer than the built key, so its positions wrap around.
    EXPECT_EQ(Scramble(SampleText(80)),
              "034A5413E9AB99501036021053596EAAAFDF2526574B543D61255C53E1FF9B7228569ACBCCF6291D5DFAC38187075D1391DFC2F64F"
              "104781D1D3FD0C6818ED83F5BF46582195BDD9FD5A53179FB5F90126561CA9BCD06A6F500A040E");
}

TEST(ScrambleTest, BuiltKeyHasTwoCharactersPerStepInRange) {
    ResetScrambleKey();
    BuildScrambleKey();
    ASSERT_EQ(builtKey.size(), 2u * (std::string("One Heron Wren").size() + 21));
    for (char c : builtKey) {
        EXPECT_GE(static_cast<unsigned char>(c), 31);
        EXPECT_LE(static_cast<unsigned char>(c), 106);
    }
    // An empty key means the built key, even before start-up built it.
    const std::string built = builtKey;
    ResetScrambleKey();
    EXPECT_EQ(Unscramble(Scramble("x|y", built)), "x|y");
}

TEST(ScrambleTest, RoundTripsEveryLengthWithBothKeys) {
    for (const std::string& key : {std::string(storedKey), std::string()}) {
        for (size_t length = 1; length <= 300; ++length) {
            const std::string text = SampleText(length);
            const std::string scrambled = Scramble(text, key);
            ASSERT_EQ(scrambled.size(), 2 * (length + 12));
            ASSERT_EQ(scrambled.find_first_not_of("0123456789ABCDEF"), std::string::npos);
            ASSERT_EQ(Unscramble(scrambled, key), text) << "length " << length;
        }
    }
}

TEST(ScrambleTest, AnythingThatDoesNotVerifyReadsXXX) {
    const std::string text = "1234|Wren|0|1328882709|0|1|0|0";
    const std::string good = Scramble(text);
    std::string lower = good;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    ASSERT_NE(lower, good);

    const std::string cases[] = {
        "", "A", std::string(24, '0'), std::string(25, '7'),
        good.substr(0, good.size() - 1),  // a lost digit
        good.substr(0, good.size() - 2),  // a lost character
        good.substr(2),
        lower,
        std::string(good.size(), 'Z'),
    };
    for (const auto& scrambled : cases) EXPECT_EQ(Unscramble(scrambled), "XXX") << scrambled;
    EXPECT_EQ(Unscramble(good, storedKey), "XXX");
    EXPECT_EQ(Unscramble(good, "R2DM8TQ7"), "XXX");
    // A trailing odd digit is ignored.
    EXPECT_EQ(Unscramble(good + "F"), text);
}

TEST(ScrambleTest, ChangingAnyOneDigitIsCaught) {
    const std::string text = "Heron|secret";
    const std::string good = Scramble(text, storedKey);
    for (size_t i = 0; i < good.size(); ++i) {
        std::string damaged = good;
        damaged[i] = good[i] == '5' ? 'A' : '5';
        EXPECT_EQ(Unscramble(damaged, storedKey), "XXX") << "digit " << i;
    }
}

TEST(ScrambleTest, EmptyTextScramblesToNothing) {
    EXPECT_EQ(Scramble("", storedKey), "");
    EXPECT_EQ(Unscramble(Scramble("", storedKey), storedKey), "XXX");
}

}  // namespace
