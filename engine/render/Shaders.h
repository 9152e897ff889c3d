#pragma once
#include <string_view>

namespace engine::shaders {

// The GLSL of engine/render/shaders/, embedded at build time (EmbedShaders.cmake): one constant a
// file, without a version line, which is the driver's to put first. Written for OpenGL 3.3 core and
// OpenGL ES 3.0 alike (fragment shaders state their float precision).
extern const std::string_view kMeshVertex;
extern const std::string_view kMeshFragment;
extern const std::string_view kUiVertex;
extern const std::string_view kUiFragment;

}  // namespace engine::shaders
