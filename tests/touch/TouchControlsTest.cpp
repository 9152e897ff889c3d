/*
 * Feeds queued keys, pad axes, touches and mouse events to a small scene and checks what the touch
 * controls report: movement, look, held and pressed controls, and whether the mouse is captured.
 * Queued events take effect when a frame runs, so the tests alternate queueing with Frame. The
 * fixture builds the on-screen layout plus a pause button that counts its clicks and can freeze
 * time. The Bindings tests at the end need no engine and check the table of inputs alone.
 */
#include <gtest/gtest.h>

#include <functional>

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
    // Declared first because the references below are initialised from it, and members are built
    // in the order of declaration.
    Engine engine;
    Input& input = engine.Add(std::make_unique<Input>());
    UiEventSystem& ui = engine.Add(std::make_unique<UiEventSystem>());
    touch::TouchControls& controls = engine.Add(std::make_unique<touch::TouchControls>());
    touch::TouchLayout layout;
    int pauses = 0;
    // When true, the pause button also sets the time scale to 0; when false, it only counts the
    // click.
    bool pausesGame = false;
    std::function<void()> resumes = [] {};

    void SetUp() override {
        // The layout is filled in while the scene loads, so CentreOf can be used only after SetUp.
        engine.RegisterScene("Map", [this](Scene& s) {
            layout = touch::BuildTouchLayout(s);
            auto& pause = s.CreateObject("Pause", layout.root);
            pause.AddComponent<RectTransform>(Rect{0, 0, 60, 60});
            pause.AddComponent<Image>();
            pause.AddComponent<Button>().AddListener([this] {
                ++pauses;
                if (pausesGame) engine.time.timeScale = 0.0f;
            });
        });
        engine.LoadSceneNow("Map");
    }
    glm::vec2 CentreOf(const char* name) {
        // The name must be one the layout knows, and the object needs a RectTransform, as neither
        // pointer is checked.
        return layout[name]->GetComponent<RectTransform>()->WorldRect().center();
    }
    void Frame() { engine.RunFrame(kFixedFrameSeconds); }
    // A quick click of the free mouse: down in one frame, up in the next.
    void Click(glm::vec2 at) {
        input.QueuePointerButton(MouseButton::Left, true, at);
        Frame();
        input.QueuePointerButton(MouseButton::Left, false, at);
        Frame();
    }
};

TEST_F(Controls, KeysAndPadDriveTheSameControls) {
    input.QueueKey(Key::W, true);
    input.QueueKey(Key::D, true);
    input.QueueKey(Key::LeftShift, true);
    Frame();
    // Up and right together are scaled to length 1, so each part is 1 / sqrt(2) = 0.7071 and a
    // diagonal is no faster than a straight line.
    EXPECT_NEAR(controls.move().x, 0.7071f, 1e-3f);
    EXPECT_NEAR(controls.move().y, 0.7071f, 1e-3f);
    EXPECT_TRUE(controls.Held(Control::Run));
    EXPECT_TRUE(controls.Pressed(Control::Run));
    // A second frame without new events tells the two apart: Held lasts as long as the key,
    // Pressed is true in the first frame only.
    Frame();
    EXPECT_TRUE(controls.Held(Control::Run));
    EXPECT_FALSE(controls.Pressed(Control::Run));

    input.QueueKey(Key::W, false);
    input.QueueKey(Key::D, false);
    // W and D are released in the same frame, so the movement comes from the stick alone. Pushing
    // the stick up is -1 on its axis but +1 in move().
    input.QueueGamepadAxis(GamepadAxis::LeftY, -1.0f);
    input.QueueGamepadAxis(GamepadAxis::TriggerRight, 1.0f);
    input.QueueKey(Key::Num4, true);
    Frame();
    EXPECT_FLOAT_EQ(controls.move().y, 1.0f);
    EXPECT_TRUE(controls.Held(Control::Fire));
    EXPECT_EQ(controls.slotRequested(), 4);
    Frame();
    // A slot request lasts one frame; -1 means that none was made.
    EXPECT_EQ(controls.slotRequested(), -1);
}

