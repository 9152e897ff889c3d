/*
 * Makes textures by asking a painter function for the colour at the centre of each pixel, and
 * gives painters the noise to work with. Hash gives fixed values at whole-number points, Noise
 * blends the four around a position, and Fractal sums Noise at rising frequencies. Nothing is
 * stored between calls, so equal arguments give equal pixels.
 */
#include "kits/shooter/KitPaint.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kit::paint {

namespace {

float Hash(int x, int y, float seed) {
    // The unsigned casts let negative coordinates wrap round instead of overflowing. The seed
    // counts in thousandths, so 0.5 enters as 500.
    auto h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
             static_cast<std::uint32_t>(seed * 1000.0f) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

}  // namespace

std::shared_ptr<engine::Texture> Texture(std::string name, int w, int h,
                                         const std::function<glm::vec4(float u, float v)>& painter) {
    auto t = std::make_shared<engine::Texture>();
    t->name = std::move(name);
    t->width = w;
    t->height = h;
    t->rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const glm::vec4 c = glm::clamp(painter((static_cast<float>(x) + 0.5f) / static_cast<float>(w),
                                                   (static_cast<float>(y) + 0.5f) / static_cast<float>(h)),
                                           0.0f, 1.0f);
            const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
            for (int k = 0; k < 4; ++k)
                t->rgba[at + static_cast<size_t>(k)] = static_cast<std::uint8_t>(c[k] * 255.0f + 0.5f);
        }
    return t;
}

float Smooth(float edge0, float edge1, float x) {
    // The edges must differ but may come in falling order, which turns the ramp round:
    // Smooth(0.42, 0.2, x) is 1 below 0.2 and 0 above 0.42.
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

float Noise(float x, float y, float seed) {
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    const float tx = Smooth(0.0f, 1.0f, x - fx), ty = Smooth(0.0f, 1.0f, y - fy);
    const float a = Hash(ix, iy, seed), b = Hash(ix + 1, iy, seed);
    const float c = Hash(ix, iy + 1, seed), d = Hash(ix + 1, iy + 1, seed);
    return glm::mix(glm::mix(a, b, tx), glm::mix(c, d, tx), ty);
}

float Fractal(float x, float y, int octaves, float seed) {
    float sum = 0.0f, weight = 0.5f, total = 0.0f;
    for (int i = 0; i < octaves; ++i) {
        sum += Noise(x, y, seed + static_cast<float>(i) * 7.31f) * weight;
        total += weight;
        x *= 2.03f;
        y *= 2.03f;
        weight *= 0.5f;
    }
    // Dividing by the weights used keeps the result in 0..1: three octaves weigh 0.5 + 0.25 +
    // 0.125 = 0.875. It needs at least one octave.
    return sum / total;
}

}  // namespace kit::paint
