#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Texture.h"

namespace texgen {

// What one texel of a surface is: its colour (0..1 per channel, as displayed) and its relief
// (0 deep .. 1 high), from which the normal map is made.
struct Texel {
    glm::vec3 colour{0.5f};
    float height = 0.5f;
};

// A square tile of texels, painted from a function of uv (texel centres, 0..1).
class Surface {
public:
    Surface(int size, const std::function<Texel(glm::vec2 uv)>& paint);

    int size() const { return size_; }
    const Texel& at(int x, int y) const;  // wraps around the edges

    // The colours as an RGBA8 texture, rows top to bottom, with v running up the tile.
    std::shared_ptr<engine::Texture> Albedo(std::string name) const;
    // A tangent-space normal map of the relief (x along u, y along v, z out of the surface),
    // encoded as 0.5 + 0.5 n; `depth` is how many texels the relief spans from 0 to 1.
    std::shared_ptr<engine::Texture> NormalMap(std::string name, float depth) const;

private:
    int size_;
    std::vector<Texel> texels_;  // row 0 is v = 1, the top of the image
};

// Mixes colours by t (0 gives a).
glm::vec3 Mix(const glm::vec3& a, const glm::vec3& b, float t);

}  // namespace texgen
