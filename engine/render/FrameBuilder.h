#pragma once
#include <cstddef>

#include "engine/core/Engine.h"
#include "engine/render/Frame.h"

namespace engine {

// Opaque items of one mesh and one material are drawn instanced from this many on.
inline constexpr size_t kMinInstances = 3;

// The world part of the frame, from the active and persistent scenes: the lighting (the first
// enabled Light, the first RenderSettings or their defaults); a CameraPass for each enabled Camera
// with a target texture; a clear of the whole window to the sky colour (black when no camera is
// enabled); then a CameraPass for each other enabled Camera. Cameras go by depth (the order of the
// scenes within one depth). A camera pass sees the enabled MeshRenderers of its culling mask (less
// its overlay mask) that have a mesh with triangles and a material: the opaque ones nearest first by
// bands of distance from the eye and within a band grouped by texture and material, runs of
// kMinInstances or more of one mesh and material instanced, the blended
// ones sorted by the distance of their object's origin from the camera, farthest first (equal
// distances keep scene order), after the camera's blob shadows; it lights with the kMaxPointLights
// point lights nearest the camera. The overlay layers it sees follow in a pass of their own with the
// camera's overlay projection, when anything is on them.
void AddWorldPasses(Engine& engine, Frame& frame);

}  // namespace engine
