/*
 * Pins down the text helpers the file readers use with tables of cases. It covers cutting a text
 * into numbered fields, a FieldReader that must hand out the same fields one call at a time, and
 * number parsing with signs, '$' and '%' prefixes and wrap-around. It also covers hex-only
 * parsing, trimming, upper-casing and splitting ini lines. Each failed case prints its own input.
 */
#include "shell/text_fields.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

namespace {

// One row: the text, the separator, the 1-based field number asked for, and the field expected
// back.
struct FieldCase {
    std::string text;
    std::string separator;
    int n;
    std::string expected;
};

// Per the table, outer blanks are cut before splitting, so "  x = y  " gives "x " and " y", while
// blanks beside the separator stay. Any field past the last gives "-+-", and a field number of 0
// or below acts as 1.
TEST(TextFieldTest, CutsFieldsAsTheFileReadersExpect) {
    const FieldCase cases[] = {
        {"a=b", "=", 1, "a"},
        {"a=b", "=", 2, "b"},
        {"a=b", "=", 3, "-+-"},
        // No separator at all: the whole text is field 1 and field 2.
        {"abc", "=", 1, "abc"},
        {"abc", "=", 2, "abc"},
        {"abc", "=", 3, "-+-"},
        {"a==b", "=", 2, ""},
        {"a==b", "=", 3, "b"},
        {"a=", "=", 2, ""},
        {"a=", "=", 3, "-+-"},
        {"  x = y  ", "=", 1, "x "},
        {"  x = y  ", "=", 2, " y"},
        // A longer separator: the next field starts one past the separator's first character.
        {"A;;B", ";;", 2, ";B"},
        {"a=b", "=", 0, "a"},
        {"a=b", "=", -5, "a"},
        {"", "=", 1, ""},
        {"", "=", 2, ""},
        {"", "=", 3, "-+-"},
        {"a|b|c", "|", 3, "c"},
        {"a|b|c", "|", 4, "-+-"},
        {"a|b|c", "|", 2147483647, "-+-"},
        // An empty separator is never found.
        {"abc", "", 2, "abc"},
        {"abc", "", 3, "-+-"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextField(c.text, c.separator, c.n), c.expected)
            << "'" << c.text << "' sep '" << c.separator << "' field " << c.n;
    }
}

// The reader must agree with TextField on every call, including the empty fields in "|a||" and the
// overlapping separator in "aaaa".
TEST(TextFieldTest, AReaderGivesTheFieldsInTurnAsTextFieldDoes) {
    const std::pair<std::string, std::string> texts[] = {
        {"a=b", "="},     {"abc", "="},       {"a==b", "="},   {"a=", "="},      {"  x = y  ", "="},
        {"A;;B;;C", ";;"}, {"", "="},         {"=", "="},      {"a|b|c", "|"},   {"abc", ""},
        {"\n\nx\n", "\n"}, {" 1\n2\n\n3 ", "\n"}, {"aaaa", "aa"}, {"|a||", "|"},
    };
    for (const auto& [text, separator] : texts) {
        FieldReader reader(text, separator);
        // Eight calls go past the last field of every text here, so the past-the-end results are
        // compared too.
        for (int n = 1; n <= 8; ++n)
            EXPECT_EQ(reader.Next(), TextField(text, separator, n)) << "'" << text << "' field " << n;
    }
}

// After leading blanks and one sign, '$' reads hex in either case and '%' reads binary, and
// reading stops at the first character that is not a digit of that base. For example, "%102" reads
// "10" and gives 2. The value is kept in 32 bits, so 4294967297, which is 2^32 + 1, wraps to 1.
TEST(TextToNumberTest, ReadsSignsBasesAndStopsAtTheFirstNonDigit) {
    const std::pair<std::string, int32_t> cases[] = {
        {" 42x", 42},     {"-7", -7},       {"$1f", 31},      {"$1F", 31},
        {"%101", 5},      {"x1", 0},        {"+", 0},         {"-", 0},
        {"", 0},          {" \t\r\n", 0},   {"+12", 12},      {"-$10", -16},
        {"%102", 2},      {"$", 0},         {"1 2", 1},       {"--1", 0},
        {"2147483647", 2147483647},
        // 32-bit wrap-around instead of overflow.
        {"2147483648", INT32_MIN},
        {"4294967297", 1},
        {"$FFFFFFFF", -1},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(TextToInt(text), expected) << "'" << text << "'";
    }
}

// The same rules held in 64 bits: 2^63 wraps to INT64_MIN.
TEST(TextToNumberTest, LongUsesSixtyFourBits) {
    EXPECT_EQ(TextToLong("1328882709000"), INT64_C(1328882709000));
    EXPECT_EQ(TextToLong("-1328882709000"), INT64_C(-1328882709000));
    EXPECT_EQ(TextToLong("9223372036854775808"), INT64_MIN);
    EXPECT_EQ(TextToLong("$7FFFFFFFFFFFFFFF"), INT64_MAX);
}

// Only 0-9 and A-F count as digits, so "ff" gives 0 and "1G" stops after the 1. A leading blank,
// '-' or '$' is passed over with no sign applied. The nine digits of "100000000" push the 1 out of
// 32 bits, giving 0.
TEST(TextToNumberTest, HexToIntTakesOnlyUpperCaseLetters) {
    const std::pair<std::string, int32_t> cases[] = {
        {"FF", 255}, {"ff", 0}, {"1G", 16}, {"", 0}, {"0A", 10},
        {"7FFFFFFF", INT32_MAX}, {"FFFFFFFF", -1}, {"100000000", 0},
        {" 1", 1}, {"-5", 5}, {"$A", 10}, {"+\xFF", 0},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(HexToInt(text), expected) << "'" << text << "'";
    }
}

// The first Trim string is built with an explicit length of 8 so its leading NUL byte is kept. A
// line with no '=' gives the whole line as its value.
TEST(TextUtilitiesTest, TrimUpperCaseAndIniLines) {
    EXPECT_EQ(Trim(std::string("\0 \x01x y\x20\x7f", 8)), "x y \x7f");
    EXPECT_EQ(Trim(" \t "), "");
    EXPECT_EQ(UpperCase("abz\xe0\xfe\xf7\xff\xdf\xb5"), "ABZ\xc0\xde\xf7\xff\xdf\xb5");
    EXPECT_EQ(IniKey(" gfx engine = DX9"), "GFX ENGINE");
    EXPECT_EQ(IniValue(" gfx engine = DX9"), "DX9");
    EXPECT_EQ(IniValue("novalue"), "novalue");
}

}  // namespace
