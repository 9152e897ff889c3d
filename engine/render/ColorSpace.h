#pragma once
#include <glm/glm.hpp>

namespace engine {

// Colours are authored as they look (sRGB); light adds and multiplies in linear light. The world's
// shaders turn their result back with the same 2.2 power (to within 1.5 in 255), so an unlit colour
// shows as authored.
inline glm::vec3 LinearFromSrgb(glm::vec3 color) {
    return glm::pow(glm::max(color, glm::vec3(0.0f)), glm::vec3(2.2f));
}

}  // namespace engine
