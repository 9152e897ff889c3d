#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Frame.h"

namespace engine {

// What talks to the GPU for the Renderer. A driver keeps GPU copies of the meshes and textures the
// frames show: made on first use, filled again when a texture's revision moves, dropped once the CPU
// object is gone. It issues one draw call for each DrawItem and each UiRun.
class RenderDriver {
public:
    virtual ~RenderDriver() = default;

    // Draws the frame's passes in order into the back buffer.
    virtual void Draw(const Frame& frame) = 0;
    // Returns once the GPU has carried out everything asked of it so far.
    virtual void Finish() = 0;
    // The picture last drawn, `size` pixels, RGBA rows top to bottom.
    virtual std::vector<std::uint8_t> ReadPixels(glm::ivec2 size) const = 0;
};

}  // namespace engine
