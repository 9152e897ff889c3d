#pragma once
#include "engine/core/Scene.h"

namespace testscenes {

// A lit red box straight ahead of the main camera, a white caption on a dark panel at the top
// left and a green image filled halfway at the bottom left.
void BuildLitBoxScene(engine::Scene& scene);
// At least 50,000 triangles of soldiers and boxes, and 200 widgets (150 images, 50 texts).
void BuildHeavyScene(engine::Scene& scene);

}  // namespace testscenes
