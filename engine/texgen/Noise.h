#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace texgen {

// A well-mixed 32-bit hash of a lattice point and a seed: the only source of randomness in the
// generator, so the same seed makes the same bytes on every run.
std::uint32_t Hash(std::int32_t x, std::int32_t y, std::uint32_t seed);
// The hash as a number in [0, 1).
float HashUnit(std::int32_t x, std::int32_t y, std::uint32_t seed);

// Noise over one tile: uv in [0, 1) spans `cells` lattice cells (x and y may differ, for streaks and
// grain), and the lattice wraps at the tile's edges, so a texture made of it repeats seamlessly.
class LatticeNoise {
public:
    LatticeNoise(glm::ivec2 cells, std::uint32_t seed);

    glm::ivec2 cells() const { return cells_; }
    // Smoothly interpolated random values, 0..1.
    float Value(glm::vec2 uv) const;
    // Perlin-style gradient noise, about -0.7..0.7, 0 on every lattice point.
    float Gradient(glm::vec2 uv) const;

private:
    struct Corners {
        size_t i00, i10, i01, i11;
        glm::vec2 f;  // position inside the lattice cell
    };
    Corners Locate(glm::vec2 uv) const;
    glm::ivec2 cells_;
    std::vector<float> values_;
    std::vector<glm::vec2> gradients_;
};

// Fractal sums of lattice noise: `octaves` layers, each of twice the cells and `gain` times the
// weight of the one before.
class Fractal {
public:
    Fractal(glm::ivec2 cells, int octaves, std::uint32_t seed, float gain = 0.5f);
    // Value-noise fBm, 0..1.
    float Value(glm::vec2 uv) const;
    // Gradient-noise fBm, about -1..1.
    float Gradient(glm::vec2 uv) const;
    // Sharp-creased fBm (1 - |gradient|), 0..1: strata, veins.
    float Ridged(glm::vec2 uv) const;

private:
    std::vector<LatticeNoise> layers_;
    float gain_;
    float norm_;
};

// Worley (cellular) noise over the tile's `cells` x `cells` cells, one jittered feature point each.
struct CellSample {
    float f1 = 0.0f;       // distance to the nearest feature point, in cells
    float f2 = 0.0f;       // to the second nearest
    std::uint32_t id = 0;  // random per cell of the nearest point, the same across the tile's seam
};
CellSample Cellular(glm::vec2 uv, int cells, std::uint32_t seed, float jitter = 0.9f);

}  // namespace texgen
