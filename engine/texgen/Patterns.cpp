/*
 * Turns a tile position into masks, profiles and ids for surface patterns. The usual path is to
 * scale uv to cells, measure the distance to an edge or feature point, and soften it with Ramp.
 * Bricks and Planks wrap their cell indices before hashing, and Stones and Cracks leave that to
 * Cellular, so a piece cut by the seam keeps one identity. Results depend on the arguments alone.
 */
#include "engine/texgen/Patterns.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace texgen {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

int Wrapped(int i, int n) {
    const int m = i % n;
    return m < 0 ? m + n : m;
}

// Distance from a point inside a cell (0..1 each way) to the cell's nearest edge, in tile units.
float EdgeDistance(glm::vec2 local, glm::vec2 cellSize) {
    return std::min(std::min(local.x, 1.0f - local.x) * cellSize.x,
                    std::min(local.y, 1.0f - local.y) * cellSize.y);
}

}  // namespace

// Cubic ease between the edges, flat outside them. The edges must differ, as their difference is
// the divisor. Ramp(0, 1, 0.25) is about 0.156.
float Ramp(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

BrickSample Bricks(glm::vec2 uv, int columns, int rows, float jointWidth, float rowShift,
                   std::uint32_t seed) {
    columns = std::max(columns, 1);
    rows = std::max(rows, 1);
    const float fy = uv.y * static_cast<float>(rows);
    const int row = static_cast<int>(std::floor(fy));
    const float fx = uv.x * static_cast<float>(columns) + (Wrapped(row, 2) == 1 ? rowShift : 0.0f);
    const int column = static_cast<int>(std::floor(fx));
    BrickSample s;
    s.local = {fx - static_cast<float>(column), fy - static_cast<float>(row)};
    const float d =
        EdgeDistance(s.local, {1.0f / static_cast<float>(columns), 1.0f / static_cast<float>(rows)});
    // Each brick supplies half of the joint around it. A jointWidth of 0.02 fades the joint out
    // over 0 to 0.01 from the edge, and the bevel rises from 0.01 to 0.03.
    const float half = jointWidth * 0.5f;
    s.joint = 1.0f - Ramp(0.0f, half, d);
    s.bevel = Ramp(half, half * 3.0f, d);
    // With 4 columns and a shift of 0.5, u = 0.9 lands in column 4 and u = 0.05 in column 0;
    // wrapping makes them one brick.
    s.id = Hash(Wrapped(column, columns), Wrapped(row, rows), seed);
    return s;
}

PlankSample Planks(glm::vec2 uv, int boards, int cutsPerBoard, float gapWidth, std::uint32_t seed) {
    boards = std::max(boards, 1);
    cutsPerBoard = std::max(cutsPerBoard, 1);
    const float fy = uv.y * static_cast<float>(boards);
    const int board = Wrapped(static_cast<int>(std::floor(fy)), boards);
    // Each board's joints are shifted by its own amount, so butt joints do not line up.
    const float fx = uv.x * static_cast<float>(cutsPerBoard) + HashUnit(board, 0, seed);
    const int piece = static_cast<int>(std::floor(fx));
    PlankSample s;
    const glm::vec2 local{fx - static_cast<float>(piece), fy - std::floor(fy)};
    const float across = std::min(local.y, 1.0f - local.y) / static_cast<float>(boards);
    const float along = std::min(local.x, 1.0f - local.x) / static_cast<float>(cutsPerBoard);
    // Doubling `along` makes the gap at a board's ends half as wide as the one between boards.
    s.gap = 1.0f - Ramp(0.0f, gapWidth * 0.5f, std::min(across, along * 2.0f));
    s.id = Hash(Wrapped(piece, cutsPerBoard), board, seed);
    s.local = {uv.x, local.y};
    return s;
}

StoneSample Stones(glm::vec2 uv, int cells, float jointWidth, std::uint32_t seed) {
    const CellSample c = Cellular(uv, cells, seed);
    const float edge = c.f2 - c.f1;  // 0 on the border between two stones
    StoneSample s;
    s.joint = 1.0f - Ramp(0.0f, jointWidth, edge);
    // The root makes the stone rise steeply at the joint and level off towards its middle. Widths
    // here are in cells, not tile units.
    s.dome = std::sqrt(Ramp(jointWidth * 0.5f, 0.6f, edge));
    s.id = c.id;
    return s;
}

float Cracks(glm::vec2 uv, int cells, float width, std::uint32_t seed) {
    // Warp the lookup a little so the cell borders wander instead of running straight.
    const glm::vec2 warp{std::sin((uv.y * static_cast<float>(cells)) * 2.0f * kPi) * 0.015f,
                         std::sin((uv.x * static_cast<float>(cells)) * 2.0f * kPi) * 0.015f};
    // The warp runs whole sine cycles per tile, so it matches at the seam; Cellular wraps
    // positions it pushes outside.
    const CellSample c = Cellular(uv + warp, cells, seed, 1.0f);
    return 1.0f - Ramp(0.0f, width, c.f2 - c.f1);
}

float Grime(glm::vec2 uv, const Fractal& blotches, const LatticeNoise& streaks, float streakAmount) {
    const float blotch = Ramp(0.45f, 0.8f, blotches.Value(uv));
    // Cubing leaves only strong streaks: 0.5 drops to 0.125, 0.9 to 0.729.
    const float streak = std::pow(streaks.Value(uv), 3.0f) * streakAmount;
    return std::clamp(blotch + streak, 0.0f, 1.0f);
}

float SnowCover(float height, float noise, float amount) {
    // More snow lowers the threshold: amount 0.3 puts it at 0.7, with the edge running from 0.62
    // to 0.78.
    const float level = 1.0f - amount;
    return Ramp(level - 0.08f, level + 0.08f, height * 0.5f + noise * 0.5f);
}

float SandRipples(glm::vec2 uv, int waves, const Fractal& warp) {
    const float phase = (uv.y + (warp.Value(uv) - 0.5f) * 0.25f) * static_cast<float>(waves);
    // Wind ripples are asymmetric: a long gentle side and a short steep one.
    const float t = phase - std::floor(phase);
    // Both sides reach 1 at t = 0.7, so the crest has no step.
    return t < 0.7f ? t / 0.7f : (1.0f - t) / 0.3f;
}

float Moss(float height, float noise, float amount) {
    // Height is inverted so that hollows fill first. Amount 0.5, height 0.2 and noise 0.5 give 0.7
    // on a ramp from 0.5 to 0.75, about 0.9.
    return Ramp(1.0f - amount, 1.0f - amount + 0.25f, (1.0f - height) * 0.5f + noise * 0.6f);
}

float Corrugation(glm::vec2 uv, int waves) {
    return 0.5f + 0.5f * std::sin(uv.x * static_cast<float>(std::max(waves, 1)) * 2.0f * kPi);
}

float Rivets(glm::vec2 uv, int columns, int rows, float radius) {
    const glm::vec2 cell{uv.x * static_cast<float>(columns), uv.y * static_cast<float>(rows)};
    const glm::vec2 local = cell - glm::floor(cell) - 0.5f;
    // Back in tile units, so rivets stay round when columns and rows differ. Both counts and the
    // radius are divisors and must be above zero.
    const glm::vec2 onTile = local / glm::vec2(static_cast<float>(columns), static_cast<float>(rows));
    const float d = glm::length(onTile) / radius;
    return d < 1.0f ? std::sqrt(1.0f - d * d) : 0.0f;
}

}  // namespace texgen
