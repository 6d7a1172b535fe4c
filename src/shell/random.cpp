#include "shell/random.h"

#include <utility>

namespace {

constexpr int32_t kModulus = 2147483647;  // 2^31 - 1
constexpr int32_t kMultiplier = 48271;
// Schrage's split of the modulus: kModulus = kMultiplier * kQuotient + kRemainder.
constexpr int32_t kQuotient = 44488;
constexpr int32_t kRemainder = 3399;
// Seeds that would leave the generator stuck at 0 or at the modulus start here instead.
constexpr int32_t kFallbackState = 4660;

int32_t state = kFallbackState;

int32_t Step() {
    // Schrage's method: multiplier * state mod (2^31 - 1) without a 64-bit product.
    state = (state % kQuotient) * kMultiplier - (state / kQuotient) * kRemainder;
    if (state < 0) state += kModulus;
    return state;
}

}  // namespace

void SeedRandom(int32_t seed) {
    state = int32_t(uint32_t(seed) & 0x7FFFFFFFu);
    if (state == 0 || state == kModulus) state = kFallbackState;
}

int32_t RandomState() { return state; }

void ResetRandom() { state = kFallbackState; }

double RandUnit() {
    // Two steps give 29 + 27 bits of a fraction below 1.
    const int32_t high = Step();
    const int32_t low = Step();
    return (double(high & 0x1FFFFFFC) + double(low & 0x1FFFFFF8) / 134217728.0) / 536870912.0;
}

int RandInt(int a, int b) {
    // Bounds given the wrong way round still give a number between them.
    if (a > b) std::swap(a, b);
    return a + int(RandUnit() * (double(b) - double(a) + 1.0));
}

double RandReal(double a, double b) { return a + RandUnit() * (b - a); }
