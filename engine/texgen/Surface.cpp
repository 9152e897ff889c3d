/*
 * Calls a paint function once for each texel of a square grid and keeps the results, then turns
 * them into two RGBA8 textures: the colours as they are, and normals worked out from the slopes of
 * the heights. Painting is done in the constructor alone, so both textures come from the same
 * texels and can be made in any order.
 */
#include "engine/texgen/Surface.h"

#include <algorithm>
#include <cmath>

namespace texgen {

namespace {

std::uint8_t Byte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

glm::vec3 Mix(const glm::vec3& a, const glm::vec3& b, float t) {
    return a + (b - a) * t;
}

// A size below 1 becomes 1, which keeps the division for the step and the remainders in at() away
// from zero.
Surface::Surface(int size, const std::function<Texel(glm::vec2 uv)>& paint) : size_(std::max(size, 1)) {
    texels_.resize(static_cast<size_t>(size_) * static_cast<size_t>(size_));
    const float step = 1.0f / static_cast<float>(size_);
    for (int y = 0; y < size_; ++y)
        for (int x = 0; x < size_; ++x) {
            // With size 4, x = 0..3 gives u = 0.125, 0.375, 0.625 and 0.875, and y = 0 gives v =
            // 0.875.
            const glm::vec2 uv{(static_cast<float>(x) + 0.5f) * step,
                               1.0f - (static_cast<float>(y) + 0.5f) * step};
            texels_[static_cast<size_t>(y) * static_cast<size_t>(size_) + static_cast<size_t>(x)] = paint(uv);
        }
}

const Texel& Surface::at(int x, int y) const {
    // The remainder of a negative number is negative or zero in C++, hence the second one: with
    // size 4, x = -1 gives -1, then 3.
    const int wx = ((x % size_) + size_) % size_, wy = ((y % size_) + size_) % size_;
    return texels_[static_cast<size_t>(wy) * static_cast<size_t>(size_) + static_cast<size_t>(wx)];
}

std::shared_ptr<engine::Texture> Surface::Albedo(std::string name) const {
    auto tex = std::make_shared<engine::Texture>();
    tex->name = std::move(name);
    tex->width = tex->height = size_;
    tex->rgba.reserve(texels_.size() * 4);
    for (const Texel& t : texels_) {
        tex->rgba.push_back(Byte(t.colour.r));
        tex->rgba.push_back(Byte(t.colour.g));
        tex->rgba.push_back(Byte(t.colour.b));
        tex->rgba.push_back(255);
    }
    return tex;
}

std::shared_ptr<engine::Texture> Surface::NormalMap(std::string name, float depth) const {
    auto tex = std::make_shared<engine::Texture>();
    tex->name = std::move(name);
    tex->width = tex->height = size_;
    tex->rgba.reserve(texels_.size() * 4);
    for (int y = 0; y < size_; ++y)
        for (int x = 0; x < size_; ++x) {
            // Central differences; row y - 1 is further up the tile (larger v).
            const float du = (at(x + 1, y).height - at(x - 1, y).height) * 0.5f * depth;
            const float dv = (at(x, y - 1).height - at(x, y + 1).height) * 0.5f * depth;
            // A height of 0.25 on the left and 0.75 on the right with depth 4 gives du = 1, so n
            // is about (-0.71, 0, 0.71) and the bytes are 37, 128, 218.
            const glm::vec3 n = glm::normalize(glm::vec3(-du, -dv, 1.0f));
            tex->rgba.push_back(Byte(0.5f + 0.5f * n.x));
            tex->rgba.push_back(Byte(0.5f + 0.5f * n.y));
            tex->rgba.push_back(Byte(0.5f + 0.5f * n.z));
            tex->rgba.push_back(255);
        }
    return tex;
}

}  // namespace texgen
