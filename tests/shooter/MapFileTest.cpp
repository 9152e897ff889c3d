/*
 * Checks the map text format from both ends: the maps on disk must load with enough content, and
 * small texts written here must give exact boxes, heights or error messages. Directives after the
 * grid count in cells while the parsed map holds metres, so under "cell 2" a point written as 13 5
 * ends up at x = 26, z = 10. Failure is reported by throwing kit::MapError, whose message opens
 * with the name handed to the parser and the line at fault.
 */
#include <gtest/gtest.h>

#include <set>

#include "kits/shooter/KitMap.h"

namespace {

constexpr const char* kMaps[] = {"industrial", "dust", "city", "desert", "snow", "aztec"};

// HUNTDOWN_MAP_DIR has to be defined by the build as a string naming the directory of the maps.
std::filesystem::path MapFile(std::string_view name) {
    return std::filesystem::path(HUNTDOWN_MAP_DIR) / (std::string(name) + ".map");
}

TEST(MapFile, EveryMapLoadsWithItsStartsAndRouteSets) {
    // Equal colours collapse into one entry, so the set is as large as the list of maps only if no
    // two skies match.
    std::set<std::tuple<float, float, float>> skies;
    size_t boxes = 0;
    for (const char* name : kMaps) {
        // Adds the map's name to any failure below, which would otherwise not tell which pass of
        // the loop it came from.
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
    // The limit is on the sum over all six maps, an average of 500 boxes each, so one map may
    // exceed that if others stay below.
    EXPECT_LE(boxes, 3000u);
}

TEST(MapFile, BoxesCoverEveryBlockCellOnce) {
    // The five rows hold 4, 4, 4, 2 and 4 block cells, 18 in all; the two dots are open floor and
    // must add no box.
    const kit::KitMap map = kit::ParseMap(
        "cell 2\nblock # 0 0 0 3\nblock C 1 0 0 1\ngrid\n####\n#CC#\n#CC#\n#..#\n####\nend\n", "t.map");
    const auto boxes = map.Boxes();
    float area = 0.0f;
    // Starts at 1 because the first box is the ground slab. A block cell covered twice would raise
    // the sum and one left out would lower it.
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
    // With no cell directive this relies on the default size. Only cells 1 to 3 are open each way,
    // so 1.5 1.5 is a valid point while 0.5 0.5 lies in the border.
    const std::string head = "block # 0 0 0 3\ngrid\n####\n#..#\n#..#\n####\nend\n";  // points from line 8
    // Three lines of directives, twenty rows and "end" make 24 lines. The grid is 20 by 20 cells
    // of 2 metres, with a one-cell border, which leaves room for architecture and props.
    const std::string wide = "cell 2\nblock # 0 0 0 3\ngrid\n" + std::string(20, '#') + "\n" +
                             [] {
                                 std::string rows;
                                 for (int i = 0; i < 18; ++i) rows += "#" + std::string(18, '.') + "#\n";
                                 return rows;
                             }() +
                             std::string(20, '#') + "\nend\n";  // directives from line 25
    const Case cases[] = {
        {"wobble 1\n", "bad.map:1: unknown directive 'wobble'"},
        {"sky 0.5 x 0.5\n", "bad.map:1: 'x' is not a number"},
        {"sky 0.5 2 0.5\n", "bad.map:1: colour channels run from 0 to 1"},
        {"block # 0 0 0 3\ngrid\n####\n###\nend\n", "bad.map:4: a grid row holds 4 to 128 cells"},
        {"block # 0 0 0 3\ngrid\n####\n#####\nend\n", "bad.map:4: grid rows differ in length (5 against 4)"},
        {"block # 0 0 0 3\ngrid\n#?##\nend\n", "bad.map:3: grid character '?' is no block"},
        {"block # 0 0 0 3\ngrid\n####\n", "bad.map:3: grid has no 'end'"},
        {"block # 0 0 0 3\ngrid\n####\n####\n####\nend\n", "bad.map:6: a grid holds 4 to 128 rows"},
        {"block # 0 0 0 3\ngrid\n#\n", "bad.map:3: a grid row holds 4 to 128 cells"},
        {"block # 0 0 0 3\ngrid\n" + std::string(100000, '#') + "\n",
         "bad.map:3: a grid row holds 4 to 128 cells"},
        {"cell 16\nblock # 0 0 0 3\ngrid\n" + std::string(40, '#') + "\n" + std::string(40, '#') + "\n" +
             std::string(40, '#') + "\n" + std::string(40, '#') + "\nend\n",
         "bad.map:8: the grid spans more than 512 metres"},
        {head + "cell 2\n", "bad.map:8: cell comes before the grid"},
        {"start 1 1 0\n", "bad.map:1: points come after the grid"},
        {head + "start 1.5 1.5 0\nroute 0 0.5 0.5\n", "bad.map:9: point is not on open floor"},
        {head + "route 0\n", "bad.map:8: a route needs at least one point"},
        {head + "ammo 1.5 1.5 9\n", "bad.map:8: unexpected '9'"},
        {"name x\n", "bad.map:1: no grid"},
        {"sky nan 0 0\n", "bad.map:1: 'nan' is not a number"},
        {"cell 0\n", "bad.map:1: cell size runs from 1 to 16 metres"},
        {"cell 1000\n", "bad.map:1: cell size runs from 1 to 16 metres"},
        {head + "start 1e30 1.5 0\n", "bad.map:8: point is not on open floor"},
        {"block W marble 3\n", "bad.map:1: unknown material 'marble'"},
        {"block W brick:9 3\n", "bad.map:1: a variant is a number from 0 to 7"},
        {"platform 1 1 2 2 3 concrete\n", "bad.map:1: architecture comes after the grid"},
        {wide + "prop dragon 3 3 0\n", "bad.map:25: unknown prop 'dragon'"},
        {wide + "wall 2 2 4 4 3 brick\n", "bad.map:25: a wall runs along a row or a column"},
        {wide + "wall 2 2 2 3 3 brick door 0.5\n", "bad.map:25: an opening does not fit in its wall"},
        {wide + "wall 2 2 2 8 3 brick door 1 door 1.4\n", "bad.map:25: two openings of a wall overlap"},
        {wide + "wall 2 2 2 8 3 brick arch 2\n", "bad.map:25: the wall is too low for its opening"},
        {wide + "building 2 2 6 6 4 brick door Q 1\n", "bad.map:25: a side is N, E, S or W"},
        {wide + "building 2 2 6 6 4 brick hatch N 1\n", "bad.map:25: unknown opening 'hatch'"},
        {wide + "building 2 2 2.5 6 4 brick\n", "bad.map:25: a rectangle of at least 2 metres each way"},
        {wide + "ramp 5 5 N 1 1 3 concrete\n", "bad.map:25: a ramp may rise at most 30 degrees"},
        {wide + "stairs 5 19 N 1 3 concrete\n", "bad.map:25: outside the grid"},
        {wide + "platform 1 1 30 2 3 concrete\n", "bad.map:25: outside the grid"},
        {wide + "platform 1 1 3 2 80 concrete\n", "bad.map:25: height runs from 0.1 to 50"},
        {wide + "prop crate 5 5 0\nstart 5 5 0\n", "bad.map:26: point is not on open floor"},
        {wide + "prop crate 5 5 0\nstart 5.3 5 0\n", "bad.map:26: point is not on open floor"},
        {wide + "wall 4 2 4 8 3 brick\nroute 0 4.1 5\n", "bad.map:26: point is not on open floor"},
    };
    for (const auto& c : cases) {
        try {
            kit::ParseMap(c.text, "bad.map");
            // Reached only when the parser returned without throwing. The text is cut to 200
            // characters because one case holds a row of 100,000.
            ADD_FAILURE() << "accepted: " << c.text.substr(0, 200);
        } catch (const kit::MapError& e) {
            // The whole message is compared, so a change of wording in the parser has to be made
            // in the table above too.
            EXPECT_EQ(std::string(e.what()), c.error);
        }
    }
    // A file that cannot be opened must surface as the same exception type as a malformed one, so
    // callers need to catch only one.
    EXPECT_THROW(kit::LoadMap("/no/such/dir/x.map"), kit::MapError);
}

// Points stand on the floor under them: the ground, a platform's top, part-way up a ramp, the floor
// inside a building; props stand on the floor under their middle.
TEST(MapFile, PointsAndPropsStandOnTheirFloor) {
    std::string text = "cell 2\nblock # 0 0 0 3\ngrid\n" + std::string(20, '#') + "\n";
    for (int i = 0; i < 18; ++i) text += "#" + std::string(18, '.') + "#\n";
    text += std::string(20, '#') + "\nend\n";
    // In metres, the platform covers 4 to 12 each way with its top at 3, the ramp leans against
    // its east side, and the building covers x from 20 to 32 and z from 4 to 16 with its roof at
    // 4.5.
    text +=
        "platform 2 2 6 6 3 concrete/snow\n"
        "ramp 6 4 W 2 3 3 concrete\n"
        "building 10 2 16 8 4.5 brick door S 1 window N 1.5 arch E 1.5\n"
        "prop crate 3 3 0\n"
        "start 4 5 0\n"
        "route 0 1.5 1.5 7 4 13 5\n";
    const kit::KitMap map = kit::ParseMap(text, "t.map");
    ASSERT_EQ(map.starts.size(), 1u);
    EXPECT_FLOAT_EQ(map.starts[0].position.y, 3.0f) << "on the platform";
    const auto& route = map.routeSets.at(0).at(0);
    EXPECT_FLOAT_EQ(route[0].y, 0.0f) << "on the ground";
    // The ramp runs from its foot at cell 9 up to the platform's edge at cell 6. The point at cell
    // 7 is two of those three cells along, so its height is 3 * 2 / 3 = 2.
    EXPECT_NEAR(route[1].y, 2.0f, 1e-4f) << "two thirds of the way up the ramp";
    EXPECT_FLOAT_EQ(route[2].y, 0.0f) << "under the roof";
    EXPECT_FLOAT_EQ(map.props[0].position.y, 3.0f) << "the crate stands on the platform";
    // OnFloor takes metres and also weighs the height: the same spot passes near the ground and on
    // the roof, but not in between at 2.5.
    EXPECT_TRUE(map.OnFloor({26.0f, 0.9f, 10.0f})) << "inside the building, at chest height";
    EXPECT_TRUE(map.OnFloor({26.0f, 4.5f, 10.0f})) << "on its roof";
    EXPECT_FALSE(map.OnFloor({26.0f, 2.5f, 10.0f})) << "above head height of the floor, below the roof";
    EXPECT_FALSE(map.OnFloor({6.0f, 0.0f, 6.0f})) << "inside the crate";
    EXPECT_FALSE(map.OnFloor({8.0f, 0.0f, 8.0f})) << "inside the platform";
}

}  // namespace
