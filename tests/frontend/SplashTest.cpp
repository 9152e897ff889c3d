/*
 * Follows the splash scene through its timed steps, and checks that a panel's fade starts over
 * each time the panel is shown.
 */
#include "tests/frontend/FrontendFixture.h"

namespace {
struct SplashTest : FrontendFixture {};
}  // namespace

TEST_F(SplashTest, TypesItsMessageThenLoadsTheMenuAfterAboutThirteenSeconds) {
    ASSERT_TRUE(engine.LoadSceneNow("Splash"));
    Run(0.95);
    EXPECT_EQ(TextOf("typingText"), "");
    Run(0.1);
    EXPECT_EQ(TextOf("typingText"), "L");
    // The message has 33 characters, so the 32 after "L" take at most 6.4 s, or 0.2 s each.
    Run(6.4);  // 7.45 s
    EXPECT_EQ(TextOf("typingText"), "Loading game assets. Please wait!");
    Run(6.05);  // 13.5 s
    EXPECT_EQ(engine.activeScene().name(), "Splash");
    Run(0.2);
    EXPECT_EQ(engine.activeScene().name(), "Menu");
}

TEST_F(SplashTest, CoverFadesAwayAndSpinnerTurns) {
    ASSERT_TRUE(engine.LoadSceneNow("Splash"));
    auto* cover = Find("SceneFadeInOut")->GetComponent<engine::Image>();
    Run(2.5);
    EXPECT_TRUE(cover->enabled());
    EXPECT_GT(cover->color.a, 0.01f);
    Run(0.7);
    EXPECT_FALSE(cover->enabled());
    EXPECT_EQ(cover->color, glm::vec4(0.0f));

    auto& spinner = Find("Spinner")->transform();
    const float before = spinner.eulerAngles().z;
    engine.RunFixedFrames(10);
    // remainder folds the difference into -180 to 180, so a turn from 5 to 355 degrees counts as
    // -10, not 350.
    EXPECT_NEAR(std::remainder(spinner.eulerAngles().z - before, 360.0f), -10.0f, 0.01f);
}

TEST_F(SplashTest, PanelFadesRestartEachTimeThePanelShows) {
    ASSERT_TRUE(engine.LoadSceneNow("Menu"));
    engine.RunFixedFrames(1);
    Tap("Setting");
    auto* dim = Find("settingPanel")->GetComponent<engine::Image>();
    Run(1.5);
    EXPECT_NEAR(dim->drawnAlpha(), 0.5f, 0.02f);
    Tap("SettingClose");
    // Back to full alpha: a restarted fade reaches 0.75 after 0.75 s, matching 0.5 after 1.5 s.
    dim->SetDrawnAlpha(1.0f);
    Tap("Setting");
    Run(0.75);
    EXPECT_NEAR(dim->drawnAlpha(), 0.75f, 0.03f);
}
