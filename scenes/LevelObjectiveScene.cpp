/*
 * Builds the briefing screen as a tree of widgets under one canvas and wires it to a
 * LevelObjective component on the main panel. That component holds pointers to the objective
 * label, the two sounds and the loading overlay, and the start button calls into it.
 */
#include "game/frontend/LevelObjective.h"
#include "scenes/FrontendScenes.h"
#include "scenes/Sounds.h"
#include "scenes/WidgetBuilder.h"

namespace scenes {

using namespace ui;

void BuildLevelObjective(engine::Scene& scene) {
    const WidgetBuilder b(kMenuTheme);
    const Palette& c = b.colours();
    auto& canvas = b.Canvas(scene, "Canvas");
    auto& btnSound = sounds::ClickSound(canvas);
    auto& typeSound =
        scene.CreateObject("typeSound", &canvas).AddComponent<engine::AudioSource>(sounds::TypeLetter());
    b.FullPanel(canvas, "Background", c.background);

    auto& panel = b.FullPanel(canvas, "LevelObjective");
    b.Label(panel, "Title", {0, 70, 900, 80}, Anchor::Top, "MISSION BRIEFING", {.size = 64, .bold = true});
    auto& box = b.Panel(panel, "ObjectiveBox", {0, -20, 1000, 220}, Anchor::Center, c.panel);
    b.Label(box, "Heading", {0, 24, 900, 40}, Anchor::Top, "Objective", {.size = 30, .colour = c.accent});
    // Created without text; LevelObjective gets the label through the pointer set below.
    auto& objective = b.Label(box, "objectiveText", {0, 20, 960, 60}, Anchor::Center, "", {.size = 36});

    auto& briefing = panel.AddComponent<LevelObjective>();
    briefing.objectiveText = &objective;
    briefing.btnSound = &btnSound;
    briefing.typeSound = &typeSound;
    // The listener refers to the component itself, not to a local, so it stays valid after this
    // function returns. It reads the component's fields at the click, which is why the overlay can
    // be assigned afterwards.
    b.Button(panel, "GameStartBtn", {0, 90, 340, 90}, Anchor::Bottom, "START", c.primary, b.Caption(44))
        .AddListener([&briefing] { briefing.GameStartBtn(); });

    briefing.loading = &b.LoadingOverlay(canvas, "loading");
    b.FadeCover(canvas);
}

}  // namespace scenes
