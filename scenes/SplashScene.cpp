#include "scenes/SplashScene.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace scenes {

void BuildSplash(engine::Scene& scene) {
    auto& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<engine::RectTransform>(engine::Rect{0, 0, 1280, 720});
    canvas.AddComponent<engine::GraphicRaycaster>();
}

}  // namespace scenes
