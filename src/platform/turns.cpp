// Turns by degrees without the C library's sin and cos: whole degrees from the
// table, other angles from a Taylor series on a reduced angle. Every step is
// + - * / in double or an exact operation (floor, a power-of-two scale), so
// with contraction off the result is the same bit for bit everywhere.
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/turns.h"

namespace platform {
namespace {

constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180;
constexpr float kTwoTo24 = 16777216.0f;  // every float at least this large is a whole even number

// A whole number of degrees as 0 to 359. A float past 2^24 is m * 2^k with
// m below 2^24, so its remainder is built from m's and 2^k's, in integers.
int WholeDegreesInFirstTurn(float degrees) {
    float m = degrees;
    int doublings = 0;
    while (std::fabs(m) >= kTwoTo24) {
        m *= 0.5f;  // exact: m stays a whole number
        ++doublings;
    }
    int64_t rest = int64_t(m) % 360;
    for (int i = 0; i < doublings; ++i) rest = (rest * 2) % 360;
    return int(rest < 0 ? rest + 360 : rest);
}

// sin and cos of x radians, |x| at most pi/4, by their Taylor series up to
// x^17 and x^18 (an error far below a float's last place), nested from the
// highest term down: sin x = x (1 - x^2/(2*3) (1 - x^2/(4*5) (1 - ...))).
void SinCosNearZero(double x, double& s, double& c) {
    const double x2 = x * x;
    double sinRest = 0, cosRest = 0;
    for (int k = 8; k >= 1; --k) sinRest = x2 / double(2 * k * (2 * k + 1)) * (1 - sinRest);
    for (int k = 9; k >= 1; --k) cosRest = x2 / double((2 * k - 1) * 2 * k) * (1 - cosRest);
    s = x * (1 - sinRest);
    c = 1 - cosRest;
}

}  // namespace

Turn internal::ComputedTurn(float degrees) {
    // Within half a turn either way, exactly: an angle already there is left
    // as it is (a tiny one keeps its every bit), any other loses whole turns.
    double d = degrees;
    if (!(d >= -180 && d <= 180)) d -= 360 * std::floor(d / 360 + 0.5);
    if (!(d >= -270 && d <= 270)) d = 0;  // only a whole angle past 2^24 comes out so, and the table takes those
    // The nearest quarter turn, and what is left of it: at most 45 degrees either way.
    const int quarter = int(std::floor(d / 90 + 0.5));
    const double rest = (d - 90 * quarter) * kRadiansPerDegree;
    double s = 0, c = 0;
    SinCosNearZero(rest, s, c);
    switch ((quarter % 4 + 4) % 4) {
        case 0: return {float(c), float(s)};
        case 1: return {float(-s), float(c)};
        case 2: return {float(-c), float(-s)};
        default: return {float(s), float(-c)};
    }
}

Turn TurnByDegrees(float degrees) {
    if (!std::isfinite(degrees)) {
        const float nan = std::numeric_limits<float>::quiet_NaN();
        return {nan, nan};
    }
    if (degrees != std::floor(degrees)) return internal::ComputedTurn(degrees);
    // The table holds 0 to 720; a negative angle turns the other way.
    const float size = std::fabs(degrees);
    const int whole = size <= float(internal::kTurnTableLast) ? int(size) : WholeDegreesInFirstTurn(size);
    const Turn turn = internal::TableTurn(whole);
    return degrees < 0 ? Turn{turn.cos, -turn.sin} : turn;
}

}  // namespace platform
