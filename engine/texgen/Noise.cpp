/*
 * Produces repeatable noise for textures that tile. Hash turns lattice coordinates and a seed into
 * bits, LatticeNoise stores a value and a unit gradient per lattice point and blends the four
 * around a position, and Fractal sums such layers at doubling frequency. Cellular stores nothing
 * and hashes its cells on each call. Both wrap cell indices at the tile's edge, which is what
 * makes the seams match.
 */
#include "engine/texgen/Noise.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace texgen {

namespace {

float Smooth(float t) {
    // The quintic fade has zero first and second derivatives at 0 and 1, so neighbouring cells
    // join without visible creases. Smooth(0.25) is about 0.104, Smooth(0.5) exactly 0.5.
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

// A plain cast would round -0.25 to 0; floor gives -1, the cell it lies in.
int Floor(float v) {
    return static_cast<int>(std::floor(v));
}

}  // namespace

std::uint32_t Hash(std::int32_t x, std::int32_t y, std::uint32_t seed) {
    // Unsigned arithmetic wraps by definition, where signed products could overflow.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 0x8da6b343u ^
                      static_cast<std::uint32_t>(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

float HashUnit(std::int32_t x, std::int32_t y, std::uint32_t seed) {
    // The shift keeps 24 bits, which a float holds exactly, so the largest result is
    // 16777215/16777216. Converting all 32 bits could round up to 1.
    return static_cast<float>(Hash(x, y, seed) >> 8) * (1.0f / 16777216.0f);
}

LatticeNoise::LatticeNoise(glm::ivec2 cells, std::uint32_t seed) : cells_(glm::max(cells, glm::ivec2(1))) {
    const auto count = static_cast<size_t>(cells_.x) * static_cast<size_t>(cells_.y);
    values_.resize(count);
    gradients_.resize(count);
    for (int y = 0; y < cells_.y; ++y)
        for (int x = 0; x < cells_.x; ++x) {
            const auto i = static_cast<size_t>(y) * static_cast<size_t>(cells_.x) + static_cast<size_t>(x);
            values_[i] = HashUnit(x, y, seed);
            // The altered seed keeps a point's gradient angle from following its value.
            const float angle = HashUnit(x, y, seed ^ 0x5bd1e995u) * 2.0f * std::numbers::pi_v<float>;
            gradients_[i] = {std::cos(angle), std::sin(angle)};
        }
}

// Finds the four surrounding points and the position between them. With 4 cells, u = 0.9375 gives
// p = 3.75: columns 3 and 0, fraction 0.75. u = -0.0625 gives p = -0.25 and the same columns and
// fraction.
LatticeNoise::Corners LatticeNoise::Locate(glm::vec2 uv) const {
    const glm::vec2 p = uv * glm::vec2(cells_);
    const int x0 = Floor(p.x), y0 = Floor(p.y);
    auto wrap = [](int i, int n) {
        if (i >= 0 && i < n) return static_cast<size_t>(i);  // the usual case, without a division
        const int m = i % n;
        return static_cast<size_t>(m < 0 ? m + n : m);
    };
    const size_t ax = wrap(x0, cells_.x), bx = wrap(x0 + 1, cells_.x);
    const size_t row = static_cast<size_t>(cells_.x);
    const size_t ay = wrap(y0, cells_.y) * row, by = wrap(y0 + 1, cells_.y) * row;
    return {ay + ax, ay + bx, by + ax, by + bx, {p.x - static_cast<float>(x0), p.y - static_cast<float>(y0)}};
}

float LatticeNoise::Value(glm::vec2 uv) const {
    const Corners c = Locate(uv);
    const float tx = Smooth(c.f.x), ty = Smooth(c.f.y);
    const float top = values_[c.i00] + (values_[c.i10] - values_[c.i00]) * tx;
    const float bottom = values_[c.i01] + (values_[c.i11] - values_[c.i01]) * tx;
    return top + (bottom - top) * ty;
}

float LatticeNoise::Gradient(glm::vec2 uv) const {
    const Corners c = Locate(uv);
    auto dot = [this](size_t i, float dx, float dy) { return gradients_[i].x * dx + gradients_[i].y * dy; };
    const float fx = c.f.x, fy = c.f.y;
    // Each gradient is dotted with the offset from its own corner, hence the -1 for the right and
    // lower ones.
    const float n00 = dot(c.i00, fx, fy), n10 = dot(c.i10, fx - 1.0f, fy);
    const float n01 = dot(c.i01, fx, fy - 1.0f), n11 = dot(c.i11, fx - 1.0f, fy - 1.0f);
    const float tx = Smooth(fx), ty = Smooth(fy);
    const float top = n00 + (n10 - n00) * tx, bottom = n01 + (n11 - n01) * tx;
    return top + (bottom - top) * ty;
}

Fractal::Fractal(glm::ivec2 cells, int octaves, std::uint32_t seed, float gain) : gain_(gain), norm_(0.0f) {
    float weight = 1.0f;
    for (int o = 0; o < std::max(octaves, 1); ++o) {
        layers_.emplace_back(cells * (1 << o), seed + static_cast<std::uint32_t>(o) * 0x9e3779b9u);
        // The sum of the weights, later the divisor: gain 0.5 and three octaves give 1.75.
        norm_ += weight;
        weight *= gain_;
    }
}

float Fractal::Value(glm::vec2 uv) const {
    float sum = 0.0f, weight = 1.0f;
    for (const auto& layer : layers_) {
        sum += layer.Value(uv) * weight;
        weight *= gain_;
    }
    return sum / norm_;
}

float Fractal::Gradient(glm::vec2 uv) const {
    float sum = 0.0f, weight = 1.0f;
    for (const auto& layer : layers_) {
        sum += layer.Gradient(uv) * weight;
        weight *= gain_;
    }
    return std::clamp(sum / norm_ * 1.6f, -1.0f, 1.0f);
}

float Fractal::Ridged(glm::vec2 uv) const {
    float sum = 0.0f, weight = 1.0f;
    for (const auto& layer : layers_) {
        // Folded per layer, before summing, so each octave adds its own creases where its gradient
        // noise crosses zero. Noise of 0.25 gives r = 0.6 and adds 0.36 times the weight.
        const float r = 1.0f - std::min(std::abs(layer.Gradient(uv)) * 1.6f, 1.0f);
        sum += r * r * weight;
        weight *= gain_;
    }
    return sum / norm_;
}

CellSample Cellular(glm::vec2 uv, int cells, std::uint32_t seed, float jitter) {
    cells = std::max(cells, 1);
    const glm::vec2 p = uv * static_cast<float>(cells);
    const int cx = Floor(p.x), cy = Floor(p.y);
    CellSample best{1e9f, 1e9f, 0};
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int gx = cx + dx, gy = cy + dy;
            // A cell's feature point comes from its wrapped index, so the pattern repeats.
            const int wx = ((gx % cells) + cells) % cells, wy = ((gy % cells) + cells) % cells;
            const std::uint32_t h = Hash(wx, wy, seed);
            // The low 16 bits place the point in x, the high 16 in y. With jitter up to 1 it stays
            // inside its own cell.
            const float jx = static_cast<float>(h & 0xffffu) * (1.0f / 65536.0f) - 0.5f;
            const float jy = static_cast<float>(h >> 16) * (1.0f / 65536.0f) - 0.5f;
            const glm::vec2 offset = glm::vec2(static_cast<float>(gx) + 0.5f + jx * jitter,
                                               static_cast<float>(gy) + 0.5f + jy * jitter) -
                                     p;
            // Squared distances order the same way, so the roots wait until after the loop.
            const float d = glm::dot(offset, offset);
            if (d < best.f1) {
                best.f2 = best.f1;
                best.f1 = d;
                best.id = h * 0x9e3779b9u + 0x7f4a7c15u;
            } else if (d < best.f2) {
                best.f2 = d;
            }
        }
    best.f1 = std::sqrt(best.f1);
    best.f2 = std::sqrt(best.f2);
    return best;
}

}  // namespace texgen
