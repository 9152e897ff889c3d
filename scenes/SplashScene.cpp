#include "game/frontend/LoadingSplash.h"
#include "scenes/AdManagerObject.h"
#include "scenes/FrontendScenes.h"
#include "scenes/Ui.h"

namespace scenes {

using namespace ui;

void BuildSplash(engine::Scene& scene) {
    auto& canvas = MakeCanvas(scene);
    FullPanel(canvas, "Background", colors::Background);
    auto& title = Label(canvas, "Title", "HUNTDOWN", {0, -60, 900, 130}, Anchor::Center, 112);
    title.bold = true;
    Label(canvas, "Tagline", "Find them. Stop them.", {0, 50, 700, 40}, Anchor::Center, 30,
          engine::Text::Align::Center, colors::MutedText);
    auto& typing = Label(canvas, "typingText", "", {0, 150, 1000, 44}, Anchor::Bottom, 32);
    Spinner(canvas, {0, 60, 64, 64}, Anchor::Bottom);

    auto& splash = scene.CreateObject("LoadingSplash", &canvas).AddComponent<LoadingSplash>();
    splash.typingText = &typing;
    FadeCover(canvas);
    AddAdManager(scene);
}

}  // namespace scenes
