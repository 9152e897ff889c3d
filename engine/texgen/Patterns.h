#pragma once
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/texgen/Noise.h"

namespace texgen {

// Pattern primitives, each a function of the position on the tile: uv in [0, 1) across it, so a
// texture made of them repeats without a seam. Counts (columns, rows, waves) are whole numbers for
// the same reason.

// Courses of bricks or blocks. `rowShift` moves every second row along by that share of a brick
// (0.5 for running bond; 0 makes square tiles); rows must then be even to repeat.
struct BrickSample {
    float joint = 0.0f;     // 0 on the brick, rising to 1 in the middle of the mortar joint
    float bevel = 0.0f;     // 0 at the brick's edge, 1 a little inside it
    std::uint32_t id = 0;   // random per brick
    glm::vec2 local{0.0f};  // where in its brick the point lies, 0..1
};
BrickSample Bricks(glm::vec2 uv, int columns, int rows, float jointWidth, float rowShift, std::uint32_t seed);

// Boards laid along u, `boards` of them across v, each cut into lengths at random places.
struct PlankSample {
    float gap = 0.0f;       // 1 in the gap between boards or at a butt joint
    std::uint32_t id = 0;   // random per length of board
    glm::vec2 local{0.0f};  // along the board (0..1 of the tile) and across it (0..1)
};
PlankSample Planks(glm::vec2 uv, int boards, int cutsPerBoard, float gapWidth, std::uint32_t seed);

// Irregular stones (cobbles, flagstones, rubble): Worley cells with rounded tops.
struct StoneSample {
    float joint = 0.0f;  // 1 in the gap between stones
    float dome = 0.0f;   // 0 at a stone's rim, 1 at its middle
    std::uint32_t id = 0;
};
StoneSample Stones(glm::vec2 uv, int cells, float jointWidth, std::uint32_t seed);

// Hair-line cracks, 0..1: thin, wandering Worley edges; multiply by a noise to keep only some.
float Cracks(glm::vec2 uv, int cells, float width, std::uint32_t seed);

// Dirt, 0..1: blotches from `blotches` and run-down streaks from `streaks`, a noise of many cells
// along u and few along v (say 40 x 2), weighted by `streakAmount`.
float Grime(glm::vec2 uv, const Fractal& blotches, const LatticeNoise& streaks, float streakAmount);

// Snow lying on a relief, 0..1: where `height` is above a level set by `amount`, broken up by `noise`.
float SnowCover(float height, float noise, float amount);

// Wind ripples in sand, a height 0..1: `waves` crests across the tile, bent by a noise.
float SandRipples(glm::vec2 uv, int waves, const Fractal& warp);

// Moss, 0..1: gathers in low places of a relief (small `height`), in patches given by `noise`.
float Moss(float height, float noise, float amount);

// Corrugated sheet: a height 0..1 of `waves` rounded ribs running along v.
float Corrugation(glm::vec2 uv, int waves);

// Round rivet heads on a grid, a height 0..1.
float Rivets(glm::vec2 uv, int columns, int rows, float radius);

// Smooth step from 0 at `edge0` to 1 at `edge1`.
float Ramp(float edge0, float edge1, float x);

}  // namespace texgen
