/*
 * Shrinks an image by one mip level on the CPU and widens a one-byte mask to RGBA; both build a
 * new buffer and leave their input alone, so a whole chain comes from feeding each result back in
 * with its halved size.
 */
#include "engine/render/drivers/gl/MipLevels.h"

#include <algorithm>

namespace engine {

std::vector<std::uint8_t> HalfSize(const std::vector<std::uint8_t>& pixels, int width, int height,
                                   size_t channels) {
    const int nw = std::max(width / 2, 1), nh = std::max(height / 2, 1);
    const auto at = [channels](int x, int y, int rowWidth) {
        return (static_cast<size_t>(y) * static_cast<size_t>(rowWidth) + static_cast<size_t>(x)) * channels;
    };
    std::vector<std::uint8_t> next(static_cast<size_t>(nw) * static_cast<size_t>(nh) * channels, 0);
    for (int y = 0; y < nh; ++y)
        for (int x = 0; x < nw; ++x)
            for (size_t c = 0; c < channels; ++c) {
                int sum = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx)
                        sum += pixels[at(std::min(x * 2 + dx, width - 1), std::min(y * 2 + dy, height - 1),
                                         width) +
                                      c];
                // Adding 2 before dividing by 4 rounds to nearest: bytes 10, 10, 10 and 12 sum to
                // 42 and give 11, where plain division gives 10.
                next[at(x, y, nw) + c] = static_cast<std::uint8_t>((sum + 2) / 4);
            }
    return next;
}

std::vector<std::uint8_t> MaskAsRgba(const std::vector<std::uint8_t>& mask) {
    std::vector<std::uint8_t> rgba(mask.size() * 4, 255);
    for (size_t i = 0; i < mask.size(); ++i) rgba[i * 4 + 3] = mask[i];
    return rgba;
}

}  // namespace engine
