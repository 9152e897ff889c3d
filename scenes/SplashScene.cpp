/*
 * Assembles the boot screen in the menu theme's colours: background, title and tagline, an empty
 * text line, a spinner, a fade cover and the ad manager's object.
 */
#include "game/frontend/LoadingSplash.h"
#include "scenes/AdManagerObject.h"
#include "scenes/FrontendScenes.h"
#include "scenes/WidgetBuilder.h"

namespace scenes {

using namespace ui;

void BuildSplash(engine::Scene& scene) {
    const WidgetBuilder b(kMenuTheme);
    const Palette& c = b.colours();
    auto& canvas = b.Canvas(scene, "Canvas");
    b.FullPanel(canvas, "Background", c.background);
    b.Label(canvas, "Title", {0, -60, 900, 130}, Anchor::Center, "HUNTDOWN", {.size = 112, .bold = true});
    b.Label(canvas, "Tagline", {0, 50, 700, 40}, Anchor::Center, "Find them. Stop them.",
            {.size = 30, .colour = c.mutedText});
    auto& typing = b.Label(canvas, "typingText", {0, 150, 1000, 44}, Anchor::Bottom, "", {.size = 32});
    b.Spinner(canvas, {0, 60, 64, 64}, Anchor::Bottom);

    // The text line must exist before this step, because the component receives a pointer to it;
    // the line has to stay alive as long as the component uses it.
    auto& splash = scene.CreateObject("LoadingSplash", &canvas).AddComponent<LoadingSplash>();
    splash.typingText = &typing;
    b.FadeCover(canvas);
    AddAdManager(scene);
}

}  // namespace scenes
