#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Mip levels are made here rather than with glGenerateMipmap: on Mesa's software renderer the first
// glGenerateMipmap compiles a blit program and costs more than a whole start-up.

// The next level of `width` x `height` pixels of `channels` bytes: half the size each way (at least 1),
// each byte the rounded mean of the 2 x 2 it covers (the last row or column repeated at an odd edge).
std::vector<std::uint8_t> HalfSize(const std::vector<std::uint8_t>& pixels, int width, int height,
                                   size_t channels);

// A mask (one byte a pixel) as RGBA: white, with the mask as alpha.
std::vector<std::uint8_t> MaskAsRgba(const std::vector<std::uint8_t>& mask);

}  // namespace engine
