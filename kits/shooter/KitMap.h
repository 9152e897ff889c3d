#pragma once
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "kits/world/Architecture.h"
#include "kits/world/PropCatalogue.h"
#include "kits/world/Solid.h"

namespace kit {

// A map as its text file describes it. The file is line based; a line starting with '#' is a comment.
// Colours are R G B from 0 to 1; positions are (column, row) on the grid, fractions allowed, where
// (0, 0) is the corner of the first cell, world x grows with the column and world z with the row (the
// top of the grid text is north, -z) and the ground is at y = 0. Lengths of architecture are in cells
// too; heights are in metres.
//
// The look and the light:
//   name <title>
//   sky R G B                        the sky at the horizon (and the colour behind everything)
//   skytop R G B                     the sky overhead
//   clouds <cover 0..1> R G B
//   sun <azimuth> <elevation> R G B <intensity>   degrees: azimuth from north towards east, elevation
//                                                  above the horizon; the sun's colour and strength
//   sundisc <degrees>                the sun's disc across, 0 for none
//   ambient R G B                    light from the sky
//   bounce R G B                     light from the ground
//   fog R G B <start> <end>          metres
// The ground and the grid:
//   cell <metres>                    side of one grid cell, 1 to 16; before the grid
//   ground R G B | ground <look>     the ground's colour, or its material
//   block <char> R G B <height>      what a grid character stands for: a plain-coloured block...
//   block <char> <look> <height>     ...or one of a material
//   grid ... end                     rows of characters, 4 to 128 each way, at most 512 m; '.' is open floor
// A <look> is a material of the world's set, with ':<n>' to choose its variant and '/<material>' for
// its upward faces: "brick", "stone:1/moss", "concrete/snow:1".
// After the grid, the architecture:
//   patch <look> <col> <row> <col> <row>          a stretch of floor of another material (to 1.5 m)
//   platform <col> <row> <col> <row> <height> <look>   a raised solid floor, corner to corner
//   building <col> <row> <col> <row> <height> <look> [<opening> <side> <at>]...
//                                    four walls on the inside of the rectangle and a flat roof one can
//                                    stand on; <side> is N, E, S or W, <at> the cells from its west
//                                    (north and south sides) or north end (east and west sides)
//   wall <col> <row> <col> <row> <height> <look> [<opening> <at>]...   along a row or a column; <at>
//                                    the cells from its first end
//   fence <col> <row> <col> <row> <look>           posts and rails along a row or a column
//   stairs <col> <row> <side> <width> <height> <look>   climbing towards <side> up to the middle of
//                                    its top edge at (col, row), one step of 0.2 m per 0.35 m
//   ramp <col> <row> <side> <width> <length> <height> <look>   the same, smooth, at most 30 degrees
//   prop <kind> <col> <row> <yaw> [<variant>]      crate, crates, barrel, barrels, sandbags, car,
//                                    truck, container, lamp, tree, pine, palm, rock, boulder, ruin,
//                                    column, tent, barrier, tank
// An <opening> is door (2 m wide, 2.5 m high), window (1.4 m, from 1 m to 2.2 m) or arch (2.4 m,
// round at the top, 3.6 m high).
// And the places of the mission, standing on the ground, a platform, a roof or a flight, clear of
// walls and props:
//   start <col> <row> <yaw>                        a start point, in the order listed; yaw 0 looks along +z
//   route <set> <col> <row> <col> <row> ...        a patrol route of route set <set>
//   ammo <col> <row>                               ammunition lying on the map
struct KitMap {
    struct Block {
        char symbol = '#';
        glm::vec3 colour{0.5f};
        float height = 3.0f;
        world::Look look;  // colour form: no material, the colour itself
    };
    // A box of static geometry: centre, full size and colour.
    struct Box {
        glm::vec3 centre{0.0f};
        glm::vec3 size{1.0f};
        glm::vec3 colour{0.5f};
        world::Look look;
    };
    struct Start {
        glm::vec3 position{0.0f};
        float yaw = 0.0f;  // degrees about y, 0 looks along +z
    };
    struct Sun {
        glm::vec3 toward{0.0f, 1.0f, 0.0f};  // unit direction from the ground to the sun
        glm::vec3 colour{1.0f, 0.96f, 0.9f};
        float intensity = 1.0f;
    };
    // A stretch of floor of its own material: x, z corners in metres.
    struct Patch {
        glm::vec4 area{0.0f};  // min x, min z, max x, max z
        world::Look look;
    };
    using Route = std::vector<glm::vec3>;

    std::string name;
    glm::vec3 sky{0.5f, 0.6f, 0.7f};
    glm::vec3 skyTop{0.3f, 0.45f, 0.75f};
    float cloudCover = 0.3f;
    glm::vec3 cloudColour{1.0f};
    Sun sun;
    float sunDisc = 2.0f;
    glm::vec3 ambient{0.4f};
    glm::vec3 bounce{0.3f, 0.28f, 0.25f};
    glm::vec3 ground{0.4f};
    world::Look groundLook;  // a material for the ground, or none for the plain colour
    glm::vec3 fogColour{0.6f};
    float fogStart = 40.0f;
    float fogEnd = 150.0f;
    float cell = 4.0f;
    std::vector<Block> blocks;
    std::vector<std::string> grid;
    std::vector<world::Piece> pieces;  // the architecture after the grid, in file order
    std::vector<Patch> patches;
    std::vector<world::PropPlacement> props;
    std::vector<Start> starts;
    std::vector<std::vector<Route>> routeSets;
    std::vector<glm::vec3> ammo;
    std::uint64_t fingerprint = 0;  // of the file's text: the same map file gives the same number

    float width() const;  // metres along x
    float depth() const;  // metres along z
    // The ground slab and the blocks of the grid, neighbouring cells of one kind merged into one box.
    std::vector<Box> Boxes() const;
    // Every piece of architecture: the grid's blocks (merged, as in Boxes) first, then the file's.
    std::vector<world::Piece> Pieces() const;
    // The solid matter of the pieces and of the props' colliders. A solid's owner is its piece's index
    // in Pieces(), or for a prop that number of pieces plus the prop's index.
    std::vector<world::Solid> Solids() const;
    // What only casts shadows: the crowns of trees.
    std::vector<world::Solid> Shades() const;
    // Whether a world point is in the open over a floor one may stand on (the ground, a platform, a
    // roof, a flight of stairs), within head height of it and clear of walls and props around it.
    bool OnFloor(const glm::vec3& point) const;
};

// A map file that cannot be read; the message names the file and, for bad content, the line.
class MapError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

KitMap ParseMap(std::string_view text, std::string_view fileName);
KitMap LoadMap(const std::filesystem::path& file);

}  // namespace kit
