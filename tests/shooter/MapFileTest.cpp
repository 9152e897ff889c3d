#include <gtest/gtest.h>

#include <set>

#include "kits/shooter/KitMap.h"

namespace {

constexpr const char* kMaps[] = {"industrial", "dust", "city", "desert", "snow", "aztec"};

std::filesystem::path MapFile(std::string_view name) {
    return std::filesystem::path(HUNTDOWN_MAP_DIR) / (std::string(name) + ".map");
}

TEST(MapFile, EveryMapLoadsWithItsStartsAndRouteSets) {
    std::set<std::tuple<float, float, float>> skies;
    size_t boxes = 0;
    for (const char* name : kMaps) {
        SCOPED_TRACE(name);
        const kit::KitMap map = kit::LoadMap(MapFile(name));
        EXPECT_GE(map.starts.size(), 7u);
        ASSERT_GE(map.routeSets.size(), 7u);
        for (const auto& set : map.routeSets) EXPECT_GE(set.size(), 14u);
        for (const auto& start : map.starts) EXPECT_TRUE(map.OnFloor(start.position));
        skies.insert({map.sky.r, map.sky.g, map.sky.b});
        boxes += map.Boxes().size();
    }
    EXPECT_EQ(skies.size(), std::size(kMaps)) << "each map has a sky of its own";
    EXPECT_LE(boxes, 3000u);
}

TEST(MapFile, BoxesCoverEveryBlockCellOnce) {
    const kit::KitMap map = kit::ParseMap(
        "cell 2\nblock # 0 0 0 3\nblock C 1 0 0 1\ngrid\n####\n#CC#\n#CC#\n#..#\n####\nend\n", "t.map");
    const auto boxes = map.Boxes();
    float area = 0.0f;
    for (size_t i = 1; i < boxes.size(); ++i) area += boxes[i].size.x * boxes[i].size.z;
    EXPECT_FLOAT_EQ(area, 18.0f * 4.0f) << "18 block cells of 2 x 2 metres";
    EXPECT_FLOAT_EQ(boxes[0].size.x, 8.0f) << "the ground slab spans the grid";
    // The crate square merges into one box of height 1.
    EXPECT_EQ(std::count_if(boxes.begin() + 1, boxes.end(), [](auto& b) { return b.size.y == 1.0f; }), 1);
}

TEST(MapFile, MalformedFilesNameTheFileAndLine) {
    struct Case {
        std::string text;
        const char* error;
    };
    const std::string head = "block # 0 0 0 3\ngrid\n###\n#.#\n###\nend\n";
    const Case cases[] = {
        {"wobble 1\n", "bad.map:1: unknown directive 'wobble'"},
        {"sky 0.5 x 0.5\n", "bad.map:1: 'x' is not a number"},
        {"sky 0.5 2 0.5\n", "bad.map:1: colour channels run from 0 to 1"},
        {"block # 0 0 0 3\ngrid\n###\n##\nend\n", "bad.map:4: grid rows differ in length (2 against 3)"},
        {"block # 0 0 0 3\ngrid\n#?#\nend\n", "bad.map:3: grid character '?' is no block"},
        {"block # 0 0 0 3\ngrid\n###\n", "bad.map:3: grid has no 'end'"},
        {"start 1 1 0\n", "bad.map:1: points come after the grid"},
        {head + "start 1.5 1.5 0\nroute 0 0.5 0.5\n", "bad.map:8: point is not on open floor"},
        {head + "route 0\n", "bad.map:7: a route needs at least one point"},
        {head + "ammo 1.5 1.5 9\n", "bad.map:7: unexpected '9'"},
        {"name x\n", "bad.map:1: no grid"},
        {"sky nan 0 0\n", "bad.map:1: 'nan' is not a number"},
        {"cell 0\n", "bad.map:1: cell size must be above 0 and at most 1000"},
        {head + "start 1e30 1.5 0\n", "bad.map:7: point is not on open floor"},
    };
    for (const auto& c : cases) {
        try {
            kit::ParseMap(c.text, "bad.map");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const kit::MapError& e) {
            EXPECT_EQ(std::string(e.what()), c.error);
        }
    }
    EXPECT_THROW(kit::LoadMap("/no/such/dir/x.map"), kit::MapError);
}

}  // namespace
