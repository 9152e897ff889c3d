#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Pixels in memory (RGBA8, rows top to bottom). The renderer uploads them on first use;
// game code only ever sees this type.
struct Texture {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    static std::shared_ptr<Texture> Solid(std::string name, int width, int height, std::uint32_t rgba);
};

using TextureRef = std::shared_ptr<const Texture>;

}  // namespace engine
