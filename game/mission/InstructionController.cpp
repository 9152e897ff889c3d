/*
 * Runs the tutorial as a chain of steps driven by touches on named UI elements. OnUpdate takes the
 * position of a new touch, matches the names of the elements under it against kStepKeys and calls
 * the step method found there. That method starts a Reveal sequence, which waits, hides the step's
 * own panel and shows the next control with its panel. Procced ends the tutorial by storing the
 * Instr setting, which OnStart reads to decide whether to set up the tutorial at all.
 */
#include "game/mission/InstructionController.h"

#include <string_view>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Canvas.h"
#include "game/progress/CrossScreen.h"
#include "game/progress/Keys.h"

namespace {

// Accepts null, so objects that are not set in the scene are skipped and a step can leave out a
// part of its reveal.
void Show(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

// The step a touched element starts, by its object name, in the order they are compared.
struct StepKey {
    // Compared exactly, including case: "Move" and "Rotate" have a capital, the other names do
    // not.
    std::string_view name;
    void (InstructionController::*step)();
};
constexpr StepKey kStepKeys[] = {
    {"Move", &InstructionController::Move},       {"Rotate", &InstructionController::Rotate},
    {"cronch", &InstructionController::Cronch},   {"jump", &InstructionController::Jump},
    {"shoot", &InstructionController::Shoot},     {"reload", &InstructionController::Reload},
    {"pick", &InstructionController::Pick},       {"switch", &InstructionController::Switch},
    {"zoom", &InstructionController::Zoom},       {"run", &InstructionController::Run},
    {"grenade", &InstructionController::Grenade}, {"health", &InstructionController::Run},
};

}  // namespace

void InstructionController::OnStart() {
    // Any value but 0 means the tutorial is done, and the controls then stay as the scene has
    // them.
    if (engine::Prefs().GetInt(keys::Instr) != 0) return;
    Show(moveObj, true);
    Show(rotateObj, false);
    Show(moveBtn, true);
    // The steps bring these back one after another, except grenadeBtn, autoFire, healthBtn and
    // pauseBtn, which no step shows.
    for (auto* control : {rotateBtn, cronchBtn, jumpBtn, runBtn, shootBtn, reloadBtn, switchBtn, zoomBtn,
                          pickBtn, grenadeBtn, autoFire, healthBtn, pauseBtn})
        Show(control, false);
    Show(skipBtn, true);
    Show(enemyCountBg, false);
    Show(timerBg, false);
}

void InstructionController::OnUpdate() {
    const auto& input = engine::GetInput();
    // Reacts to the first touch in the frame it begins, so a finger held on a control does not
    // start its step again every frame.
    if (input.touchCount() == 0 || input.GetTouch(0).phase != engine::TouchPhase::Began) return;
    m_PointerEventData = {input.GetTouch(0).position};
    // Every UI element under the touch, on every canvas: the controls live on the touch kit's and
    // the mission's canvases, not on the tutorial's own.
    for (auto* hit : engine::GraphicRaycaster::RaycastAll(m_PointerEventData.position)) {
        const std::string& name = hit->gameObject().name();
        for (const auto& key : kStepKeys) {
            if (name == key.name) {
                (this->*key.step)();
                // Ends the search for this element only; the outer loop goes on, so elements that
                // overlap under the touch can each start a step.
                break;
            }
        }
    }
}

// Runs as a sequence, so the current panel stays readable during the wait while the game goes on.
// The pointers are used after the wait, so the objects must still exist then.
engine::Sequence InstructionController::Reveal(double wait, engine::GameObject* hide,
                                               engine::GameObject* show, engine::GameObject* alsoShow) {
    co_await engine::Wait(wait);
    Show(hide, false);
    Show(show, true);
    Show(alsoShow, true);
}

void InstructionController::StartStep(double wait, engine::GameObject* hide, engine::GameObject* show,
                                      engine::GameObject* alsoShow) {
    StartSequence(Reveal(wait, hide, show, alsoShow));
}

// The chain runs Move, Rotate, Cronch, Jump, Shoot, Reload, Pick, Switch, Zoom, Run. Here, three
// seconds after the touch, moveObj goes and rotateBtn and rotateObj appear together.
void InstructionController::Move() {
    StartStep(3.0, moveObj, rotateBtn, rotateObj);
}
void InstructionController::Rotate() {
    StartStep(4.0, rotateObj, cronchBtn, cronchObj);
}
void InstructionController::Cronch() {
    StartStep(2.0, cronchObj, jumpBtn, jumpObj);
}
void InstructionController::Jump() {
    StartStep(2.0, jumpObj, shootBtn, shootObj);
}
void InstructionController::Shoot() {
    StartStep(3.0, shootObj, reloadBtn, reloadObj);
}
void InstructionController::Reload() {
    StartStep(2.0, reloadObj, pickBtn, pickObj);
}
void InstructionController::Pick() {
    StartStep(2.0, pickObj, switchBtn, switchObj);
}
void InstructionController::Switch() {
    StartStep(2.0, switchObj, zoomBtn, zoomObj);
}
void InstructionController::Zoom() {
    StartStep(2.0, zoomObj, runBtn, runObj);
}
void InstructionController::Run() {
    // The last link: no further control follows, just the closing panel.
    StartStep(2.0, runObj, thanksObj);
}
void InstructionController::Grenade() {
    // Stands outside the chain: it hides its own panel and reveals nothing.
    StartStep(2.0, grenadeObj, nullptr);
}

void InstructionController::Procced() {
    // Must be stored before the scene loads, because OnStart in the new scene reads it and would
    // otherwise set up the tutorial again.
    engine::Prefs().SetInt(keys::Instr, 1);
    // A map opened straight from the console has no selection; reload the scene that is open then.
    const std::string& selected = progress::CrossScreen::loadedLevelName;
    engine::Engine::Current().LoadScene(selected.empty() ? scene().name() : selected);
}
