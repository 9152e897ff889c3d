#include "game/frontend/LevelObjective.h"
#include "scenes/FrontendScenes.h"
#include "scenes/Sounds.h"
#include "scenes/Ui.h"

namespace scenes {

using namespace ui;

void BuildLevelObjective(engine::Scene& scene) {
    auto& canvas = MakeCanvas(scene);
    auto& btnSound = ClickSound(canvas);
    auto& typeSound =
        scene.CreateObject("typeSound", &canvas).AddComponent<engine::AudioSource>(sounds::TypeLetter());
    FullPanel(canvas, "Background", colors::Background);

    auto& panel = FullPanel(canvas, "LevelObjective");
    auto& title = Label(panel, "Title", "MISSION BRIEFING", {0, 70, 900, 80}, Anchor::Top, 64);
    title.bold = true;
    auto& box = Panel(panel, "ObjectiveBox", {0, -20, 1000, 220}, Anchor::Center, colors::PanelFill);
    Label(box, "Heading", "Objective", {0, 24, 900, 40}, Anchor::Top, 30, engine::Text::Align::Center,
          colors::Accent);
    auto& objective = Label(box, "objectiveText", "", {0, 20, 960, 60}, Anchor::Center, 36);

    auto& briefing = panel.AddComponent<LevelObjective>();
    briefing.objectiveText = &objective;
    briefing.btnSound = &btnSound;
    briefing.typeSound = &typeSound;
    MakeButton(panel, "GameStartBtn", "START", {0, 90, 340, 90}, Anchor::Bottom, colors::Primary, 44)
        .AddListener([&briefing] { briefing.GameStartBtn(); });

    briefing.loading = &LoadingOverlay(canvas, "loading");
    FadeCover(canvas);
}

}  // namespace scenes
