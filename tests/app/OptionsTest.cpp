/*
 * Checks how app::ParseOptions reads --max-fps: accepted values land in options.maxFps, and
 * refused ones give one shared error text.
 */
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "app/Options.h"

TEST(Options, MaxFpsTakesAWholeNumberFromNoLimitToAThousand) {
    struct Case {
        std::vector<std::string_view> args;
        std::optional<int> maxFps;  // none: refused
    };
    // With no arguments parsing succeeds and maxFps stays empty, which is distinct from an
    // explicit 0. Both ends of the range, 0 and 1000, are accepted.
    for (const Case& c : {Case{{}, std::nullopt}, Case{{"--max-fps", "0"}, 0}, Case{{"--max-fps", "30"}, 30},
                          Case{{"--max-fps", "1000"}, 1000}}) {
        const app::ParsedOptions parsed = app::ParseOptions(c.args);
        ASSERT_TRUE(parsed.ok()) << parsed.error;
        EXPECT_EQ(parsed.options.maxFps, c.maxFps);
    }
    // A missing value, numbers just outside the range, trailing letters and an empty value are all
    // refused.
    for (const std::vector<std::string_view>& args : {std::vector<std::string_view>{"--max-fps"},
                                                      {"--max-fps", "-1"},
                                                      {"--max-fps", "1001"},
                                                      {"--max-fps", "60hz"},
                                                      {"--max-fps", ""}}) {
        const app::ParsedOptions parsed = app::ParseOptions(args);
        EXPECT_EQ(parsed.error, "--max-fps needs a whole number from 0 (no limit) to 1000") << args.size();
    }
}