TEST_F(Controls, OnScreenButtonsWorkByTouchAndMouse) {
    input.QueueTap(CentreOf("jump"));
    Frame();
    EXPECT_TRUE(controls.Pressed(Control::Jump));
    Frame();
    EXPECT_FALSE(controls.Pressed(Control::Jump));

    // Shown on a desktop too, a control takes the free mouse's click as a touch; the look pad does not
    // keep the click from taking the mouse.
    controls.settings.touchShown = touch::TouchShown::Always;
    input.QueuePointerButton(MouseButton::Left, true, CentreOf("reload"));
    Frame();
    EXPECT_TRUE(controls.Pressed(Control::Reload));
    // The button used up the click, so it did not count as a click in the view.
    EXPECT_FALSE(controls.mouseCaptured());
    input.QueuePointerButton(MouseButton::Left, false, CentreOf("reload"));
    Frame();
    Click({960, 200});
    EXPECT_TRUE(controls.mouseCaptured()) << "a click on the look pad is a click in the view";
}

TEST_F(Controls, TheClickThatTakesTheMouseFiresNothingAndEscapeFreesIt) {
    // The mouse is in use, so the on-screen controls are hidden: a click where one would be is a
    // click in the view.
    input.QueuePointerButton(MouseButton::Left, true, CentreOf("reload"));
    Frame();
    EXPECT_TRUE(controls.mouseCaptured());
    EXPECT_FALSE(controls.touchShown());
    EXPECT_FALSE(controls.Pressed(Control::Reload));
    // The left button is still down from the capturing click. Holding it over several frames shows
    // that firing is not merely delayed until a later frame.
    for (int frame = 0; frame < 10; ++frame) {
        Frame();
        EXPECT_FALSE(controls.Held(Control::Fire)) << "the click that takes the mouse does not fire";
    }
    input.QueuePointerButton(MouseButton::Left, false, CentreOf("reload"));
    Frame();
    // Firing needs a new press made after the capture, which is why the button was released first.
    input.QueuePointerButton(MouseButton::Left, true, {300, 200});
    input.QueuePointerMove({300, 200}, {10, 0});
    Frame();
    EXPECT_TRUE(controls.Held(Control::Fire));
    EXPECT_FLOAT_EQ(controls.look().x, 10 * controls.mouseDegreesPerPixel);
    // The left button is never released here, so Fire has to end because the mouse was freed.
    input.QueueKey(Key::Escape, true);
    Frame();
    EXPECT_FALSE(controls.mouseCaptured());
    EXPECT_FALSE(controls.Held(Control::Fire));
    input.QueuePointerMove({300, 200}, {10, 0});
    Frame();
    EXPECT_FLOAT_EQ(controls.look().x, 0.0f) << "a free mouse does not turn the view";
}

TEST_F(Controls, PlayGoingOnAfterAPauseTakesTheMouseBack) {
    resumes = [this] { engine.time.timeScale = 1.0f; };
    pausesGame = true;
    // The first click takes the mouse, which Escape must then both free and remember for when play
    // goes on.
    Click({300, 200});
    ASSERT_TRUE(controls.mouseCaptured());
    input.QueueKey(Key::Escape, true);
    Frame();
    EXPECT_EQ(pauses, 1);
    EXPECT_FALSE(controls.mouseCaptured());
    input.QueueKey(Key::Escape, false);
    Frame();
    // Only the time scale changes here; no click follows, so the capture in the next frame comes
    // from play going on.
    resumes();
    Frame();
    EXPECT_TRUE(controls.mouseCaptured()) << "Resume takes the mouse again";

    // An Escape that paused nothing leaves the mouse free until the next click.
    pausesGame = false;
    // The pause button still gets its click, but time keeps running. The extra frames show that
    // running time alone does not bring the mouse back.
    input.QueueKey(Key::Escape, true);
    Frame();
    Frame();
    Frame();
    EXPECT_FALSE(controls.mouseCaptured());
}

