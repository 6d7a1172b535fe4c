#pragma once
// Password hashes through libsodium (Argon2id). Only the hash is ever stored.
#include <cstddef>
#include <string>

struct PasswordCost {
    unsigned long long operations;
    size_t memoryBytes;
};
// Two passes over 19 MiB: the least the usual advice for Argon2id allows,
// which keeps eight logins at once within about 150 MiB.
inline constexpr PasswordCost kDefaultPasswordCost{2, 19u << 20};

// False when libsodium cannot start.
bool StartPasswordHashing();
// Empty when hashing failed (out of memory).
std::string HashPassword(const std::string& password, const PasswordCost& cost);
bool PasswordMatches(const std::string& password, const std::string& hash);
