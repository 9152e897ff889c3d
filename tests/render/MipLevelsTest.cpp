/*
 * Checks the halving that makes one mip level from the next larger one, and the widening of an
 * alpha mask to RGBA, against values worked out by hand.
 */
#include <gtest/gtest.h>

#include "engine/render/drivers/gl/MipLevels.h"

namespace {

using namespace engine;

TEST(MipLevels, EachLevelIsTheRoundedMeanOfTheTwoByTwoItCovers) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> pixels;
        int width, height;
        size_t channels;
        std::vector<std::uint8_t> half;
    };
    // Channels are averaged apart: 255 and 0 give 127.5, which rounds up to 128. A 3 x 1 image
    // halves to one texel, (10 + 20) / 2 = 15.
    const Case cases[] = {
        {"2 x 2", {0, 1, 2, 3}, 2, 2, 1, {2}},  // 1.5 rounds up
        {"4 x 2", {0, 0, 100, 200, 0, 0, 100, 200}, 4, 2, 1, {0, 150}},
        {"3 x 1 repeats its last column", {10, 20, 90}, 3, 1, 1, {15}},
        {"1 x 3 repeats its last row", {10, 20, 90}, 1, 3, 1, {15}},
        {"2 x 1 RGBA", {255, 0, 10, 255, 0, 255, 20, 0}, 2, 1, 4, {128, 128, 15, 128}},
    };
    for (const auto& [name, pixels, width, height, channels, half] : cases)
        EXPECT_EQ(HalfSize(pixels, width, height, channels), half) << name;
}

TEST(MipLevels, AMaskWithoutSwizzleGoesUpAsWhiteWithItsAlpha) {
    EXPECT_EQ(MaskAsRgba({0, 128}), (std::vector<std::uint8_t>{255, 255, 255, 0, 255, 255, 255, 128}));
}

}  // namespace
