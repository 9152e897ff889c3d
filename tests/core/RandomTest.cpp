#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

#include "engine/core/Random.h"

using engine::Random;

namespace {

struct Draws {
    std::vector<int> whole;
    std::vector<float> real;
};

// The same mixed draws for every seed: ranges small and wide, negative and one wide.
Draws Draw(std::uint64_t seed) {
    Random random(seed);
    Draws draws;
    for (auto [low, high] :
         {std::pair{0, 10}, {0, 2}, {-5, 5}, {0, 1000000}, {-2147483647 - 1, 2147483647}, {3, 4}, {0, 3}})
        draws.whole.push_back(random.Range(low, high));
    for (auto [low, high] : {std::pair{0.f, 1.f}, {-1.f, 1.f}, {0.5f, 2.5f}, {-100.f, 100.f}, {0.f, 360.f}})
        draws.real.push_back(random.Range(low, high));
    return draws;
}

}  // namespace

// Seeded scenarios depend on these numbers: every platform and standard library must give them.
TEST(Random, ASeedGivesTheSameNumbersOnEveryPlatform) {
    struct Case {
        std::uint64_t seed;
        std::vector<int> whole;
        std::vector<float> real;
    };
    const Case cases[] = {
        {5489,
         {7, 0, 2, 946667, -2064715084, 3, 0},
         {0.0227124393f, 0.0412863493f, 1.18934059f, -45.1608772f, 201.971558f}},
        {1,
         {1, 0, -1, 21024, -640387726, 3, 1},
         {0.0744250417f, 0.139694333f, 1.77046239f, -82.1093597f, 200.224411f}},
        {20240601,
         {1, 0, -4, 842316, -1764514073, 3, 1},
         {0.514458716f, 0.705564737f, 2.46204996f, 29.5440369f, 264.837677f}},
    };
    for (const Case& c : cases) {
        const Draws draws = Draw(c.seed);
        EXPECT_EQ(draws.whole, c.whole) << "seed " << c.seed;
        EXPECT_EQ(draws.real, c.real) << "seed " << c.seed;  // exact: not one bit may differ
    }
}

TEST(Random, EmptyRangesGiveTheirLowerEndAndDrawNothing) {
    Random random(7), untouched(7);
    EXPECT_EQ(random.Range(4, 4), 4);
    EXPECT_EQ(random.Range(9, 2), 9);
    EXPECT_EQ(random.Range(2.5f, 2.5f), 2.5f);
    EXPECT_EQ(random.Range(3.0f, -1.0f), 3.0f);
    EXPECT_EQ(random.Range(0, 1000), untouched.Range(0, 1000));
}

#ifdef __GLIBCXX__
// The desktop game drew through libstdc++'s distributions; over many draws of every kind of range
// the engine's mapping must not drift from them by a single number.
TEST(Random, MatchesTheNumbersTheDesktopStandardLibraryGave) {
    Random random(99);
    std::mt19937_64 reference(99);
    std::mt19937_64 ranges(3);
    for (int i = 0; i < 20000; ++i) {
        const auto a = static_cast<int>(static_cast<long long>(ranges() % 4000000000u) - 2000000000);
        const int span =
            i % 3 == 0 ? static_cast<int>(ranges() % 7) + 1 : static_cast<int>(ranges() % 100000) + 1;
        const int high = a > 2147483647 - span ? 2147483647 : a + span;
        ASSERT_EQ(random.Range(a, high),
                  std::uniform_int_distribution<long long>(a, static_cast<long long>(high) - 1)(reference))
            << "draw " << i;
        const float low = static_cast<float>(a) / 1000000.0f, width = static_cast<float>(span) / 100.0f;
        ASSERT_EQ(random.Range(low, low + width),
                  std::uniform_real_distribution<float>(low, low + width)(reference))
            << "draw " << i;
    }
}
#endif
