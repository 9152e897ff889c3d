/*
 * Lets keys, mouse and gamepad drive the same tutorial steps that touches do. Each update first
 * sets the instruction texts for the device in use, then goes through the steps and asks
 * ActionBegan whether the player has just done what a visible step waits for. If so, the matching
 * row of kRules names the InstructionController method to call. started_ holds back repeats, and
 * the stick values kept at the end of the update let the next one tell a fresh push from a held
 * one.
 */
#include "game/mission/InstructionInputs.h"

#include <cctype>

#include "engine/core/Engine.h"
#include "game/mission/InstructionController.h"
#include "kits/touch/TouchControls.h"

using touch::Action;
using touch::Control;

namespace {

using Step = InstructionInputs::Step;

// The tutorial's step operation that each step's action starts, and the action it waits for (the
// move and the look steps wait for the sticks, the mouse or the move keys instead).
struct StepRule {
    void (InstructionController::*start)();
    Action action;
    const char* keys;  // the instruction with {} for the action's key or button
    // Null where the text in keys serves the gamepad too, with only the name put into {} changing.
    const char* pad;
};

// clang-format off
constexpr StepRule kRules[] = {
    {&InstructionController::Move,    Action::Forward,  "", "Push the left stick to walk."},
    {&InstructionController::Rotate,  Action::Forward,  "", "Push the right stick to look around."},
    {&InstructionController::Cronch,  Action::Crouch,   "Press {} to duck behind cover.", nullptr},
    {&InstructionController::Jump,    Action::Jump,     "Press {} to jump over obstacles.", nullptr},
    {&InstructionController::Grenade, Action::Grenade,  "Press {} to throw a grenade.", nullptr},
    {&InstructionController::Shoot,   Action::Fire,     "Press {} to shoot at the targets.", nullptr},
    {&InstructionController::Pick,    Action::Pick,     "Press {} to pick up what lies at your feet.", nullptr},
    {&InstructionController::Reload,  Action::Reload,   "Press {} to fill your magazine.", nullptr},
    {&InstructionController::Zoom,    Action::Zoom,     "Hold {} to aim down the sights.", nullptr},
    {&InstructionController::Switch,  Action::Switch,   "Press {}, a number key or turn the mouse wheel to change weapons.",
                                                        "Press {} to change weapons."},
    {&InstructionController::Run,     Action::Run,      "Hold {} while walking to sprint.", nullptr},
};
// clang-format on
static_assert(std::size(kRules) == static_cast<size_t>(Step::Count));

// The step's number is the row index, so the rows must stay in the order of the Step enum. The
// static_assert checks just their count, and Step::Count itself is not a valid argument.
const StepRule& RuleOf(Step step) {
    return kRules[static_cast<size_t>(step)];
}

// Replaces the first {} only; a text without one, such as the two stick instructions, comes back
// unchanged.
std::string Filled(const char* text, const std::string& name) {
    std::string out = text;
    if (const auto at = out.find("{}"); at != std::string::npos) out.replace(at, 2, name);
    return out;
}

// An object under a hidden parent counts as hidden, and so does a null one.
bool Shown(const engine::GameObject* object) {
    return object && object->activeInHierarchy();
}

}  // namespace

