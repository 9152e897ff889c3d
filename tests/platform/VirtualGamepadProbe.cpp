// A small windowed program: drives the platform's virtual gamepad (SDL's virtual joystick) and checks
// that its presses and sticks come back through the event loop into Input. Exits 0 when they all did,
// 1 naming what did not, 2 when no window opens.
#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/WindowedRuntime.h"

int main() {
    using engine::GamepadAxis;
    using engine::GamepadButton;
    engine::Engine engine;
    engine::WindowOptions options;
    options.vsync = false;
    if (!engine::CreateWindowedRuntime(engine, options).platform) return 2;
    auto& input = engine.Get<engine::Input>();
    auto& pad = input.virtualGamepad();
    int failures = 0;
    const auto check = [&failures](bool held, const char* what) {
        if (!held) std::fprintf(stderr, "not seen: %s\n", what), ++failures;
    };
    pad.SetButton(GamepadButton::A, true);
    pad.SetAxis(GamepadAxis::LeftY, -1.0f);
    engine.RunFrame(engine::kFixedFrameSeconds);
    check(input.GetButtonDown(GamepadButton::A), "A pressed");
    check(std::abs(input.GetAxis(GamepadAxis::LeftY) + 1.0f) < 1e-3f, "the left stick pushed up");
    check(input.device() == engine::InputDevice::Gamepad, "the gamepad in use");
    pad.SetButton(GamepadButton::A, false);
    pad.SetAxis(GamepadAxis::TriggerRight, 1.0f);
    engine.RunFrame(engine::kFixedFrameSeconds);
    check(!input.GetButton(GamepadButton::A), "A let go");
    check(std::abs(input.GetAxis(GamepadAxis::TriggerRight) - 1.0f) < 1e-3f, "the right trigger pulled");
    pad.SetAxis(GamepadAxis::TriggerRight, 0.0f);
    engine.RunFrame(engine::kFixedFrameSeconds);
    check(input.GetAxis(GamepadAxis::TriggerRight) == 0.0f, "the right trigger back at rest");
    return failures == 0 ? 0 : 1;
}
