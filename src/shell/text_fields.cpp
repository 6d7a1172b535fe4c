#include "shell/text_fields.h"

#include <algorithm>
#include <utility>

namespace {

bool IsTrimmed(char c) { return static_cast<unsigned char>(c) <= 32; }

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Position (from 1) of the first part at or after start, 0 when there is none.
// An empty part is never found, so it behaves like a text without separators.
size_t Find(const std::string& text, const std::string& part, size_t start) {
    if (part.empty()) return 0;
    size_t from = start < 1 ? 0 : start - 1;
    if (from > text.size()) return 0;
    size_t pos = text.find(part, from);
    return pos == std::string::npos ? 0 : pos + 1;
}

int DigitValue(char c, int base) {
    int v;
    if (c >= '0' && c <= '9') v = c - '0';
    else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
    else return -1;
    return v < base ? v : -1;
}

// Reads the number in an unsigned type so that overflow wraps instead of
// being undefined; the caller converts to the signed width it wants.
template <typename U>
U ParseWrapping(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int base = 10;
    if (i < text.size() && text[i] == '%') { base = 2; ++i; }
    else if (i < text.size() && text[i] == '$') { base = 16; ++i; }
    U value = 0;
    for (; i < text.size(); ++i) {
        int d = DigitValue(text[i], base);
        if (d < 0) break;
        value = static_cast<U>(value * static_cast<U>(base) + static_cast<U>(d));
    }
    return negative ? static_cast<U>(U{0} - value) : value;
}

char UpperChar(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u >= 'a' && u <= 'z') return static_cast<char>(u - 32);
    // Latin-1 small letters à..þ (but not the division sign) have their
    // capitals 32 codes lower. µ, ß and ÿ have no capital inside one byte,
    // so they stay as they are.
    if (u >= 224 && u <= 254 && u != 247) return static_cast<char>(u - 32);
    return c;
}

}  // namespace

std::string Trim(std::string_view text) {
    size_t first = 0, end = text.size();
    while (first < end && IsTrimmed(text[first])) ++first;
    while (end > first && IsTrimmed(text[end - 1])) --end;
    return std::string(text.substr(first, end - first));
}

std::string UpperCase(const std::string& text) {
    std::string out = text;
    std::transform(out.begin(), out.end(), out.begin(), UpperChar);
    return out;
}

std::string TextField(const std::string& text, const std::string& separator, int n) {
    const std::string s = Trim(text);
    size_t start = 1, last = 0;
    bool pastEnd = false;
    // Once past the end the answer cannot change, so stop early; a huge n
    // from a file then costs nothing.
    for (int i = 1; i < n && !pastEnd; ++i) {
        size_t f = Find(s, separator, start);
        if (f + 1 <= last) pastEnd = true;
        else last = f + 1;
        start = last;
    }
    if (pastEnd) return "-+-";
    size_t f = Find(s, separator, start);
    if (f >= start) return s.substr(start - 1, f - start);
    if (start - 1 >= s.size()) return "";
    return s.substr(start - 1);
}

FieldReader::FieldReader(std::string_view text, std::string separator)
    : text_(Trim(text)), separator_(std::move(separator)) {}

// TextField's walk for field n is the walk for field n - 1 and one step more,
// so the reader keeps the walk's state and takes that one step per field.
std::string_view FieldReader::NextView() {
    if (pastEnd_) return "-+-";
    const size_t f = Find(text_, separator_, start_);
    const std::string_view text = text_;
    std::string_view field;
    if (f >= start_) field = text.substr(start_ - 1, f - start_);
    else if (start_ - 1 < text.size()) field = text.substr(start_ - 1);
    if (f + 1 <= last_) pastEnd_ = true;
    else last_ = f + 1;
    start_ = last_;
    return field;
}

int32_t TextToInt(std::string_view text) {
    return static_cast<int32_t>(ParseWrapping<uint32_t>(text));
}

int64_t TextToLong(std::string_view text) {
    return static_cast<int64_t>(ParseWrapping<uint64_t>(text));
}

int32_t HexToInt(std::string_view text) {
    uint32_t value = 0;
    for (char c : text) {
        // Capital letters A to F and the digits count; any other character
        // (a space, a sign, a small letter) reads as 0, as TextToInt reads it.
        uint32_t digit = 0;
        if (c >= 'A' && c <= 'F') digit = static_cast<uint32_t>(c - 'A' + 10);
        else if (c >= '0' && c <= '9') digit = static_cast<uint32_t>(c - '0');
        value = value * 16u + digit;
    }
    return static_cast<int32_t>(value);
}

std::string IniKey(const std::string& line) { return UpperCase(Trim(TextField(line, "=", 1))); }

std::string IniValue(const std::string& line) { return Trim(TextField(line, "=", 2)); }
