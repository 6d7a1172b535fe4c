#pragma once
#include <string>
#include <vector>

namespace gen {

// Our own bitmap lettering: a 5x7 capital face for the logos and a 3x5 digit
// face for the numbers on the review sheet. A glyph is rows of '#' and '.'.
struct Glyph {
    int width = 0;
    std::vector<std::string> rows;
};

const Glyph& LetterGlyph(char c);  // 5x7 capitals, digits, a few marks; unknown gives a space
const Glyph& DigitGlyph(char c);   // 3x5 digits

// Width in glyph pixels of a text set in the 5x7 face with one pixel of spacing.
int TextWidth(const std::string& text);

}  // namespace gen
