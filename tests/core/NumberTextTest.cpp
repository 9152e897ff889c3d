/*
 * Checks reading numbers from text and writing them as the shortest text that reads back. Tables
 * of cases fix the expected results for both the default functions and the portable ones; a seeded
 * random run then compares the two sets with each other where the standard library offers
 * floating-point conversion.
 */
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "engine/core/NumberText.h"

using namespace engine;

// Where a platform lacks floating-point charconv the portable forms stand in; they must read and
// write exactly what std::from_chars and std::to_chars do on the desktop.

TEST(NumberText, ReadsWholeFiniteNumbersOnly) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"0", 0.0},
        {"-2.5", -2.5},
        {"1e3", 1000.0},
        {".5", 0.5},
        {"7.", 7.0},
        {"1E-2", 0.01},
        {"", std::nullopt},
        {"+1", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"0x10", std::nullopt},
        {"1e", std::nullopt},
        {".", std::nullopt},
        {"-", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"1e999", std::nullopt},
        {"12abc", std::nullopt},
        {"--1", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadDouble(c.text), c.value) << c.text;
        EXPECT_EQ(portable::ReadDouble(c.text), c.value) << c.text;
        const std::optional<float> asFloat =
            c.value ? std::optional(static_cast<float>(*c.value)) : std::nullopt;
        EXPECT_EQ(portable::ReadFloat(c.text), asFloat) << c.text;
    }
    // The edges of float: beyond it, though a double holds it; too small to be anything but zero; the
    // smallest subnormal.
    EXPECT_EQ(portable::ReadFloat("1e39"), std::nullopt);
    // The smallest float subnormal is about 1.4e-45. 1e-46 is less than half of that and would
    // round to zero, so it is refused; 1e-45 is more than half and rounds up to it.
    EXPECT_EQ(portable::ReadFloat("1e-46"), std::nullopt);
    EXPECT_EQ(portable::ReadFloat("1e-45"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(portable::ReadDouble("1e-400"), std::nullopt);
    // A true zero is not an underflow, however small its exponent, so it must be read where 1e-400
    // is refused.
    EXPECT_EQ(portable::ReadDouble("0e-999"), 0.0);
}

TEST(NumberText, WritesTheShortestTextThatReadsBack) {
    struct Case {
        double value;
        const char* text;
    };
    // The shorter of plain and exponent form wins, and plain wins a tie: 0.001 and 1e-03 both take
    // five characters, so "0.001" is written, while 1e-05 beats 0.00001.
    const Case cases[] = {
        {0.0, "0"},
        {-0.0, "-0"},
        {1.0, "1"},
        {0.1, "0.1"},
        {100.0, "100"},
        {-2.5, "-2.5"},
        {1e20, "1e+20"},
        {123456.0, "123456"},
        {1e-5, "1e-05"},
        {0.001, "0.001"},
        {1.0 / 3.0, "0.3333333333333333"},
        {5e-324, "5e-324"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {9.5, "9.5"},
        {1e15, "1e+15"},
        {123e15, "1.23e+17"},
        {std::numeric_limits<double>::infinity(), "inf"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShortestText(c.value), c.text);
        EXPECT_EQ(portable::ShortestText(c.value), c.text);
    }
}

#if defined(__cpp_lib_to_chars)
TEST(NumberText, PortableFormsMatchTheStandardLibrary) {
    std::mt19937_64 bits(11);
    for (int i = 0; i < 20000; ++i) {
        // Doubles from every exponent, powers of two (uneven gaps either side) and short decimals.
        double value = 0;
        if (i % 3 == 0) {
            // Random bits can form an infinity or a NaN, so they are drawn again until the value
            // is finite.
            do value = std::bit_cast<double>(bits());
            while (!std::isfinite(value));
        } else if (i % 3 == 1) {
            value = std::ldexp(1.0, static_cast<int>(bits() % 2000) - 1000);
        } else {
            // The remainder is made signed before the subtraction so that it can go below zero,
            // giving -1000 to 1000 in steps of 0.001.
            value = static_cast<double>(static_cast<std::int64_t>(bits() % 2000001) - 1000000) / 1000.0;
        }
        const std::string text = ShortestText(value);
        ASSERT_EQ(portable::ShortestText(value), text) << i;
        ASSERT_EQ(portable::ReadDouble(text), ReadDouble(text)) << text;
        ASSERT_EQ(portable::ReadFloat(text), ReadFloat(text)) << text;
    }
}
#endif
