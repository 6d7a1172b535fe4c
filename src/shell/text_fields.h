#pragma once
// Cutting lines into fields and reading numbers from text: every reader of
// the program's files and replies goes through these. Positions count from 1.
#include <cstdint>
#include <string>
#include <string_view>

// Removes every character with a code from 0 to 32 at both ends.
std::string Trim(std::string_view text);
// a..z to A..Z, and the Latin-1 letters from code 181 upward to their upper case.
std::string UpperCase(const std::string& text);
// Field n (from 1) of text cut at separator; "-+-" past the last field.
std::string TextField(const std::string& text, const std::string& separator, int n);

// Fields 1, 2, 3, ... of one text in turn, each exactly what TextField gives
// for that n, but without searching again from the start for every field:
// reading all the fields of a text costs time linear in its length, which
// matters for replies of a megabyte made of short lines.
class FieldReader {
public:
    FieldReader(std::string_view text, std::string separator);
    std::string Next() { return std::string(NextView()); }
    // The same field, seen inside the reader's own copy: valid while the reader lives.
    std::string_view NextView();

private:
    std::string text_, separator_;
    size_t start_ = 1, last_ = 0;  // as in TextField's walk, positions from 1
    bool pastEnd_ = false;
};

int32_t TextToInt(std::string_view text);
int64_t TextToLong(std::string_view text);
int32_t HexToInt(std::string_view text);
std::string IniKey(const std::string& line);
std::string IniValue(const std::string& line);
