#include "scores/online.h"

#include <string_view>

#include "scores/scores.h"

int activeField = 0;

namespace {

// Characters that would break the request's query string or the server's files.
constexpr std::string_view kUnsafeLoginCharacters = "*\"'-+&?{}[]~#\\/:;";

}  // namespace

std::string CleanLoginText(const std::string& text) {
    std::string clean = text;
    for (char& c : clean) {
        if (kUnsafeLoginCharacters.find(c) != std::string_view::npos) c = '_';
    }
    return clean;
}

void CleanLoginFields() {
    loginName = CleanLoginText(loginName);
    loginPassword = CleanLoginText(loginPassword);
}

void ResetOnline() { activeField = 0; }
