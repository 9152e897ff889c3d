#include "scenes/Tutorial.h"

#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/ui/Canvas.h"
#include "game/mission/InstructionController.h"
#include "game/mission/InstructionInputs.h"
#include "game/mission/ShootingRange.h"
#include "scenes/MissionUi.h"
#include "scenes/PaintedTextures.h"
#include "scenes/Solids.h"
#include "scenes/WidgetBuilder.h"

namespace scenes {

using namespace ui;
using engine::RectTransform;

namespace {

// The first widget named `key` in the control's subtree that touches can hit, if any.
GameObject* KeyElement(GameObject& control, std::string_view key) {
    if (control.name() == key)
        if (auto* g = control.GetComponent<engine::Graphic>(); g && g->raycastTarget) return &control;
    for (auto* child : control.children())
        if (auto* found = KeyElement(*child, key)) return found;
    return nullptr;
}

}  // namespace

InstructionController& AddTutorial(engine::Scene& scene, GameObject& player, const TutorialControls& controls,
                                   glm::vec3 practiceSpot, float yawDegrees) {
    // The practice area: a spot facing three targets. The tutorial's canvas hangs under it, so once the
    // tutorial is done both are gone and no touch in the mission brings an instruction back.
    auto& range = scene.CreateObject("ShootingRange");
    range.transform().SetPosition(practiceSpot);
    auto& spot = scene.CreateObject("playerPoint", &range);
    spot.transform().SetPositionAndRotation(practiceSpot, engine::EulerDegrees(0, yawDegrees, 0));
    const glm::vec3 ahead = engine::EulerDegrees(0, yawDegrees, 0) * glm::vec3(0, 0, 1);
    const glm::vec3 side = glm::cross(glm::vec3(0, 1, 0), ahead);
    for (int i = -1; i <= 1; ++i) {
        auto& target = Solid(
            scene, "Target" + std::to_string(i + 1),
            practiceSpot + ahead * 10.0f + side * (3.0f * static_cast<float>(i)) + glm::vec3(0, 0.9f, 0),
            engine::Mesh::Box({1.2f, 1.8f, 0.1f}), {0.9f, 0.9f, 0.85f, 1}, &range);
        target.transform().SetRotation(engine::EulerDegrees(0, yawDegrees, 0));
        target.AddComponent<engine::BoxCollider>().size = {1.2f, 1.8f, 0.1f};  // stops the practice shots
    }
    auto& sr = range.AddComponent<ShootingRange>();
    sr.playerPostion = &player;
    sr.playerPoint = &spot;

    const WidgetBuilder b(kAidsTheme);
    const Palette& c = b.colours();
    // Over the mission's display and its objective panel, under its pop-ups and result panels.
    auto& canvas = b.Canvas(scene, "Instructions",
                            {.parent = &range, .sortingOrder = kTutorialSortingOrder, .wholeScreen = true});
    auto& tutorial = canvas.AddComponent<InstructionController>();
    auto& inputs = canvas.AddComponent<InstructionInputs>();
    inputs.tutorial = &tutorial;
    const auto sign = paint::TouchSign();

    // One panel per step: what to touch with a picture on it, and what to press on a keyboard or pad.
    using Step = InstructionInputs::Step;
    struct StepPanel {
        GameObject** panel;
        const char* name;
        const char* text;
        GameObject* control;
        const char* key;
        Step step;
    };
    const StepPanel steps[] = {
        {&tutorial.moveObj, "moveObj", "Drag the stick at the bottom left to walk.", controls.moveBtn, "Move",
         Step::Move},
        {&tutorial.rotateObj, "rotateObj", "Swipe on the right of the screen to look around.",
         controls.rotateBtn, "Rotate", Step::Rotate},
        {&tutorial.cronchObj, "cronchObj", "Touch the crouch button to duck behind cover.",
         controls.cronchBtn, "cronch", Step::Cronch},
        {&tutorial.jumpObj, "jumpObj", "Touch the jump button to jump over obstacles.", controls.jumpBtn,
         "jump", Step::Jump},
        {&tutorial.grenadeObj, "grenadeObj", "Touch the grenade button to throw a grenade.",
         controls.grenadeBtn, "grenade", Step::Grenade},
        {&tutorial.shootObj, "shootObj", "Touch the fire button to shoot at the targets.", controls.shootBtn,
         "shoot", Step::Shoot},
        {&tutorial.pickObj, "pickObj", "Touch the pick button to pick up what lies at your feet.",
         controls.pickBtn, "pick", Step::Pick},
        {&tutorial.reloadObj, "reloadObj", "Touch the reload button to fill your magazine.",
         controls.reloadBtn, "reload", Step::Reload},
        {&tutorial.zoomObj, "zoomObj", "Touch the zoom button to aim down the sights.", controls.zoomBtn,
         "zoom", Step::Zoom},
        {&tutorial.switchObj, "switchObj", "Touch the switch button to change weapons.", controls.switchBtn,
         "switch", Step::Switch},
        {&tutorial.runObj, "runObj", "Touch the run button to sprint.", controls.runBtn, "run", Step::Run},
    };
    constexpr float kPicture = 48.0f;
    // At the bottom between the move stick and the buttons on the right: clear of the objective panel
    // that opens the mission, and of the displays at the top.
    constexpr Rect kBox{-160, 20, 280, 100};
    const auto stepPanel = [&](const char* name, const char* text) -> GameObject& {
        auto& panel = b.Panel(canvas, name, kBox, Anchor::Bottom, c.dim, Taps::Pass);
        b.Label(panel, "Text", {8, 0, kBox.width - 16, kBox.height}, Anchor::TopLeft, text,
                {.size = 20, .wrap = true});
        panel.SetActive(false);
        return panel;
    };
    for (const auto& step : steps) {
        auto& panel = stepPanel(step.name, step.text);
        auto& touchText = *panel.FindChild("Text")->GetComponent<engine::Text>();
        auto& inputText = b.Label(panel, "InputText", {8, 0, kBox.width - 16, kBox.height}, Anchor::TopLeft,
                                  "", {.size = 20, .wrap = true});
        inputText.gameObject().SetActive(false);
        *step.panel = &panel;
        GameObject* picture = nullptr;
        if (step.control) {
            // A control named otherwise (the mission's fire button) gets the step key on top of it.
            GameObject* key = KeyElement(*step.control, step.key);
            if (!key) key = &b.FullPanel(*step.control, step.key, kClear, Taps::Take);
            // The picture sits on the element the touch must reach, wherever the window puts it.
            auto& image =
                b.Picture(panel, "Picture", {0, 0, kPicture, kPicture}, Anchor::TopLeft, sign, c.accent);
            image.rectTransform()->centredOn = key->GetComponent<RectTransform>()->HandleAs<RectTransform>();
            picture = &image.gameObject();
        }
        inputs.steps.push_back({step.step, &panel, step.control, &touchText, &inputText, picture});
    }
    tutorial.thanksObj = &stepPanel("thanksObj", "Well done, soldier! You are ready for the real mission.");
    auto procced = [&tutorial] { tutorial.Procced(); };
    // Skip, on screen from the start; and the finish button above the thank-you panel.
    auto& skip = b.Button(canvas, "Procced", {24, 16, 140, 56}, Anchor::TopRight, "SKIP", c.neutral);
    skip.AddListener(procced);
    skip.gameObject().SetActive(false);
    inputs.skipHint = &b.Label(skip.gameObject(), "KeyHint", {0, 58, 140, 24}, Anchor::TopLeft, "",
                               {.size = 18, .colour = c.accent});
    auto& start = b.Button(*tutorial.thanksObj, "Procced", {0, -72, 260, 64}, Anchor::Top, "START MISSION",
                           c.primary, b.Caption(26));
    start.AddListener(procced);
    // Both also answer Enter and Start while the player is training (the game has the keys then).
    for (engine::Button* button : {&skip, &start}) {
        button->hotkey = engine::Key::Enter;
        button->padHotkey = engine::GamepadButton::Start;
    }
    start.focusFirst = true;

    tutorial.moveBtn = controls.moveBtn, tutorial.rotateBtn = controls.rotateBtn;
    tutorial.cronchBtn = controls.cronchBtn, tutorial.jumpBtn = controls.jumpBtn;
    tutorial.grenadeBtn = controls.grenadeBtn, tutorial.shootBtn = controls.shootBtn;
    tutorial.pickBtn = controls.pickBtn, tutorial.reloadBtn = controls.reloadBtn;
    tutorial.zoomBtn = controls.zoomBtn, tutorial.switchBtn = controls.switchBtn;
    tutorial.runBtn = controls.runBtn, tutorial.autoFire = controls.autoFire;
    tutorial.healthBtn = controls.healthBtn, tutorial.pauseBtn = controls.pauseBtn;
    tutorial.skipBtn = &skip.gameObject();
    tutorial.enemyCountBg = controls.enemyCountBg, tutorial.timerBg = controls.timerBg;
    return tutorial;
}

}  // namespace scenes
