/*
 * Builds a texture of one colour by writing the same four bytes for each pixel.
 */
#include "engine/core/Texture.h"

namespace engine {

std::shared_ptr<Texture> Texture::Solid(std::string name, int width, int height, std::uint32_t rgba) {
    auto tex = std::make_shared<Texture>();
    tex->name = std::move(name);
    tex->width = width;
    tex->height = height;
    tex->rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (size_t i = 0; i < tex->rgba.size(); i += 4) {
        // Red comes from the top byte and alpha from the lowest: 0xFF8000FF gives 255, 128, 0,
        // 255.
        tex->rgba[i + 0] = static_cast<std::uint8_t>(rgba >> 24);
        tex->rgba[i + 1] = static_cast<std::uint8_t>(rgba >> 16);
        tex->rgba[i + 2] = static_cast<std::uint8_t>(rgba >> 8);
        tex->rgba[i + 3] = static_cast<std::uint8_t>(rgba);
    }
    return tex;
}

}  // namespace engine
