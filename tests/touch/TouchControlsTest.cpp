#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiEventSystem.h"
#include "kits/touch/TouchButton.h"
#include "kits/touch/TouchControls.h"
#include "kits/touch/TouchLayout.h"
#include "kits/touch/TouchStick.h"

using namespace engine;
using touch::Control;

namespace {

struct Controls : ::testing::Test {
    Engine engine;
    Input& input = engine.Add(std::make_unique<Input>());
    UiEventSystem& ui = engine.Add(std::make_unique<UiEventSystem>());
    touch::TouchControls& controls = engine.Add(std::make_unique<touch::TouchControls>());
    touch::TouchLayout layout;
    int pauses = 0;

    void SetUp() override {
        engine.RegisterScene("Map", [this](Scene& s) {
            layout = touch::BuildTouchLayout(s);
            auto& pause = s.CreateObject("Pause", layout.root);
            pause.AddComponent<RectTransform>(Rect{0, 0, 60, 60});
            pause.AddComponent<Image>();
            pause.AddComponent<Button>().AddListener([this] { ++pauses; });
        });
        engine.LoadSceneNow("Map");
    }
    glm::vec2 CentreOf(const char* name) {
        return layout[name]->GetComponent<RectTransform>()->WorldRect().center();
    }
    void Frame() { engine.RunFrame(kFixedFrameSeconds); }
};

TEST_F(Controls, KeysAndPadDriveTheSameControls) {
    input.QueueKey(Key::W, true);
    input.QueueKey(Key::D, true);
    input.QueueKey(Key::LeftShift, true);
    Frame();
    EXPECT_NEAR(controls.move().x, 0.7071f, 1e-3f);
    EXPECT_NEAR(controls.move().y, 0.7071f, 1e-3f);
    EXPECT_TRUE(controls.Held(Control::Run));
    EXPECT_TRUE(controls.Pressed(Control::Run));
    Frame();
    EXPECT_TRUE(controls.Held(Control::Run));
    EXPECT_FALSE(controls.Pressed(Control::Run));

    input.QueueKey(Key::W, false);
    input.QueueKey(Key::D, false);
    input.QueueGamepadAxis(GamepadAxis::LeftY, -1.0f);
    input.QueueGamepadAxis(GamepadAxis::TriggerRight, 1.0f);
    input.QueueKey(Key::Num4, true);
    Frame();
    EXPECT_FLOAT_EQ(controls.move().y, 1.0f);
    EXPECT_TRUE(controls.Held(Control::Fire));
    EXPECT_EQ(controls.slotRequested(), 4);
    Frame();
    EXPECT_EQ(controls.slotRequested(), -1);
}

TEST_F(Controls, OnScreenButtonsWorkByTouchAndMouse) {
    input.QueueTap(CentreOf("jump"));
    Frame();
    EXPECT_TRUE(controls.Pressed(Control::Jump));
    Frame();
    EXPECT_FALSE(controls.Pressed(Control::Jump));

    // A click on a control leaves the mouse free; a click on the game view takes it, and the next
    // press fires while the mouse looks. Escape lets it go again.
    input.QueueMouseMove(CentreOf("reload"), {});
    input.QueueMouseButton(MouseButton::Left, true);
    Frame();
    EXPECT_FALSE(controls.mouseCaptured());
    input.QueueMouseButton(MouseButton::Left, false);
    input.QueueMouseMove({300, 200}, {});
    Frame();
    input.QueueMouseButton(MouseButton::Left, true);
    Frame();
    EXPECT_TRUE(controls.mouseCaptured());
    EXPECT_FALSE(controls.Held(Control::Fire)) << "the click that takes the mouse does not fire";
    input.QueueMouseButton(MouseButton::Left, false);
    Frame();
    input.QueueMouseButton(MouseButton::Left, true);
    input.QueueMouseMove({300, 200}, {10, 0});
    Frame();
    EXPECT_TRUE(controls.Held(Control::Fire));
    EXPECT_FLOAT_EQ(controls.look().x, 10 * controls.mouseDegreesPerPixel);
    input.QueueKey(Key::Escape, true);
    Frame();
    EXPECT_FALSE(controls.mouseCaptured());
    EXPECT_FALSE(controls.Held(Control::Fire));
    input.QueueMouseMove({300, 200}, {10, 0});
    Frame();
    EXPECT_FLOAT_EQ(controls.look().x, 0.0f) << "a free mouse does not turn the view";
}

TEST_F(Controls, HiddenButtonsLetGoShownOnesWorkAgainAndRunLatches) {
    input.QueueTap(CentreOf("run"));
    Frame();
    Frame();
    EXPECT_TRUE(controls.Held(Control::Run)) << "run stays on after a tap";
    layout["run"]->SetActive(false);
    Frame();
    EXPECT_FALSE(controls.Held(Control::Run));

    const glm::vec2 at = CentreOf("shoot");
    input.QueueTouch(1, at, TouchPhase::Began);
    Frame();
    EXPECT_TRUE(controls.Held(Control::Fire));
    layout["shoot"]->SetActive(false);
    Frame();
    EXPECT_FALSE(controls.Held(Control::Fire));
    input.QueueTouch(1, at, TouchPhase::Ended);
    Frame();

    layout["shoot"]->SetActive(true);
    input.QueueTouch(2, at, TouchPhase::Began);
    Frame();
    EXPECT_TRUE(controls.Held(Control::Fire)) << "a button shown again is read again";
}

TEST_F(Controls, SticksMoveAndLook) {
    const glm::vec2 centre = CentreOf("Move");
    input.QueueTouch(0, centre, TouchPhase::Began);
    Frame();
    input.QueueTouch(0, centre + glm::vec2(0, -220), TouchPhase::Moved);  // up the screen, past the rim
    Frame();
    EXPECT_NEAR(controls.move().y, 1.0f, 1e-4f);
    EXPECT_NEAR(controls.move().x, 0.0f, 1e-4f);

    input.QueueTouch(1, {900, 300}, TouchPhase::Began);
    Frame();
    input.QueueTouch(1, {940, 300}, TouchPhase::Moved);
    Frame();
    EXPECT_FLOAT_EQ(controls.look().x, 40.0f * controls.touchDegreesPerUnit);
    Frame();
    EXPECT_FLOAT_EQ(controls.look().x, 0.0f) << "look travel is used once";
}

TEST_F(Controls, EscapeClicksThePauseButton) {
    input.QueueKey(Key::Escape, true);
    Frame();
    Frame();
    EXPECT_EQ(pauses, 1);
    // A frozen game lets the mouse go, so the player can use the panels.
    input.QueueKey(Key::Escape, false);
    input.QueueMouseMove({300, 200}, {});
    input.QueueMouseButton(MouseButton::Left, true);
    Frame();
    EXPECT_TRUE(controls.mouseCaptured());
    engine.time.timeScale = 0.0f;
    Frame();
    EXPECT_FALSE(controls.mouseCaptured());
}

}  // namespace
