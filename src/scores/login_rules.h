#pragma once
// What a login name and password may be. The Online tab refuses anything
// else before it sends, with a message on the form, and the score server
// registers nothing else; both read these bounds, so they cannot drift apart.
#include <cstddef>
#include <string>

inline constexpr size_t kShortestLoginText = 4;
inline constexpr size_t kLongestLoginName = 24;
inline constexpr size_t kLongestPassword = 64;

// The form's red message for a name and password that cannot be sent
// ("USERNAME TOO SHORT", "USERNAME TOO LONG", "PASSWORD TOO SHORT",
// "PASSWORD TOO LONG", checked in that order), or nullptr when they may go.
const char* LoginRefusal(const std::string& name, const std::string& password);
