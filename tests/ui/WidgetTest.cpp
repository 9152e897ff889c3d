/*
 * Checks widgets on a 1280 x 720 canvas: which one a tap or raycast hits, how rects are placed,
 * and how toggles, fills and fades change. The fixture loads an empty canvas, each test adds its
 * own widgets to the running scene, and taps go through the input queue and the event system. The
 * last test needs no engine and works on a draw list's matrix alone.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEventSystem.h"

using namespace engine;

namespace {

struct UiFixture : ::testing::Test {
    Engine engine;
    Input& input = engine.Add(std::make_unique<Input>());
    UiEventSystem& events = engine.Add(std::make_unique<UiEventSystem>());
    GameObject* canvas = nullptr;

    void SetUp() override {
        engine.RegisterScene("UI", [this](Scene& s) {
            canvas = &s.CreateObject("Canvas");
            canvas->AddComponent<Canvas>();
            canvas->AddComponent<RectTransform>(Rect{0, 0, 1280, 720});
        });
        engine.LoadSceneNow("UI");
    }
    // Without a parent the widget goes straight on the canvas. Among siblings the one made later
    // is in front, which the tap and raycast tests rely on.
    GameObject& Widget(const char* name, Rect r, GameObject* parent = nullptr) {
        auto& o = engine.activeScene().CreateObject(name, parent ? parent : canvas);
        o.AddComponent<RectTransform>(r);
        o.AddComponent<Image>(glm::vec4(1));
        return o;
    }
    void TapAndRun(glm::vec2 p) {
        input.QueueTap(p);
        engine.RunFixedFrames(2);
    }
};

}  // namespace

TEST_F(UiFixture, TapClicksTheFrontButtonOnlyWhenInteractable) {
    auto& back = Widget("Back", {100, 100, 200, 100});
    auto& front = Widget("Play", {150, 120, 200, 100});
    int backClicks = 0, frontClicks = 0;
    back.AddComponent<Button>().AddListener([&] { ++backClicks; });
    auto& play = front.AddComponent<Button>();
    play.AddListener([&] { ++frontClicks; });
    // The point (200, 150) lies in both buttons, while (110, 110) below lies in the back one
    // alone, as the front one starts at x 150.
    TapAndRun({200, 150});
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(backClicks, 0);
    TapAndRun({110, 110});
    EXPECT_EQ(backClicks, 1);
    play.SetInteractable(false);
    TapAndRun({200, 150});  // the disabled front button still takes the tap
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(backClicks, 1);
    front.SetActive(false);
    TapAndRun({200, 150});
    EXPECT_EQ(backClicks, 2);
}

TEST_F(UiFixture, RaycastReturnsEveryHitFrontFirstAndHonoursFilters) {
    auto& a = Widget("a", {0, 0, 100, 100});
    auto& b = Widget("b", {0, 0, 100, 100});
    auto& c = Widget("c", {0, 0, 100, 100});
    struct PassThrough : Component, RaycastFilter {
        bool IsRaycastLocationValid(glm::vec2) const override { return false; }
    };
    // The widget made last would be the front hit, but the filter on its object refuses every
    // point, so two hits remain of three.
    c.AddComponent<PassThrough>();
    auto hits = GraphicRaycaster::RaycastAll({50, 50});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(&hits[0]->gameObject(), &b);
    EXPECT_EQ(&hits[1]->gameObject(), &a);
    b.GetComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(GraphicRaycaster::RaycastAll({50, 50}).size(), 1u);
}

TEST_F(UiFixture, ChildRectsFollowParentAndAnchors) {
    auto& panel = Widget("panel", {100, 50, 400, 300});
    auto& corner = Widget("corner", {10, 20, 50, 40}, &panel);
    corner.GetComponent<RectTransform>()->anchor = RectTransform::Anchor::BottomRight;
    const Rect r = corner.GetComponent<RectTransform>()->WorldRect();
    // With this anchor the rect's x and y are distances inwards from the parent's right and bottom
    // edges: 440 and 290 here.
    EXPECT_FLOAT_EQ(r.x, 100 + 400 - 50 - 10);
    EXPECT_FLOAT_EQ(r.y, 50 + 300 - 40 - 20);
}

TEST_F(UiFixture, ToggleSetFromCodeRaisesHandlerOnChange) {
    auto& o = Widget("music", {0, 0, 50, 50});
    auto& toggle = o.AddComponent<Toggle>();
    std::vector<bool> seen;
    toggle.AddListener([&](bool on) { seen.push_back(on); });
    toggle.SetIsOn(true);
    // The value is already true, so the handler isn't called again. The tap then flips it to
    // false, which gives the second entry.
    toggle.SetIsOn(true);
    TapAndRun({10, 10});
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST_F(UiFixture, FillClampsAndCrossFadeRunsInGameTime) {
    auto& img = *Widget("bar", {0, 0, 10, 10}).GetComponent<Image>();
    struct Case {
        float in, out;
    };
    // NaN needs its own case: it compares false with both limits, so a plain clamp would let it
    // through.
    for (auto [in, out] : {Case{0.5f, 0.5f}, {50.5f, 1.0f}, {-3.0f, 0.0f}, {NAN, 0.0f}}) {
        img.SetFillAmount(in);
        EXPECT_FLOAT_EQ(img.fillAmount(), out) << in;
    }
    engine.RunFixedFrames(1);
    img.CrossFadeAlpha(0.5f, 1.5f, false);
    // The 45 frames are 0.75 s, half of the fade from 1 to 0.5, hence 0.75. The false passed above
    // ties the fade to the time scale, so it stands still at scale 0.
    engine.RunFixedFrames(45);
    EXPECT_NEAR(img.drawnAlpha(), 0.75f, 0.02f);
    engine.time.timeScale = 0;
    engine.RunFixedFrames(60);
    EXPECT_NEAR(img.drawnAlpha(), 0.75f, 0.02f);
    engine.time.timeScale = 1;
    // One second is more than the 0.75 s left, so this also shows that the fade stops at its
    // target.
    engine.RunFixedFrames(60);
    EXPECT_FLOAT_EQ(img.drawnAlpha(), 0.5f);
}

TEST(GuiDrawListTest, RotationAboutPivotMapsPoints) {
    GuiDrawList gui;
    gui.RotateAroundPivot(90.0f, {100, 100});
    const glm::vec3 p = gui.matrix() * glm::vec3(150, 100, 1);  // right of the pivot turns to below it
    EXPECT_NEAR(p.x, 100, 1e-3);
    EXPECT_NEAR(p.y, 150, 1e-3);
    // The turns accumulate: this one undoes the first and the point is back at x 150. Had it
    // replaced the matrix, x would be 100.
    gui.RotateAroundPivot(-90.0f, {100, 100});
    const glm::vec3 q = gui.matrix() * glm::vec3(150, 100, 1);
    EXPECT_NEAR(q.x, 150, 1e-3);
}
