#pragma once
#include "engine/core/Engine.h"
#include "engine/render/Frame.h"

namespace engine {

// The world part of the frame, from the active and persistent scenes: the lighting (the first
// enabled Light, the first RenderSettings or their defaults), a clear of the whole window to the sky
// colour (black when no camera is enabled), then a CameraPass for each enabled Camera by depth (the
// order of the scenes within one depth), seeing the enabled MeshRenderers of its culling mask that have
// a mesh with triangles and a material. Transparent materials are sorted by the distance of their
// object's origin from the camera, farthest first; equal distances keep scene order.
void AddWorldPasses(Engine& engine, Frame& frame);

}  // namespace engine
