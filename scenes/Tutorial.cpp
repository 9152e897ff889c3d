#include "scenes/Tutorial.h"

#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/ui/Canvas.h"
#include "game/mission/InstructionController.h"
#include "game/mission/ShootingRange.h"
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

// Where the picture of a step points: at the element a touch must reach.
glm::vec2 KeyPoint(GameObject& control, std::string_view key) {
    auto* element = KeyElement(control, key);
    auto* rect = (element ? element : &control)->GetComponent<RectTransform>();
    return rect ? rect->WorldRect().center() : glm::vec2(640, 360);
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
    auto& canvas = b.Canvas(scene, "Instructions", {.parent = &range, .sortingOrder = 20});
    auto& tutorial = canvas.AddComponent<InstructionController>();
    const auto sign = paint::TouchSign();

    // One panel per step: a text, and a picture on the control to touch.
    struct Step {
        GameObject** panel;
        const char* name;
        const char* text;
        GameObject* control;
        const char* key;
    };
    const Step steps[] = {
        {&tutorial.moveObj, "moveObj", "Drag the stick at the bottom left to walk.", controls.moveBtn,
         "Move"},
        {&tutorial.rotateObj, "rotateObj", "Swipe on the right of the screen to look around.",
         controls.rotateBtn, "Rotate"},
        {&tutorial.cronchObj, "cronchObj", "Touch the crouch button to duck behind cover.",
         controls.cronchBtn, "cronch"},
        {&tutorial.jumpObj, "jumpObj", "Touch the jump button to jump over obstacles.", controls.jumpBtn,
         "jump"},
        {&tutorial.grenadeObj, "grenadeObj", "Touch the grenade button to throw a grenade.",
         controls.grenadeBtn, "grenade"},
        {&tutorial.shootObj, "shootObj", "Touch the fire button to shoot at the targets.", controls.shootBtn,
         "shoot"},
        {&tutorial.pickObj, "pickObj", "Touch the pick button to pick up what lies at your feet.",
         controls.pickBtn, "pick"},
        {&tutorial.reloadObj, "reloadObj", "Touch the reload button to fill your magazine.",
         controls.reloadBtn, "reload"},
        {&tutorial.zoomObj, "zoomObj", "Touch the zoom button to aim down the sights.", controls.zoomBtn,
         "zoom"},
        {&tutorial.switchObj, "switchObj", "Touch the switch button to change weapons.", controls.switchBtn,
         "switch"},
        {&tutorial.runObj, "runObj", "Touch the run button to sprint.", controls.runBtn, "run"},
        {&tutorial.thanksObj, "thanksObj", "Well done, soldier! You are ready for the real mission.", nullptr,
         ""},
    };
    constexpr float kPicture = 48.0f;
    for (const auto& step : steps) {
        // Between the health display and the radar view, above the briefing panel that opens the mission.
        auto& panel = b.Panel(canvas, step.name, {340, 92, 410, 84}, Anchor::TopLeft, c.dim, Taps::Pass);
        b.Label(panel, "Text", {8, 0, 394, 84}, Anchor::TopLeft, step.text, {.size = 22, .wrap = true});
        if (step.control) {
            // A control named otherwise (the mission's fire button) gets the step key on top of it.
            if (!KeyElement(*step.control, step.key))
                b.FullPanel(*step.control, step.key, kClear, Taps::Take);
            const glm::vec2 at = KeyPoint(*step.control, step.key);
            const Rect frame = panel.GetComponent<RectTransform>()->WorldRect();
            b.Picture(panel, "Picture",
                      {at.x - kPicture / 2 - frame.x, at.y - kPicture / 2 - frame.y, kPicture, kPicture},
                      Anchor::TopLeft, sign, c.accent);
        }
        panel.SetActive(false);
        *step.panel = &panel;
    }
    auto procced = [&tutorial] { tutorial.Procced(); };
    // Skip, on screen from the start; and the finish button on the thank-you panel.
    auto& skip = b.Button(canvas, "Procced", {24, 16, 140, 56}, Anchor::TopRight, "SKIP", c.neutral);
    skip.AddListener(procced);
    skip.gameObject().SetActive(false);
    b.Button(*tutorial.thanksObj, "Procced", {0, 84, 260, 64}, Anchor::Top, "START MISSION", c.primary,
             b.Caption(26))
        .AddListener(procced);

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
