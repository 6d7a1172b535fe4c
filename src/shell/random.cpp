#include "shell/random.h"

#include <utility>

namespace {

constexpr int32_t kModulus = 2147483647;  // 2^31 - 1
constexpr int32_t kMultiplier = 48271;
// Schrage's split of the modulus: kModulus = kMultiplier * kQuotient + kRemainder.
constexpr int32_t kQuotient = 44488;
constexpr int32_t kRemainder = 3399;

RandomGenerator shared;

}  // namespace

void RandomGenerator::Seed(int32_t seed) {
    state_ = int32_t(uint32_t(seed) & 0x7FFFFFFFu);
    if (state_ == 0 || state_ == kModulus) state_ = kFallbackState;
}

int32_t RandomGenerator::Step() {
    // Schrage's method: multiplier * state mod (2^31 - 1) without a 64-bit product.
    state_ = (state_ % kQuotient) * kMultiplier - (state_ / kQuotient) * kRemainder;
    if (state_ < 0) state_ += kModulus;
    return state_;
}

double RandomGenerator::Unit() {
    // Two steps give 29 + 27 bits of a fraction below 1.
    const int32_t high = Step();
    const int32_t low = Step();
    return (double(high & 0x1FFFFFFC) + double(low & 0x1FFFFFF8) / 134217728.0) / 536870912.0;
}

int RandomGenerator::Int(int a, int b) {
    // Bounds given the wrong way round still give a number between them.
    if (a > b) std::swap(a, b);
    return a + int(Unit() * (double(b) - double(a) + 1.0));
}

double RandomGenerator::Real(double a, double b) { return a + Unit() * (b - a); }

void SeedRandom(int32_t seed) { shared.Seed(seed); }
int32_t RandomState() { return shared.State(); }
void ResetRandom() { shared = RandomGenerator{}; }
double RandUnit() { return shared.Unit(); }
int RandInt(int a, int b) { return shared.Int(a, b); }
double RandReal(double a, double b) { return shared.Real(a, b); }
