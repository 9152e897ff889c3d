#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Pixels in memory, rows top to bottom: RGBA8 in `rgba`, or, for a coverage mask such as a font's
// glyphs, one byte a pixel in `alpha` (drawn white with that alpha; a quarter of the memory). The
// renderer uploads them on first use; game code only ever sees this type.
struct Texture {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    std::vector<std::uint8_t> alpha;  // used instead of rgba when rgba is empty
    // Moved on by whoever changes the pixels (or the size) after the texture was drawn: the
    // renderer then uploads it again.
    std::uint64_t revision = 0;

    bool isMask() const { return rgba.empty() && !alpha.empty(); }

    static std::shared_ptr<Texture> Solid(std::string name, int width, int height, std::uint32_t rgba);
};

using TextureRef = std::shared_ptr<const Texture>;

}  // namespace engine
