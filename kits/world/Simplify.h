#pragma once
#include <vector>

#include "engine/render/Mesh.h"

namespace world {

// Thins a baked mesh where nothing varies: an inner vertex whose neighbours all lie in its plane,
// face its way and carry its baked light (within `tolerance`) is folded into one of them, as long as
// no triangle turns over. Borders of surfaces keep every vertex, so no gap opens between a thinned
// face and its neighbour. `perVertex` (the bake's see-through owners) is kept in step.
void SimplifyUniformLight(engine::Mesh& mesh, std::vector<int>& perVertex, float tolerance = 0.02f);

}  // namespace world