TEST_F(Controls, BindingsSensitivityInvertAndDeadZone) {
    auto& s = controls.settings;
    // Bind returns a message when it refuses, so an empty result means that J was accepted.
    ASSERT_FALSE(s.bindings.Bind(touch::Action::Jump, touch::Binding::Of(Key::J)));
    input.QueueKey(Key::J, true);
    Frame();
    EXPECT_TRUE(controls.Pressed(Control::Jump));
    EXPECT_TRUE(controls.PressedByInput(Control::Jump));
    // J is still down, so Held alone could not show whether Space acts; a fresh Pressed would.
    input.QueueKey(Key::Space, true);
    Frame();
    EXPECT_FALSE(controls.Held(Control::Jump) && controls.Pressed(Control::Jump)) << "Space is free now";

    // Mouse movement turns the view only while the mouse is captured, so a click comes first.
    Click({300, 200});
    s.mouseSensitivity = 2.0f;
    s.invertLook = true;
    // With a sensitivity of 2, the 10 and 4 pixels count as 20 and 8.
    input.QueuePointerMove({300, 200}, {10, 4});
    Frame();
    EXPECT_FLOAT_EQ(controls.look().x, 20 * controls.mouseDegreesPerPixel);
    EXPECT_FLOAT_EQ(controls.look().y, 8 * controls.mouseDegreesPerPixel) << "inverted: down looks up";

    s.padDeadZone = 0.25f;
    input.QueueGamepadAxis(GamepadAxis::LeftX, 0.2f);
    Frame();
    EXPECT_EQ(controls.move(), glm::vec2(0.0f)) << "inside the dead zone";
    // The dead zone is taken off and the rest rescaled: (0.625 - 0.25) / (1 - 0.25) = 0.5.
    // Movement therefore starts from 0 at the edge of the zone instead of jumping to 0.25.
    input.QueueGamepadAxis(GamepadAxis::LeftX, 0.625f);
    Frame();
    EXPECT_NEAR(controls.move().x, 0.5f, 1e-4f) << "the rest of the travel spread over 0..1";
}

TEST_F(Controls, HiddenButtonsLetGoShownOnesWorkAgainAndRunLatches) {
    input.QueueTap(CentreOf("run"));
    Frame();
    // By this second frame the tap has ended, so Held can only come from the latch.
    Frame();
    EXPECT_TRUE(controls.Held(Control::Run)) << "run stays on after a tap";
    // Hiding the button must also clear the latch, or the player would go on running with no
    // button to stop it.
    layout["run"]->SetActive(false);
    Frame();
    EXPECT_FALSE(controls.Held(Control::Run));

    const glm::vec2 at = CentreOf("shoot");
    input.QueueTouch(1, at, TouchPhase::Began);
    Frame();
    EXPECT_TRUE(controls.Held(Control::Fire));
    // The finger stays down while its button disappears; Fire has to end without waiting for the
    // touch to end.
    layout["shoot"]->SetActive(false);
    Frame();
    EXPECT_FALSE(controls.Held(Control::Fire));
    input.QueueTouch(1, at, TouchPhase::Ended);
    Frame();

    layout["shoot"]->SetActive(true);
    // The old finger was lifted before the button came back, so this new touch has to be picked up
    // from its start.
    input.QueueTouch(2, at, TouchPhase::Began);
    Frame();
    EXPECT_TRUE(controls.Held(Control::Fire)) << "a button shown again is read again";
}

TEST_F(Controls, SticksMoveAndLook) {
    const glm::vec2 centre = CentreOf("Move");
    input.QueueTouch(0, centre, TouchPhase::Began);
    Frame();
    // Screen y grows downwards, so -220 is up, while move().y is positive for forward. The
    // distance past the rim is cut to full deflection, 1.
    input.QueueTouch(0, centre + glm::vec2(0, -220), TouchPhase::Moved);  // up the screen, past the rim
    Frame();
    EXPECT_NEAR(controls.move().y, 1.0f, 1e-4f);
    EXPECT_NEAR(controls.move().x, 0.0f, 1e-4f);

    input.QueueTouch(1, {900, 300}, TouchPhase::Began);
    Frame();
    // From x = 900 to 940 is 40 units of travel, turned into degrees by touchDegreesPerUnit.
    input.QueueTouch(1, {940, 300}, TouchPhase::Moved);
    Frame();
    EXPECT_FLOAT_EQ(controls.look().x, 40.0f * controls.touchDegreesPerUnit);
    // The finger rests without a new event, so the earlier 40 units must not be counted again.
    Frame();
    EXPECT_FLOAT_EQ(controls.look().x, 0.0f) << "look travel is used once";
}

