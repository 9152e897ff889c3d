/*
 * Translates between the engine's gamepad enums and SDL's. Two tables, indexed by the engine's
 * enum values, give the SDL side; the way back searches the same tables, so both directions agree
 * by construction. Incoming controller events take the way back and end up in Input's queue, while
 * values meant for the virtual joystick are scaled to SDL's raw range by RawAxis.
 */
#include "engine/platform/SdlControllers.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace engine::sdl {

namespace {

// Runs AxisOf backwards by trying each engine axis in turn. An SDL axis that matches none gives
// false and leaves `out` untouched.
bool PadAxisOf(Uint8 axis, GamepadAxis& out) {
    for (int a = 0; a < static_cast<int>(GamepadAxis::Count); ++a)
        if (AxisOf(static_cast<GamepadAxis>(a)) == axis) {
            out = static_cast<GamepadAxis>(a);
            return true;
        }
    return false;
}

// The same search for buttons. SDL has buttons the table lacks, the guide button for one; those
// give false and nothing is queued for them.
bool PadButtonOf(Uint8 button, GamepadButton& out) {
    for (int b = 0; b < static_cast<int>(GamepadButton::Count); ++b)
        if (ButtonOf(static_cast<GamepadButton>(b)) == button) {
            out = static_cast<GamepadButton>(b);
            return true;
        }
    return false;
}

}  // namespace

SDL_GameControllerButton ButtonOf(GamepadButton button) {
    // Indexed by the value of GamepadButton, so the entries must stand in that enum's order, one
    // for each value below Count. Count itself is not a valid argument.
    static constexpr SDL_GameControllerButton kButtons[] = {SDL_CONTROLLER_BUTTON_A,
                                                            SDL_CONTROLLER_BUTTON_B,
                                                            SDL_CONTROLLER_BUTTON_X,
                                                            SDL_CONTROLLER_BUTTON_Y,
                                                            SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
                                                            SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
                                                            SDL_CONTROLLER_BUTTON_BACK,
                                                            SDL_CONTROLLER_BUTTON_START,
                                                            SDL_CONTROLLER_BUTTON_LEFTSTICK,
                                                            SDL_CONTROLLER_BUTTON_RIGHTSTICK,
                                                            SDL_CONTROLLER_BUTTON_DPAD_UP,
                                                            SDL_CONTROLLER_BUTTON_DPAD_DOWN,
                                                            SDL_CONTROLLER_BUTTON_DPAD_LEFT,
                                                            SDL_CONTROLLER_BUTTON_DPAD_RIGHT};
    return kButtons[static_cast<size_t>(button)];
}

SDL_GameControllerAxis AxisOf(GamepadAxis axis) {
    static constexpr SDL_GameControllerAxis kAxes[] = {
        SDL_CONTROLLER_AXIS_LEFTX,  SDL_CONTROLLER_AXIS_LEFTY,       SDL_CONTROLLER_AXIS_RIGHTX,
        SDL_CONTROLLER_AXIS_RIGHTY, SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT};
    return kAxes[static_cast<size_t>(axis)];
}

Sint16 RawAxis(GamepadAxis axis, float value) {
    const bool trigger = axis == GamepadAxis::TriggerLeft || axis == GamepadAxis::TriggerRight;
    // A trigger's 0..1 is stretched over all 65536 raw values: 0 gives -32768 and 1 gives 32767. A
    // stick's -1..1 is symmetric about zero: -1 gives -32767, 0 gives 0.
    const float v = trigger ? std::clamp(value, 0.0f, 1.0f) * 65535.0f - 32768.0f
                            : std::clamp(value, -1.0f, 1.0f) * 32767.0f;
    // The bounds carry an L because std::clamp needs one type for all three arguments and lround
    // returns long.
    return static_cast<Sint16>(std::clamp(std::lround(v), -32768L, 32767L));
}

bool QueueControllerEvent(const SDL_Event& e, Input& input) {
    switch (e.type) {
        case SDL_CONTROLLERAXISMOTION:
            // Raw -32768 over 32767 falls just below -1, which the clamp pulls back. SDL's
            // controller events report triggers from 0 to 32767, so they arrive as 0..1 without
            // the rescaling RawAxis does.
            if (GamepadAxis axis; PadAxisOf(e.caxis.axis, axis))
                input.QueueGamepadAxis(axis,
                                       std::clamp(static_cast<float>(e.caxis.value) / 32767.0f, -1.0f, 1.0f));
            // True even when the engine has no such axis: the event was a controller's, so the
            // caller need not offer it elsewhere.
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (GamepadButton button; PadButtonOf(e.cbutton.button, button))
                input.QueueGamepadButton(button, e.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        default:
            return false;
    }
}

int AttachVirtualController() {
    SDL_VirtualJoystickDesc desc;
    // Clears the callbacks and other fields not set below, which SDL would otherwise read from
    // uninitialised memory.
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Huntdown virtual gamepad";
    return SDL_JoystickAttachVirtualEx(&desc);
}

}  // namespace engine::sdl
