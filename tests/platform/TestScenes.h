#pragma once
#include "engine/core/Scene.h"

namespace testscenes {

// A lit red box straight ahead of the main camera, a white caption on a dark panel at the top
// left, a green image filled halfway at the bottom left, a green dial filled 3/8 of a turn
// clockwise from the bottom at the bottom right, and a yellow plate on the "Radar" layer
// under the box that only the radar camera (top right corner, top-down) shows.
void BuildLitBoxScene(engine::Scene& scene);
// At least 50,000 triangles of soldiers and boxes, and 200 widgets (150 images, 50 texts).
void BuildHeavyScene(engine::Scene& scene);

}  // namespace testscenes
