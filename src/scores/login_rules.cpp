/*
 * Bounds are inclusive and the name is checked first: a four-character name passes, and a short
 * name with a short password reports the name.
 */
#include "scores/login_rules.h"

const char* LoginRefusal(const std::string& name, const std::string& password) {
    if (name.size() < kShortestLoginText) return "USERNAME TOO SHORT";
    if (name.size() > kLongestLoginName) return "USERNAME TOO LONG";
    if (password.size() < kShortestLoginText) return "PASSWORD TOO SHORT";
    if (password.size() > kLongestPassword) return "PASSWORD TOO LONG";
    return nullptr;
}
