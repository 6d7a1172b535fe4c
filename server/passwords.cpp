/*
 * Wraps libsodium's Argon2id string functions. The library must start first. Each stored string
 * carries its own salt and cost, so verifying needs only the password and that string.
 */
#include "passwords.h"

#include <sodium.h>

bool StartPasswordHashing() { return sodium_init() >= 0; }

std::string HashPassword(const std::string& password, const PasswordCost& cost) {
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, password.data(), password.size(), cost.operations, cost.memoryBytes) != 0) return {};
    return hash;
}

bool PasswordMatches(const std::string& password, const std::string& hash) {
    // A string that is empty or too long to fit libsodium's fixed buffer size is refused before
    // verifying.
    if (hash.empty() || hash.size() >= crypto_pwhash_STRBYTES) return false;
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}
