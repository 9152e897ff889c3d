#include <gtest/gtest.h>

#include "engine/core/Engine.h"

using namespace engine;

TEST(LayerNames, TheEngineNamesItsOwnLayersAndTheLayersAboveNameTheRest) {
    Engine engine;
    LayerNames& names = engine.layerNames;
    EXPECT_EQ(names.Find("Default"), layers::Default);
    EXPECT_EQ(names.Find("Ignore Raycast"), layers::IgnoreRaycast);
    EXPECT_EQ(names.Find("UI"), layers::UI);
    EXPECT_EQ(names.Find("Markers"), -1) << "nothing names a layer the engine does not use";
    EXPECT_EQ(names.Name(8), "");

    EXPECT_TRUE(names.Set(8, "Markers"));
    EXPECT_EQ(names.Find("Markers"), 8);
    EXPECT_EQ(names.Name(8), "Markers");
    for (int outside : {-1, layers::kCount}) {
        EXPECT_FALSE(names.Set(outside, "Nowhere")) << outside;
        EXPECT_EQ(names.Name(outside), "") << outside;
    }
    EXPECT_EQ(names.Find("Nowhere"), -1);
    EXPECT_EQ(names.Find(""), -1) << "an unnamed layer is not found by the empty name";
}

TEST(AssetFolder, FilesAreFoundUnderTheFolderTheAppNames) {
    EXPECT_EQ(AssetPath("maps/dust.map"), "assets/maps/dust.map") << "without an engine: ./assets";
    Engine engine;
    EXPECT_EQ(AssetPath("maps/dust.map"), "assets/maps/dust.map");
    engine.assets.SetRoot("/opt/game/data");
    EXPECT_EQ(AssetPath("fonts/a.ttf"), "/opt/game/data/fonts/a.ttf");
}
