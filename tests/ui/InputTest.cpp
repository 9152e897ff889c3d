#include <gtest/gtest.h>

#include "engine/input/Input.h"

using namespace engine;

TEST(InputState, KeysGoDownForOneFrameAndStayHeld) {
    Engine engine;
    auto& input = engine.Add(std::make_unique<Input>());
    input.QueueKey(Key::G, true);
    engine.RunFrame(kFixedFrameSeconds);
    EXPECT_TRUE(input.GetKeyDown(Key::G));
    EXPECT_TRUE(input.GetKey(Key::G));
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
    EXPECT_EQ(input.touchCount(), 0);
    engine.RunFrame(kFixedFrameSeconds);
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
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
    engine.RunFrame(kFixedFrameSeconds);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
    input.QueueTouch(0, {20, 15}, TouchPhase::Moved);
    engine.RunFrame(kFixedFrameSeconds);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input.GetTouch(0).deltaPosition, glm::vec2(10, 5));
}

TEST(InputState, KeyNamesRoundTrip) {
    for (const char* name :
         {"A", "Z", "0", "9", "Space", "Escape", "Enter", "Tab", "Left", "Right", "Up", "Down"}) {
        const Key k = KeyFromName(name);
        ASSERT_NE(k, Key::Unknown) << name;
        EXPECT_EQ(KeyName(k), name);
    }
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
    engine.RunFrame(kFixedFrameSeconds);
    EXPECT_TRUE(input.GetMouseButtonDown(MouseButton::Left));
    EXPECT_TRUE(input.GetMouseButton(MouseButton::Left));
    EXPECT_FALSE(input.GetMouseButtonUp(MouseButton::Left));
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(input.GetKeyDown(Key::E));

    engine.RunFrame(kFixedFrameSeconds);
    EXPECT_TRUE(input.GetMouseButtonUp(MouseButton::Left));
    EXPECT_FALSE(input.GetMouseButton(MouseButton::Left));
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(input.GetKeyUp(Key::E));
    EXPECT_TRUE(input.GetKeyDown(Key::E)) << "released and pressed again: up and down in the next frame";

    engine.RunFrame(kFixedFrameSeconds);
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_TRUE(input.GetKey(Key::E));
}
