/*
 * Queues key, mouse, touch and pad events and checks the state that the input system shows in the
 * frames after. An event changes nothing until RunFrame takes it in; down and up answers hold for
 * one frame, while the held state lasts until the release. Since a press and its release may
 * arrive between two frames, the system spreads them over successive frames so that neither is
 * lost. The device last used and the names of keys and pad buttons are checked as well.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/input/Input.h"

using namespace engine;

TEST(InputState, KeysGoDownForOneFrameAndStayHeld) {
    Engine engine;
    auto& input = engine.Add(std::make_unique<Input>());
    input.QueueKey(Key::G, true);
    engine.RunFrame(kFixedFrameSeconds);
    EXPECT_TRUE(input.GetKeyDown(Key::G));
    EXPECT_TRUE(input.GetKey(Key::G));
    // No event is queued for this frame, so the down answer must end by itself while the key stays
    // held.
    engine.RunFrame(kFixedFrameSeconds);
    EXPECT_FALSE(input.GetKeyDown(Key::G));
    EXPECT_TRUE(input.GetKey(Key::G));
    input.QueueKey(Key::G, false);
    engine.RunFrame(kFixedFrameSeconds);
    EXPECT_TRUE(input.GetKeyUp(Key::G));
    EXPECT_FALSE(input.GetKey(Key::G));
}

TEST(InputState, TapBeginsInOneFrameAndEndsInTheNext) {
    Engine engine;
    auto& input = engine.Add(std::make_unique<Input>());
    input.QueueTap({640, 360});
    // The tap is still in the queue; the touch exists only once a frame has run.
    EXPECT_EQ(input.touchCount(), 0);
    engine.RunFrame(kFixedFrameSeconds);
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    // One QueueTap fills two frames. The ended touch is still listed in the second, so that
    // readers can see the end, and is gone in the third.
    engine.RunFrame(kFixedFrameSeconds);
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    engine.RunFrame(kFixedFrameSeconds);
    EXPECT_EQ(input.touchCount(), 0);
}

TEST(InputState, HeldTouchIsStationaryUntilMoved) {
    Engine engine;
    auto& input = engine.Add(std::make_unique<Input>());
    input.QueueTouch(0, {10, 10}, TouchPhase::Began);
    engine.RunFrame(kFixedFrameSeconds);
    // A frame without an event for the finger turns Began into Stationary, so the start is seen
    // once.
    engine.RunFrame(kFixedFrameSeconds);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
    input.QueueTouch(0, {20, 15}, TouchPhase::Moved);
    engine.RunFrame(kFixedFrameSeconds);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    // The delta is the way from the last position: (20 - 10, 15 - 10).
    EXPECT_EQ(input.GetTouch(0).deltaPosition, glm::vec2(10, 5));
}

TEST(InputState, KeyNamesRoundTrip) {
    for (const char* name :
         {"A", "Z", "0", "9", "Space", "Escape", "Enter", "Tab", "Left", "Right", "Up", "Down"}) {
        const Key k = KeyFromName(name);
        ASSERT_NE(k, Key::Unknown) << name;
        EXPECT_EQ(KeyName(k), name);
    }
    // Names are matched with their case, and a name that is not known gives Key::Unknown.
    EXPECT_EQ(KeyFromName("a"), Key::Unknown);
    EXPECT_EQ(KeyFromName("Bogus"), Key::Unknown);
}

TEST(InputState, APressReleasedWithinOneFrameIsSeenDownAndThenUp) {
    // A quick click, a touchpad tap or a quick phone tap: down and up arrive between the same two frames.
    Engine engine;
    auto& input = engine.Add(std::make_unique<Input>());
    input.QueueMouseButton(MouseButton::Left, true);
    input.QueueMouseButton(MouseButton::Left, false);
    input.QueueTouch(3, {100, 200}, TouchPhase::Began);
    input.QueueTouch(3, {100, 200}, TouchPhase::Ended);
    input.QueueKey(Key::E, true);
    input.QueueKey(Key::E, false);
    input.QueueKey(Key::E, true);  // and pressed again before the frame: that waits with the release
    // Only the first change of each input is taken in here; the releases wait, or the presses
    // would never be seen.
    engine.RunFrame(kFixedFrameSeconds);
    EXPECT_TRUE(input.GetMouseButtonDown(MouseButton::Left));
    EXPECT_TRUE(input.GetMouseButton(MouseButton::Left));
    EXPECT_FALSE(input.GetMouseButtonUp(MouseButton::Left));
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(input.GetKeyDown(Key::E));

    // The waiting releases arrive now without anything new being queued.
    engine.RunFrame(kFixedFrameSeconds);
    EXPECT_TRUE(input.GetMouseButtonUp(MouseButton::Left));
    EXPECT_FALSE(input.GetMouseButton(MouseButton::Left));
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(input.GetKeyUp(Key::E));
    EXPECT_TRUE(input.GetKeyDown(Key::E)) << "released and pressed again: up and down in the next frame";

    engine.RunFrame(kFixedFrameSeconds);
    EXPECT_EQ(input.touchCount(), 0);
    // The second press of E had no release, so the key stays held.
    EXPECT_TRUE(input.GetKey(Key::E));
}

TEST(InputState, TheDeviceInUseIsTheLastOneSeen) {
    Engine engine;
    auto& input = engine.Add(std::make_unique<Input>());
    const auto frame = [&] { engine.RunFrame(kFixedFrameSeconds); };
    // Touch is the starting value, so on-screen hints have an answer before the first event.
    EXPECT_EQ(input.device(), InputDevice::Touch) << "before anything is seen";
    input.QueueKey(Key::W, true);
    frame();
    EXPECT_EQ(input.device(), InputDevice::Keyboard);
    struct Case {
        const char* what;
        std::function<void()> feed;
        InputDevice then;
    };
    // The cases run in order on one Input, and each starts from the device the last one left.
    // Those that must change nothing, such as the drift of 0.1 or the released key, are therefore
    // checked against a different device than their own.
    const Case cases[] = {
        {"a finger",
         [&] {
             input.QueueTap({100, 100});
         },
         InputDevice::Touch},
        {"a stick at rest drifting", [&] { input.QueueGamepadAxis(GamepadAxis::LeftX, 0.1f); },
         InputDevice::Touch},
        {"a stick pushed", [&] { input.QueueGamepadAxis(GamepadAxis::LeftX, 0.8f); }, InputDevice::Gamepad},
        {"a key let go", [&] { input.QueueKey(Key::W, false); }, InputDevice::Gamepad},
        {"the mouse moved",
         [&] {
             input.QueuePointerMove({10, 10}, {3, 0});
         },
         InputDevice::Keyboard},
        {"a pad button", [&] { input.QueueGamepadButton(GamepadButton::A, true); }, InputDevice::Gamepad},
        {"a free cursor's click, a touch of the UI but no finger",
         [&] {
             // This press also makes a touch, so the device cannot be told from the touches alone.
             // Mouse and keyboard count as one device, Keyboard.
             input.QueuePointerButton(MouseButton::Left, true, {50, 60});
         },
         InputDevice::Keyboard},
        {"a key", [&] { input.QueueKey(Key::W, true); }, InputDevice::Keyboard},
    };
    for (const auto& c : cases) {
        c.feed();
        frame();
        EXPECT_EQ(input.device(), c.then) << c.what;
    }
    EXPECT_EQ(DeviceName(InputDevice::Gamepad), "gamepad");
}

TEST(InputState, AFreeCursorsLeftButtonIsATouchAndACapturedOneIsNot) {
    Engine engine;
    auto& input = engine.Add(std::make_unique<Input>());
    const auto frame = [&] { engine.RunFrame(kFixedFrameSeconds); };
    // With the cursor free, one press is reported twice: as a touch at the cursor and as a mouse
    // button.
    input.QueuePointerButton(MouseButton::Left, true, {300, 200});
    frame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input.GetTouch(0).position, glm::vec2(300, 200));
    EXPECT_TRUE(input.GetMouseButtonDown(MouseButton::Left));
    input.QueuePointerMove({320, 200}, {20, 0});
    frame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);

    // Taking the mouse lets go of what the click touched; from then on clicks touch nothing.
    input.SetRelativeMouse(true);
    frame();
    // The touch ends as Canceled, not Ended, so that taking the mouse does not count as finishing
    // a click. It stays listed for this one frame.
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Canceled);
    // The touch is already gone, so this late release must not bring it back or end it a second
    // time.
    input.QueuePointerButton(MouseButton::Left, false, {320, 200});
    input.QueuePointerButton(MouseButton::Right, true, {320, 200});
    frame();
    EXPECT_EQ(input.touchCount(), 0);
    input.QueuePointerButton(MouseButton::Left, true, {320, 200});
    frame();
    EXPECT_EQ(input.touchCount(), 0);
    // Without a touch, the captured button is still reported as a mouse button, which is how a
    // game reads it.
    EXPECT_TRUE(input.GetMouseButton(MouseButton::Left));
}

TEST(InputState, ConsoleNamesOfKeysAndPadButtonsRoundTrip) {
    // Covers the values from A up to Count, so two keys that shared a name would fail here.
    for (int k = static_cast<int>(Key::A); k < static_cast<int>(Key::Count); ++k)
        EXPECT_EQ(KeyFromName(KeyName(static_cast<Key>(k))), static_cast<Key>(k))
            << KeyName(static_cast<Key>(k));
    for (int b = 0; b < static_cast<int>(GamepadButton::Count); ++b)
        EXPECT_EQ(GamepadButtonFromName(GamepadButtonName(static_cast<GamepadButton>(b))),
                  static_cast<GamepadButton>(b));
    // Count doubles as the answer for a name that no pad button has.
    EXPECT_EQ(GamepadButtonFromName("Select"), GamepadButton::Count);
}
