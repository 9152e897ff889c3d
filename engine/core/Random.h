#pragma once
#include <cstdint>
#include <random>

namespace engine {

// Uniform random numbers; integer ranges have an exclusive upper bound. The mapping from the
// generator to a range is the engine's own, so a seed gives the same numbers with every standard
// library (the browser's libc++ maps std distributions differently from the desktop's libstdc++).
class Random {
public:
    explicit Random(std::uint64_t seed = 5489u) : gen_(seed) {}
    void Seed(std::uint64_t seed) { gen_.seed(seed); }
    // Whole number in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    float Range(float minInclusive, float maxInclusive);

private:
    std::mt19937_64 gen_;
};

}  // namespace engine