std::string InstructionInputs::InputText(Step step, engine::InputDevice device,
                                         const touch::Bindings& bindings, bool mouseCaptured) {
    const bool pad = device == engine::InputDevice::Gamepad;
    const StepRule& rule = RuleOf(step);
    if (step == Step::Move && !pad) {
        std::string keys;
        // Joined in this order with spaces, so bindings named W, A, S and D read "Press W A S D to
        // walk."
        for (Action a : {Action::Forward, Action::Left, Action::Back, Action::Right})
            keys += (keys.empty() ? "" : " ") + bindings.keyboard(a).Name();
        return "Press " + keys + " to walk.";
    }
    // The mouse turns the view only once it is captured, so until then the text asks for the click
    // first.
    if (step == Step::Rotate && !pad)
        return mouseCaptured ? "Move the mouse to look around."
                             : "Click in the view, then move the mouse to look around.";
    // Move and Rotate get here with a gamepad only. Their pad texts hold no {}, so the Forward
    // action in their rows has no effect on the result.
    const char* text = pad && rule.pad ? rule.pad : rule.keys;
    const touch::Binding& input = bindings.Of(rule.action, pad);
    std::string name = input.Name();
    // "Left mouse" reads "the left mouse button" in a sentence.
    if (input.onMouse())
        name = "the " + std::string(1, static_cast<char>(std::tolower(name[0]))) + name.substr(1) + " button";
    return Filled(text, name);
}

// Compares this frame's input with lastMove_ and lastLook_, so it must run before OnUpdate
// overwrites them.
bool InstructionInputs::ActionBegan(Step step) const {
    const auto* controls = touch::FindControls();
    if (!controls) return false;
    switch (step) {
        case Step::Move:
            // Counts a push from rest: going from (0, 0) to (0, 0.4) begins the step, going on to
            // (0, 0.8) does not. A stick already held when the instruction appears has to be let
            // go first.
            return controls->moveByInput() != glm::vec2(0.0f) && lastMove_ == glm::vec2(0.0f);
        case Step::Rotate:
            return controls->lookByInput() != glm::vec2(0.0f) && lastLook_ == glm::vec2(0.0f);
        case Step::Switch:
            // Slot numbers start at 0, so a negative value means that no slot was asked for.
            if (controls->slotRequested() >= 0) return true;
            // The wheel steps weapons; the switch action does too and is seen below.
            if (controls->weaponStep() != 0 && !controls->Pressed(Control::Switch)) return true;
            break;
        default:
            break;
    }
    return controls->PressedByInput(RuleOf(step).action);
}

void InstructionInputs::ShowTexts(engine::InputDevice device) {
    const auto* controls = touch::FindControls();
    // Missing controls count as touch. The code below reads controls only when touch is false, so
    // this also keeps it from using a null pointer.
    const bool touch = device == engine::InputDevice::Touch || !controls;
    for (const StepView& view : steps) {
        // Hidden steps keep their old texts; they are brought up to date in the first update that
        // finds them shown.
        if (!Shown(view.panel)) continue;
        if (view.touchText) view.touchText->gameObject().SetActive(touch);
        if (view.picture) view.picture->SetActive(touch);
        if (view.inputText) {
            view.inputText->gameObject().SetActive(!touch);
            if (!touch)
                view.inputText->SetText(
                    InputText(view.step, device, controls->settings.bindings, controls->mouseCaptured()));
        }
    }
    if (skipHint) {
        skipHint->gameObject().SetActive(!touch);
        skipHint->SetText(device == engine::InputDevice::Gamepad ? "or press Start" : "or press Enter");
    }
}

void InstructionInputs::OnUpdate() {
    const engine::InputDevice device = engine::GetInput().device();
    ShowTexts(device);
    const auto* controls = touch::FindControls();
    if (!tutorial || !controls) return;
    for (const StepView& view : steps) {
        // A reference, so the assignments below change the stored flag.
        bool& started = started_[static_cast<size_t>(view.step)];
        // Hiding the panel clears the flag, so the step can be started again the next time it is
        // shown.
        if (!Shown(view.panel)) {
            started = false;
            continue;
        }
        // The panel stays visible for the seconds that the started step waits, and the flag keeps
        // a second key press in that time from starting the step twice.
        if (started || !Shown(view.control) || !ActionBegan(view.step)) continue;
        started = true;
        (tutorial->*RuleOf(view.step).start)();
    }
    // Stored after the loop, because ActionBegan needs the values of the previous update.
    lastMove_ = controls->moveByInput();
    lastLook_ = controls->lookByInput();
}
