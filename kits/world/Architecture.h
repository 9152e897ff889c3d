#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <glm/glm.hpp>

#include "kits/world/Solid.h"

namespace world {

// What a surface is made of: a material of the set, with upward faces in `top` if given (snow on a
// wall, a roof's tiles); with no material, a plain colour.
struct Look {
    std::string material;    // "" for a plain colour
    std::string top;         // "" keeps the material
    int variant = -1;        // which look of the material; -1 lets the place choose
    int topVariant = -1;     // and of the top's material
    glm::vec3 colour{1.0f};  // the plain colour, or the tint of the material

    const std::string& TopMaterial() const { return top.empty() ? material : top; }
};

// The sides of a rectangle on the map: north is -z (the top of the map's grid text), east is +x.
enum class Side : std::uint8_t { North, East, South, West };
glm::vec2 Towards(Side side);  // the unit direction on the ground
float YawOf(Side side);        // degrees turning local +z to that direction

struct Opening {
    enum class Kind : std::uint8_t { Door, Window, Arch };
    Kind kind = Kind::Door;
    float at = 0.0f;  // metres along the wall from its start to the opening's middle
};

// The measures of the architecture, metres.
inline constexpr float kWallThickness = 0.3f;
inline constexpr float kRoofThickness = 0.3f;
// Stairs and ramps are no steeper than the navigation mesh lets an enemy walk (30 degrees, with a
// climb of 0.5 m on a 0.4 m grid).
inline constexpr float kStepRise = 0.2f;
inline constexpr float kStepRun = 0.35f;
inline constexpr float kFenceHeight = 1.2f;
inline constexpr float kFenceThickness = 0.12f;
inline constexpr float kMaxRampDegrees = 30.0f;
inline constexpr float kPier = 0.3f;  // wall kept beside an opening and at a wall's ends

struct OpeningSize {
    float width, bottom, top;  // an arch's round head rises width / 2 above `top`
};
OpeningSize SizeOf(Opening::Kind kind);
// The highest point of an opening, its round head included.
float CrownOf(Opening::Kind kind);

// A solid box: the map grid's blocks, platforms, roofs.
struct Block {
    glm::vec3 min{0.0f}, max{1.0f};
    Look look;
};

// A thin wall along a line on the ground (along x or along z), standing on the ground.
struct Wall {
    glm::vec2 from{0.0f}, to{1.0f};  // (x, z) of its ends, on its middle line
    float height = 3.0f;
    Look look;
    std::vector<Opening> openings;

    float length() const { return glm::distance(from, to); }
};

// Four walls on the inside of a rectangle and a flat roof on them: a house or shed one can enter
// through its openings and stand on.
struct Building {
    glm::vec2 min{0.0f}, max{4.0f};                  // (x, z) corners
    float height = 4.0f;                             // to the top of the roof
    Look look;                                       // walls; the roof's top takes the top material
    std::vector<std::pair<Side, Opening>> openings;  // `at` from the west end (north and south walls) or
                                                     // the north end (east and west walls)
};

// Stairs or a ramp from the ground up to `height`, rising towards `towards` from `foot`, the middle
// of its lowest edge.
struct Flight {
    glm::vec2 foot{0.0f};
    Side towards = Side::North;
    float width = 2.0f, length = 3.0f, height = 1.0f;
    Look look;
    bool steps = true;  // stairs; false for a smooth ramp

    int stepCount() const;
};

// A fence of posts and rails, kFenceHeight high, along a line on the ground.
struct Fence {
    glm::vec2 from{0.0f}, to{1.0f};
    Look look;
};

using Piece = std::variant<Block, Wall, Building, Flight, Fence>;

// A wall's solid parts as rectangles in its own plane: metres along it from its start, and heights.
struct WallPart {
    float from, to, bottom, top;
    bool archHead = false;  // one of the blocks standing in for an arch's round head
};
std::vector<WallPart> WallParts(const Wall& wall);
// What is wrong with a wall's openings (one does not fit or two overlap), or "" when they fit.
std::string CheckOpenings(const Wall& wall);

// A building as the walls and the roof it is made of.
std::vector<Wall> WallsOf(const Building& building);
Block RoofOf(const Building& building);

// The solid matter of a piece; its solids carry `owner`.
void AppendSolids(const Piece& piece, int owner, std::vector<Solid>& out);

}  // namespace world
