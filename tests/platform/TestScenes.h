#pragma once
#include "engine/core/Scene.h"

namespace testscenes {

// A lit red box straight ahead of the main camera, a white caption on a dark panel at the top
// left, a green image filled halfway at the bottom left, a green dial filled 3/8 of a turn
// clockwise from the bottom at the bottom right, and a yellow plate on the "Radar" layer
// under the box that only the radar camera (top right corner, top-down) shows.
void BuildLitBoxScene(engine::Scene& scene);
// The world's shading, seen from a camera at (0, 1.6, -6) looking along +z at a 60-degree field of
// view, under a sky with a gradient and clouds, a sun from behind the camera's upper left:
// - a ground of grainy noise, and a round blob shadow on it under a marker at (-1, 0, -2);
// - a block turned 45 degrees at (-2.5, 0.75, 0): its left face in the sun, its right face in shade;
// - a wall across z = 2.8 .. 3.2 (x -6 .. 6, up to 4 m), with a dark decal on its face at (1.5, 2.5)
//   and an orange additive glow in front of it at (-0.5, 2.5);
// - a warm point light near the wall at (3.5, 1, 2.3);
// - on the view-model layer (kViewModelLayer, drawn over the world) a blue box at (1.2, 1.0, 3.4)
//   whose front face lies inside the wall;
// - a camera drawing a magenta box with a yellow one on top, of their own layer, into a 128 x 128
//   texture, which an Image shows at the canvas's top right (1100, 20, 160, 160) over the sky.
void BuildFeatureScene(engine::Scene& scene);
inline constexpr int kViewModelLayer = 12;
// At least 50,000 triangles of soldiers and boxes, and 200 widgets (150 images, 50 texts).
void BuildHeavyScene(engine::Scene& scene);

}  // namespace testscenes
