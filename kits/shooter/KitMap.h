#pragma once
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace kit {

// A map as its text file describes it. The file is line based; a line starting with '#' is a comment:
//
//   name <title>
//   sky R G B | ambient R G B | ground R G B      colours 0..1
//   fog R G B <start> <end>                        metres
//   cell <metres>                                  side of one grid cell
//   block <char> R G B <height>                    what a grid character stands for
//   grid ... end                                   rows of characters; '.' is open floor
//   start <col> <row> <yaw>                        a start point, in the order listed
//   route <set> <col> <row> <col> <row> ...        a patrol route of route set <set>
//   ammo <col> <row>                               ammunition lying on the map
//
// Column and row may be fractional; (0, 0) is the corner of the first cell. World x grows with the
// column and world z with the row; the floor is at y = 0.
struct KitMap {
    struct Block {
        char symbol = '#';
        glm::vec3 colour{0.5f};
        float height = 3.0f;
    };
    // A box of static geometry: centre, full size and colour.
    struct Box {
        glm::vec3 centre{0.0f};
        glm::vec3 size{1.0f};
        glm::vec3 colour{0.5f};
    };
    struct Start {
        glm::vec3 position{0.0f};
        float yaw = 0.0f;  // degrees about y, 0 looks along +z
    };
    using Route = std::vector<glm::vec3>;

    std::string name;
    glm::vec3 sky{0.5f, 0.6f, 0.7f};
    glm::vec3 ambient{0.4f};
    glm::vec3 ground{0.4f};
    glm::vec3 fogColour{0.6f};
    float fogStart = 40.0f;
    float fogEnd = 150.0f;
    float cell = 4.0f;
    std::vector<Block> blocks;
    std::vector<std::string> grid;
    std::vector<Start> starts;
    std::vector<std::vector<Route>> routeSets;
    std::vector<glm::vec3> ammo;

    float width() const;  // metres along x
    float depth() const;  // metres along z
    // The ground slab and the blocks of the grid, neighbouring cells of one kind merged into one box.
    std::vector<Box> Boxes() const;
    // Whether a world point lies over an open floor cell.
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
