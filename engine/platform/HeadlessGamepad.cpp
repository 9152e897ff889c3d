/*
 * Sets button and axis changes on an SDL virtual joystick and moves the controller events they
 * cause into the input before the call returns. The first change attaches the pad; each later one
 * sets the joystick's state and pumps SDL at once. If attaching fails, that change and those after
 * it are queued on the input directly, so callers need not know which way was taken.
 */
#include "engine/platform/HeadlessGamepad.h"

#include <string>

#include "engine/platform/SdlControllers.h"

namespace engine {

namespace {

class HeadlessGamepad final : public VirtualGamepad {
public:
    HeadlessGamepad(Input& input, Logbook& log) : input_(input), log_(log) {}
    // Undoes Attach in reverse: the controller is closed before its device is detached, and the
    // subsystem goes last. Each test skips a step that was never reached, so a half-finished
    // attach is cleaned up too.
    ~HeadlessGamepad() override {
        if (pad_) SDL_GameControllerClose(pad_);
        if (index_ >= 0) SDL_JoystickDetachVirtual(index_);
        if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    HeadlessGamepad(const HeadlessGamepad&) = delete;
    HeadlessGamepad& operator=(const HeadlessGamepad&) = delete;

    void SetButton(GamepadButton button, bool down) override {
        if (button == GamepadButton::Count) return;
        if (!Attach()) return input_.QueueGamepadButton(button, down);
        SDL_JoystickSetVirtualButton(joystick_, sdl::ButtonOf(button), down ? SDL_PRESSED : SDL_RELEASED);
        Pump();
    }
    void SetAxis(GamepadAxis axis, float value) override {
        if (axis == GamepadAxis::Count) return;
        if (!Attach()) return input_.QueueGamepadAxis(axis, value);
        SDL_JoystickSetVirtualAxis(joystick_, sdl::AxisOf(axis), sdl::RawAxis(axis, value));
        Pump();
    }

private:
    bool Attach() {
        if (joystick_) return true;
        if (failed_) return false;
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
        // Each step runs only if the one before it worked, so a null joystick at the end stands
        // for a failure anywhere in the chain.
        if (started_) index_ = sdl::AttachVirtualController();
        if (index_ >= 0) pad_ = SDL_GameControllerOpen(index_);
        if (pad_) joystick_ = SDL_GameControllerGetJoystick(pad_);
        if (!joystick_) {
            failed_ = true;
            log_.Write(std::string("No virtual gamepad (") + SDL_GetError() +
                       "): the pad's changes go to the input directly");
            return false;
        }
        for (GamepadAxis trigger : {GamepadAxis::TriggerLeft, GamepadAxis::TriggerRight})
            SDL_JoystickSetVirtualAxis(joystick_, sdl::AxisOf(trigger), sdl::RawAxis(trigger, 0.0f));
        Pump();
        return true;
    }

    // SDL turns the joystick's changes into controller events as it updates; they go to the input now,
    // and nothing else waits in SDL's queue.
    void Pump() {
        SDL_GameControllerUpdate();
        SDL_Event events[32];
        // Takes up to 32 events a turn until none are left: 40 waiting events come out as 32, then
        // 8, and the next call's 0 ends the loop, as would a negative error result.
        for (int n; (n = SDL_PeepEvents(events, 32, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT)) > 0;)
            for (int i = 0; i < n; ++i) sdl::QueueControllerEvent(events[i], input_);
    }

    Input& input_;
    Logbook& log_;
    bool started_ = false;
    bool failed_ = false;
    int index_ = -1;
    SDL_GameController* pad_ = nullptr;
    SDL_Joystick* joystick_ = nullptr;
};

}  // namespace

std::unique_ptr<VirtualGamepad> MakeHeadlessGamepad(Input& input, Logbook& log) {
    return std::make_unique<HeadlessGamepad>(input, log);
}

}  // namespace engine
