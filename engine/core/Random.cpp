#include "engine/core/Random.h"

#include <cmath>

namespace engine {

namespace {

// The high and low halves of the 128-bit product of two 64-bit numbers, from 32-bit pieces so that
// every compiler gives the same result.
struct Product128 {
    std::uint64_t high;
    std::uint64_t low;
};

Product128 Multiply(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t aLow = a & 0xffffffffu, aHigh = a >> 32;
    const std::uint64_t bLow = b & 0xffffffffu, bHigh = b >> 32;
    const std::uint64_t lowLow = aLow * bLow;
    const std::uint64_t highLow = aHigh * bLow;
    const std::uint64_t lowHigh = aLow * bHigh;
    const std::uint64_t middle = (lowLow >> 32) + (highLow & 0xffffffffu) + (lowHigh & 0xffffffffu);
    return {aHigh * bHigh + (highLow >> 32) + (lowHigh >> 32) + (middle >> 32),
            (middle << 32) | (lowLow & 0xffffffffu)};
}

// An unbiased number in [0, range) from full 64-bit draws: the high half of draw * range, drawing
// again while the low half falls in the biased sliver (Lemire's nearly divisionless method). These
// are the numbers GCC's libstdc++ gives for a 64-bit engine, which the desktop game always used.
std::uint64_t Below(std::mt19937_64& gen, std::uint64_t range) {
    Product128 product = Multiply(gen(), range);
    if (product.low < range) {
        const std::uint64_t threshold = (0 - range) % range;
        while (product.low < threshold) product = Multiply(gen(), range);
    }
    return product.high;
}

// A float in [0, 1) from one 64-bit draw: the draw rounded to float and scaled by 2^-64, and the
// float just below 1 when the rounding reaches 1 (libstdc++'s generate_canonical for float).
float Canonical(std::mt19937_64& gen) {
    const float scaled = static_cast<float>(gen()) / 18446744073709551616.0f;
    return scaled < 1.0f ? scaled : std::nextafter(1.0f, 0.0f);
}

}  // namespace

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const auto range = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(Below(gen_, range)));
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    // Two statements, so no compiler fuses the multiply and the add into one rounding.
    const float offset = Canonical(gen_) * (maxInclusive - minInclusive);
    return offset + minInclusive;
}

}  // namespace engine