TEST_F(Controls, EscapeClicksThePauseButton) {
    input.QueueKey(Key::Escape, true);
    Frame();
    // Escape is still down in this second frame, yet the button must be clicked only once.
    Frame();
    EXPECT_EQ(pauses, 1);
    // A frozen game lets the mouse go, so the player can use the panels.
    input.QueueKey(Key::Escape, false);
    input.QueueMouseMove({300, 200}, {});
    input.QueueMouseButton(MouseButton::Left, true);
    Frame();
    EXPECT_TRUE(controls.mouseCaptured());
    // Time is frozen directly, not through the pause button, so the mouse is let go because of the
    // time scale itself.
    engine.time.timeScale = 0.0f;
    Frame();
    EXPECT_FALSE(controls.mouseCaptured());
}

}  // namespace

namespace {

using touch::Action;
using touch::Binding;

TEST(Bindings, ARebindTakesAFreeInputAndRefusesATakenOrKeptOneWithAMessage) {
    auto b = touch::Bindings::Defaults();
    struct Case {
        Action action;
        Binding input;
        const char* refusal;  // empty: taken
    };
    // The cases run in order on one table, so an accepted one changes what the later ones meet.
    // Jump moves to J in the first, yet its pad button A is still taken in the fourth: a keyboard
    // rebind leaves the pad side alone.
    const Case cases[] = {
        {Action::Jump, Binding::Of(Key::J), ""},
        {Action::Reload, Binding::Of(Key::Q), "Q is already bound to Grenade"},
        {Action::Fire, Binding::Of(MouseButton::Right), "Right mouse is already bound to Zoom"},
        {Action::Zoom, Binding::Of(GamepadButton::A), "A is already bound to Jump"},
        {Action::Zoom, Binding::Of(MouseButton::Right), ""},  // already its own
        {Action::Pick, Binding::Of(Key::Escape), "Escape is kept for pausing and going back"},
        {Action::Pick, Binding::Of(GamepadButton::Start), "Start is kept for pausing"},
        {Action::Grenade, Binding::Trigger(true), "RT is already bound to Fire"},
    };
    for (const auto& c : cases) {
        // A copy of the whole table, so that a refused Bind which had already moved something
        // would show up.
        const auto before = b;
        const auto refusal = b.Bind(c.action, c.input);
        EXPECT_EQ(refusal.value_or(""), c.refusal) << touch::ActionName(c.action);
        if (refusal) {
            EXPECT_EQ(b, before) << "a refused rebind changes nothing";
        }
    }
    EXPECT_EQ(b.keyboard(Action::Jump), Binding::Of(Key::J));
    EXPECT_EQ(b.BoundTo(Binding::Of(Key::Space)), std::nullopt) << "Space is free after the rebind";
    // Resetting the keyboard side is enough to restore the defaults because no pad binding was
    // changed above.
    b.ResetKeyboard();
    EXPECT_EQ(b, touch::Bindings::Defaults());
}

TEST(Bindings, StoreCodesRoundTripAndNamesReadAsTheControls) {
    // The empty Binding is included: an action without an input must survive being stored as well.
    for (const Binding input :
         {Binding{}, Binding::Of(Key::F12), Binding::Of(Key::A), Binding::Of(MouseButton::Middle),
          Binding::Of(GamepadButton::DpadRight), Binding::Trigger(false)})
        EXPECT_EQ(Binding::FromCode(input.Code()), input) << input.Name();
    // Numbers that belong to no input must give no binding rather than a wrong one, since codes
    // may be read back from a store.
    for (int bad : {-1, 999, 1003, 2014, 3002}) EXPECT_EQ(Binding::FromCode(bad), std::nullopt) << bad;
    EXPECT_EQ(Binding::Of(Key::LeftShift).Name(), "Shift");
    EXPECT_EQ(Binding::Of(Key::Comma).Name(), ",");
    EXPECT_EQ(Binding::Of(MouseButton::Left).Name(), "Left mouse");
    EXPECT_EQ(Binding::Of(GamepadButton::DpadUp).Name(), "D-pad up");
    EXPECT_EQ(Binding::Trigger(true).Name(), "RT");
}

}  // namespace
