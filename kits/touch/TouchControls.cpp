/*
 * Merges keyboard, mouse, gamepad and on-screen controls into one move, one look and one set of
 * action flags per frame. BeginFrame clears the frame's results, settles who holds the mouse,
 * reads the devices, copies that reading for the input-only getters, and then adds the touch
 * controls. Presses come from comparing held flags with the previous frame's, so BeginFrame has to
 * run once per frame. Pausing, healing and auto-fire work by operating the scene's own widgets,
 * found by name. Mouse capture spans frames, because an Escape shows only in the next frame
 * whether it paused the game.
 */
#include "kits/touch/TouchControls.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"
#include "kits/touch/TouchStick.h"

namespace touch {

using engine::GamepadAxis;
using engine::GamepadButton;
using engine::Key;
using engine::MouseButton;

namespace {

// A stick's reading with the dead zone taken out: 0 inside it, rising from there to 1 at the rim.
glm::vec2 PastDeadZone(glm::vec2 stick, float deadZone) {
    // With a zone of 0.2, a stick at 0.6 gives (0.6 - 0.2) / (1 - 0.2) = 0.5, so motion starts
    // from 0 at the zone's edge instead of jumping to 0.2.
    const float length = glm::length(stick);
    // The upper limit keeps the divisor below at 0.05 or more.
    const float zone = std::clamp(deadZone, 0.0f, 0.95f);
    // Also catches a centred stick with a zone of 0, where the division by length would be 0 / 0.
    if (length <= zone) return glm::vec2(0.0f);
    return stick / length * std::min((length - zone) / (1.0f - zone), 1.0f);
}

// Searches the parents too, so a graphic nested inside the look stick counts as the pad.
bool IsLookPad(const engine::Graphic& graphic) {
    auto* stick = graphic.gameObject().GetComponentInParent<TouchStick>();
    return stick && stick->kind == TouchStick::Kind::Look;
}

}  // namespace

TouchControls* FindControls() {
    return engine::Engine::HasCurrent() ? engine::Engine::Current().Find<TouchControls>() : nullptr;
}

bool TouchControls::InGameView(glm::vec2 point) {
    const auto hits = engine::GraphicRaycaster::RaycastAll(point);
    // Only the first hit decides: a widget listed ahead of the look pad makes the point part of
    // the UI.
    return hits.empty() || IsLookPad(*hits.front());
}

bool TouchControls::InPlay(engine::Engine& engine) const {
    return engine.time.timeScale > 0.0f && InGameView(engine::CanvasRect().center());
}

// The first answer holds for the rest of the frame, even if a click later in it opens a panel;
// BeginFrame drops it.
bool TouchControls::InPlayNow(engine::Engine& engine) {
    if (!inPlay_) inPlay_ = InPlay(engine);
    return *inPlay_;
}

bool TouchControls::touchShown() const {
    switch (settings.touchShown) {
        case TouchShown::Always:
            return true;
        case TouchShown::Never:
            return false;
        case TouchShown::Automatic:
            break;
    }
    // Without an engine or an input subsystem, automatic mode hides the controls.
    auto* input = engine::Engine::HasCurrent() ? engine::Engine::Current().Find<engine::Input>() : nullptr;
    return input && input->device() == engine::InputDevice::Touch;
}

void TouchControls::BeginFrame(engine::Engine& engine) {
    auto* input = engine.Find<engine::Input>();
    Flags held{}, tapped{};
    move_ = look_ = glm::vec2(0.0f);
    slotRequested_ = -1;
    weaponStep_ = 0;
    inPlay_.reset();

    if (input) {
        UpdateMouseCapture(engine, *input);
        ReadDevices(engine, *input, held);
    }
    // Copied before the touch controls are added, and so also before the length cap and
    // lookSensitivity are applied.
    inputMove_ = move_;
    inputLook_ = look_;
    for (size_t i = 0; i < held.size(); ++i) {
        inputPressed_[i] = held[i] && !inputWasHeld_[i];
        inputWasHeld_[i] = held[i];
    }

    // Hidden controls take no touches; they act on nothing either.
    if (touchShown()) ReadScreenControls(held, tapped);
    // Forward and right together give (1, 1), length 1.41, cut to about (0.71, 0.71) so diagonals
    // are no faster. Shorter moves keep their length, so a half-tilted stick still walks slowly.
    if (glm::length(move_) > 1.0f) move_ = glm::normalize(move_);
    look_ *= lookSensitivity;

    for (size_t i = 0; i < held.size(); ++i) {
        // A tap that began and ended between two frames never shows as held, so it is added from
        // the button's press count.
        pressed_[i] = (held[i] && !wasHeld_[i]) || tapped[i];
        wasHeld_[i] = held[i];
        held_[i] = held[i];
    }
    // The switch button means the next weapon, but a wheel step in the same frame wins.
    if (pressed_[Index(Control::Switch)] && weaponStep_ == 0) weaponStep_ = 1;
    const bool alwaysPause =
        input && (input->GetKeyDown(Key::Escape) || input->GetButtonDown(GamepadButton::Start));
    const bool hintWanted =
        input && captureMouse && !captured_ && input->device() == engine::InputDevice::Keyboard;
    // InPlayNow comes last so the widget search runs only when something needs it. It is asked
    // before ClickPause, whose click can change what is on screen.
    const bool inPlay =
        input && (hintWanted || pressed_[Index(Control::Health)] || pressed_[Index(Control::AutoFire)]) &&
        InPlayNow(engine);
    if (pressed_[Index(Control::Pause)] || alwaysPause) ClickPause(engine);
    if (inPlay && pressed_[Index(Control::Health)]) ClickNamed(engine, healthButton);
    if (inPlay && pressed_[Index(Control::AutoFire)])
        if (auto* object = engine.Find(autoFireToggle))
            if (auto* toggle = object->GetComponent<engine::Toggle>(); toggle && toggle->interactable())
                toggle->SetIsOn(!toggle->isOn());
    // inPlay can also be true because of a health or auto-fire press, so hintWanted is tested
    // again.
    mouseHint_ = inPlay && hintWanted;
}

void TouchControls::ReadDevices(engine::Engine& engine, const engine::InputState& input, Flags& held) {
    const Bindings& bindings = settings.bindings;
    // The mouse's buttons act only while the game holds the mouse, and not for the click that took it.
    if (swallowClick_ && !input.GetMouseButton(MouseButton::Left)) swallowClick_ = false;
    // A mouse button counts only while the mouse is captured; with the mouse free, the same click
    // belongs to the UI. Any action bound to the left button is silent until the capturing click
    // is released, while keys and the pad are not affected.
    const auto on = [&](Action a) {
        const Binding& key = bindings.keyboard(a);
        const bool keyHeld =
            key.onMouse()
                ? captured_ && !(swallowClick_ && key == Binding::Of(MouseButton::Left)) && key.Held(input)
                : key.Held(input);
        return keyHeld || bindings.gamepad(a).Held(input);
    };
    // Opposite keys held together cancel to 0.
    move_.x += (on(Action::Right) ? 1.0f : 0.0f) - (on(Action::Left) ? 1.0f : 0.0f);
    move_.y += (on(Action::Forward) ? 1.0f : 0.0f) - (on(Action::Back) ? 1.0f : 0.0f);
    const float deadZone = settings.padDeadZone;
    // Pads report forward (and up) as negative.
    const glm::vec2 leftStick =
        PastDeadZone({input.GetAxis(GamepadAxis::LeftX), -input.GetAxis(GamepadAxis::LeftY)}, deadZone);
    const glm::vec2 rightStick =
        PastDeadZone({input.GetAxis(GamepadAxis::RightX), -input.GetAxis(GamepadAxis::RightY)}, deadZone);
    move_ += leftStick;

    // Mouse y is negated because it grows downwards, while the stick's y was already negated
    // above; invert then flips both in the same way.
    const float invert = settings.invertLook ? -1.0f : 1.0f;
    if (captured_) {
        const glm::vec2 mouse = input.mouseDelta();
        // The mouse delta is already a distance, so it takes no frame time: 10 pixels at 0.15 turn
        // 1.5 degrees.
        look_ += glm::vec2(mouse.x, -mouse.y * invert) * mouseDegreesPerPixel * settings.mouseSensitivity;
    }
    // A stick gives a rate, so it is multiplied by the frame time: full tilt at 140 degrees per
    // second turns about 2.3 degrees in 1/60 s. Unscaled time keeps the turn speed the same when
    // the time scale changes.
    look_ += glm::vec2(rightStick.x, rightStick.y * invert) * padDegreesPerSecond * settings.padSensitivity *
             engine.time.unscaledDeltaTime;

    for (size_t i = 0; i < kActionCount; ++i) held[i] = on(static_cast<Action>(i));
    // Relies on the digit keys being consecutive in Key; if two go down together, the higher digit
    // wins.
    for (int n = 0; n <= 9; ++n)
        if (input.GetKeyDown(static_cast<Key>(static_cast<int>(Key::Num0) + n))) slotRequested_ = n;
    if (input.mouseWheel() > 0.0f) weaponStep_ = 1;
    if (input.mouseWheel() < 0.0f) weaponStep_ = -1;
}

void TouchControls::ReadScreenControls(Flags& held, Flags& tapped) {
    // Several buttons may share an action, so their states are joined with or. Handles of
    // destroyed buttons are skipped here and removed by the next Leave.
    for (auto& handle : buttons_) {
        TouchButton* button = handle.get();
        if (!button) continue;
        const size_t i = Index(button->control);
        held[i] = held[i] || button->held();
        // Taking the presses resets the count, so a tap is reported in one frame only.
        if (button->TakePresses() > 0) tapped[i] = true;
    }
    for (auto& handle : sticks_) {
        TouchStick* stick = handle.get();
        if (!stick) continue;
        if (stick->kind == TouchStick::Kind::Move) {
            move_ += stick->value();
        } else {
            // The delta is a drag distance, so no frame time is applied: 40 units at 0.25 turn 10
            // degrees.
            const glm::vec2 d = stick->TakeLookDelta();
            look_ += glm::vec2(d.x, -d.y) * touchDegreesPerUnit;
        }
    }
}

namespace {
template <typename T>
void JoinOnce(std::vector<engine::Handle<T>>& list, T& control) {
    // A second Join of the same control adds nothing; a duplicate stick would otherwise add its
    // move twice.
    if (std::find(list.begin(), list.end(), control.template HandleAs<T>()) == list.end())
        list.push_back(control.template HandleAs<T>());
}
template <typename T>
void LeaveList(std::vector<engine::Handle<T>>& list, T& control) {
    std::erase_if(list, [&control](const engine::Handle<T>& h) { return !h || h.get() == &control; });
}
}  // namespace

void TouchControls::Join(TouchButton& button) {
    JoinOnce(buttons_, button);
}
void TouchControls::Leave(TouchButton& button) {
    LeaveList(buttons_, button);
}
void TouchControls::Join(TouchStick& stick) {
    JoinOnce(sticks_, stick);
}
void TouchControls::Leave(TouchStick& stick) {
    LeaveList(sticks_, stick);
}

// Runs before ReadDevices, so a capture or release already governs this frame's mouse look and
// buttons.
void TouchControls::UpdateMouseCapture(engine::Engine& engine, engine::Input& input) {
    const bool frozen = engine.time.timeScale <= 0.0f;
    if (captured_) {
        if (frozen || !captureMouse) {
            ReleaseMouse(engine);
            // A freeze asks for the mouse back later; captureMouse being switched off does not.
            takeBackOnResume_ = captureMouse;
        } else if (input.GetKeyDown(Key::Escape)) {
            ReleaseMouse(engine);
            // ClickPause runs later in the frame, so whether this Escape pauses is not known yet.
            // The next call reads the flag together with frozen.
            releasedByEscape_ = true;
        }
        return;
    }
    // An Escape that paused the game brings the mouse back with play; one that paused nothing (no
    // pause button on screen) leaves it free. Resuming from the pause panel takes it however it was.
    if (std::exchange(releasedByEscape_, false)) takeBackOnResume_ = frozen;
    if (frozen && ResumeOnScreen(engine)) takeBackOnResume_ = captureMouse;
    const bool click = input.GetMouseButtonDown(MouseButton::Left);
    // Capture needs running time and either a pending request or a click. The widget search again
    // comes last.
    if (frozen || !captureMouse || !(takeBackOnResume_ || click) || !InPlayNow(engine)) return;
    // The request is used up even when another device is in use; the mouse then stays free until a
    // click in the game view.
    if (std::exchange(takeBackOnResume_, false) && input.device() == engine::InputDevice::Keyboard) {
        Capture(input);
    } else if (click && InGameView(input.mousePosition())) {
        Capture(input);
        // Without this, the click that takes the mouse would also fire.
        swallowClick_ = true;
    }
}

void TouchControls::Capture(engine::Input& input) {
    captured_ = true;
    input.SetRelativeMouse(true);
}

// Does nothing when the mouse is already free, so callers need not check.
void TouchControls::ReleaseMouse(engine::Engine& engine) {
    if (!captured_) return;
    captured_ = false;
    if (auto* input = engine.Find<engine::Input>()) input->SetRelativeMouse(false);
}

bool TouchControls::ResumeOnScreen(engine::Engine& engine) const {
    auto* object = engine.Find(resumeButton);
    auto* button = object ? object->GetComponent<engine::Button>() : nullptr;
    return button && button->interactable();
}

bool TouchControls::PausesNow(engine::Engine& engine) const {
    for (const std::string* name : {&resumeButton, &pauseButton})
        if (auto* object = engine.Find(*name))
            if (auto* button = object->GetComponent<engine::Button>(); button && button->interactable())
                return true;
    return false;
}

// The pause action pauses through the scene's own pause button, and resumes through its resume button.
void TouchControls::ClickPause(engine::Engine& engine) {
    // Resume is tried first and the first accepted click ends the loop, so one press can't resume
    // and pause again at once.
    for (const std::string* name : {&resumeButton, &pauseButton})
        if (auto* object = engine.Find(*name))
            if (auto* button = object->GetComponent<engine::Button>(); button && button->Click()) return;
}

void TouchControls::ClickNamed(engine::Engine& engine, const std::string& name) {
    if (auto* object = engine.Find(name))
        if (auto* button = object->GetComponent<engine::Button>()) button->Click();
}

// Capture and its pending flags must not outlive the scene, or the next one could seize the mouse
// without a click.
void TouchControls::SceneUnloading(engine::Engine& engine, engine::Scene&) {
    ReleaseMouse(engine);
    takeBackOnResume_ = releasedByEscape_ = swallowClick_ = false;
}

}  // namespace touch
