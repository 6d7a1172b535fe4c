/*
 * Remembers successful password checks as keyed BLAKE2b digests from libsodium, indexed by the
 * name with A to Z folded to lowercase. Remember stores the digest of the folded name, the
 * password and the stored hash. Holds recomputes that digest and compares it in constant time, and
 * Forget drops the name. oldestFirst_ keeps names in insertion order, and each Entry holds its own
 * list iterator, so both removing the oldest entry and erasing any entry take constant time. One
 * mutex guards the map and the list, and digests are computed outside it.
 */
#include "credential_cache.h"

#include <sodium.h>

namespace {

// Names match without regard to A to Z's case, as the stores match them, so
// a failed login as "ALICE" also drops what "alice" passed.
std::string Folded(const std::string& name) {
    std::string folded = name;
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return folded;
}

}  // namespace

CredentialCache::CredentialCache(size_t capacity, std::chrono::seconds lifetime,
                                 std::function<Clock::time_point()> now)
    : capacity_(capacity), lifetime_(lifetime), now_(std::move(now)) {
    // A fresh random key for each process, so digests from one run match nothing in another.
    randombytes_buf(key_.data(), key_.size());
}

CredentialCache::Digest CredentialCache::DigestOf(const std::string& name, const std::string& password,
                                                  const std::string& storedHash) const {
    // Lengths first, so that no two different triples can run together into the same bytes.
    crypto_generichash_state state;
    crypto_generichash_init(&state, key_.data(), key_.size(), sizeof(Digest));
    for (const std::string* part : {&name, &password, &storedHash}) {
        const uint64_t length = part->size();
        // Each length is hashed as its 8 in-memory bytes, so name "ab" with password "c" differs
        // from "a" with "bc".
        crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(&length), sizeof length);
        crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(part->data()), part->size());
    }
    Digest digest;
    crypto_generichash_final(&state, digest.data(), digest.size());
    return digest;
}

bool CredentialCache::Holds(const std::string& name, const std::string& password, const std::string& storedHash) {
    // Hashing happens before locking, keeping it out of the critical section.
    const Digest digest = DigestOf(Folded(name), password, storedHash);
    std::lock_guard lock(mutex_);
    const auto entry = entries_.find(Folded(name));
    if (entry == entries_.end()) return false;
    // An expired entry is removed when it is found.
    if (now_() >= entry->second.expires) {
        EraseLocked(entry);
        return false;
    }
    return sodium_memcmp(entry->second.digest.data(), digest.data(), digest.size()) == 0;
}

void CredentialCache::Remember(const std::string& name, const std::string& password, const std::string& storedHash) {
    // A capacity of 0 keeps nothing, so Holds is then always false.
    if (capacity_ == 0) return;
    const std::string key = Folded(name);
    const Digest digest = DigestOf(key, password, storedHash);
    std::lock_guard lock(mutex_);
    if (const auto old = entries_.find(key); old != entries_.end()) EraseLocked(old);
    while (entries_.size() >= capacity_) EraseLocked(entries_.find(oldestFirst_.front()));
    oldestFirst_.push_back(key);
    entries_.emplace(key, Entry{digest, now_() + lifetime_, std::prev(oldestFirst_.end())});
}

void CredentialCache::Forget(const std::string& name) {
    std::lock_guard lock(mutex_);
    if (const auto entry = entries_.find(Folded(name)); entry != entries_.end()) EraseLocked(entry);
}

size_t CredentialCache::size() {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

void CredentialCache::EraseLocked(std::unordered_map<std::string, Entry>::iterator entry) {
    // The caller holds mutex_; the list node is erased first because its iterator is read from the
    // entry.
    oldestFirst_.erase(entry->second.age);
    entries_.erase(entry);
}
