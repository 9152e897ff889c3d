/*
 * Checks that painted materials are repeatable, tile without seams and give normal maps that lean
 * the right way, then that the library shares what it makes and keeps it on disk. The first tests
 * call the recipes and noise directly. The library tests create an engine before asking for the
 * current library, and tell by its counters whether a look was made, read or reused.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/texgen/Noise.h"
#include "engine/texgen/Surface.h"
#include "kits/world/MaterialLibrary.h"
#include "kits/world/MaterialRecipes.h"
#include "tests/store/StoreTestDir.h"

namespace {

// Exactly one of dx and dy should be 1 and the other 0. With dx set, the start column is x0, every
// row is visited and y0 is ignored; with dy set it is the other way round. The result is the sum
// over red, green and blue, averaged per texel and not per channel; alpha is left out.
double MeanStep(const engine::Texture& t, int x0, int y0, int dx, int dy) {
    // Mean colour difference between texel (x, y) and (x + dx, y + dy), over a column or row.
    double sum = 0;
    const int n = dx ? t.height : t.width;
    for (int i = 0; i < n; ++i) {
        const int x = dx ? x0 : i, y = dy ? y0 : i;
        // The neighbour wraps round, so starting at the last column compares it with column 0,
        // just as the tile meets its own copy.
        const int nx = (x + dx) % t.width, ny = (y + dy) % t.height;
        for (int c = 0; c < 3; ++c)
            sum += std::abs(int(t.rgba[size_t(y * t.width + x) * 4 + size_t(c)]) -
                            int(t.rgba[size_t(ny * t.width + nx) * 4 + size_t(c)]));
    }
    return sum / n;
}

TEST(TextureGenerator, EveryMaterialMakesTheSameBytesFromTheSameSeedAndDiffersByVariant) {
    for (const auto& recipe : world::MaterialRecipes()) {
        SCOPED_TRACE(std::string(recipe.name));
        // Variant 1 is painted below, so a recipe with a single variant ends the test here.
        ASSERT_GE(recipe.variants, 2);
        const auto once = recipe.paint(recipe.size, 0, world::MaterialSeed(recipe.name, 0));
        const auto again = recipe.paint(recipe.size, 0, world::MaterialSeed(recipe.name, 0));
        const auto other = recipe.paint(recipe.size, 1, world::MaterialSeed(recipe.name, 1));
        EXPECT_EQ(once.Albedo("a")->rgba, again.Albedo("a")->rgba);
        EXPECT_EQ(once.NormalMap("n", 4)->rgba, again.NormalMap("n", 4)->rgba);
        EXPECT_NE(once.Albedo("a")->rgba, other.Albedo("a")->rgba);
    }
}

// Across the tile's edge the colour changes no more than between any two neighbouring columns (or
// rows) inside it: no seam.
TEST(TextureGenerator, TexturesRepeatWithoutASeam) {
    for (const auto& recipe : world::MaterialRecipes())
        for (int variant = 0; variant < recipe.variants; ++variant) {
            SCOPED_TRACE(std::string(recipe.name) + std::to_string(variant));
            const auto tex =
                recipe.paint(recipe.size, variant, world::MaterialSeed(recipe.name, variant)).Albedo("t");
            const int last = recipe.size - 1;
            double columns = 0, rows = 0;
            // Stops before the last column and row, whose step is the wrap across the edge. That
            // step is measured afterwards against the largest one found here.
            for (int k = 0; k < last; ++k) {
                columns = std::max(columns, MeanStep(*tex, k, 0, 1, 0));
                rows = std::max(rows, MeanStep(*tex, 0, k, 0, 1));
            }
            EXPECT_LE(MeanStep(*tex, last, 0, 1, 0), columns + 1) << "left and right edges";
            EXPECT_LE(MeanStep(*tex, 0, last, 0, 1), rows + 1) << "top and bottom edges";
        }
}

TEST(TextureGenerator, TheNormalMapLeansAwayFromRisingRelief) {
    const texgen::Surface flat(8, [](glm::vec2) { return texgen::Texel{}; });
    const auto up = flat.NormalMap("flat", 4);
    EXPECT_EQ((std::vector<std::uint8_t>(up->rgba.begin(), up->rgba.begin() + 4)),
              (std::vector<std::uint8_t>{128, 128, 255, 255}));
    // Relief rising along u (a ramp that wraps once): the normal tips towards -u and stays level in v.
    const texgen::Surface ramp(16, [](glm::vec2 uv) { return texgen::Texel{glm::vec3(0.5f), uv.x}; });
    const auto tipped = ramp.NormalMap("ramp", 4);
    // Byte offset of texel (8, 8) in an image 16 wide with 4 bytes per texel. It is far from the
    // edge, where the ramp falls from nearly 1 back to 0 and the slope is reversed.
    const size_t middle = (8 * 16 + 8) * 4;
    // A level component is stored as 128, as the flat surface shows, so less than 128 in red means
    // a lean towards -u.
    EXPECT_LT(tipped->rgba[middle], 128);
    EXPECT_NEAR(tipped->rgba[middle + 1], 128, 1);
    const texgen::Surface rise(16, [](glm::vec2 uv) { return texgen::Texel{glm::vec3(0.5f), uv.y}; });
    EXPECT_LT(rise.NormalMap("rise", 4)->rgba[middle + 1], 128)
        << "relief rising up the tile tips towards -v";
}

TEST(TextureGenerator, NoiseRepeatsOverItsTile) {
    const texgen::Fractal fbm({3, 5}, 4, 99);
    for (float u : {0.1f, 0.37f, 0.8f}) {
        EXPECT_NEAR(fbm.Value({u, 0.0f}), fbm.Value({u, 1.0f}), 1e-5f);
        EXPECT_NEAR(fbm.Gradient({0.0f, u}), fbm.Gradient({1.0f, u}), 1e-5f);
        EXPECT_NEAR(texgen::Cellular({u, 0.0f}, 6, 3).f1, texgen::Cellular({u, 1.0f}, 6, 3).f1, 1e-4f);
    }
}

TEST(MaterialLibrary, MakesEachLookOnceAndSharesItsMaterials) {
    engine::Engine engine;
    auto& library = world::MaterialLibrary::Current();
    EXPECT_EQ(&library, &world::MaterialLibrary::Current());
    const auto brick = library.Get("brick", 0);
    ASSERT_TRUE(brick);
    // Brick has two variants, so 2 is 0 again, and the 3 asked for further down is 1.
    EXPECT_EQ(brick, library.Get("brick", 2)) << "variants wrap";
    EXPECT_NE(brick, library.Get("brick", 1));
    const auto tinted = library.Get("brick", 0, {1.0f, 0.5f, 0.5f});
    EXPECT_NE(brick, tinted);
    EXPECT_EQ(brick->mainTexture(), tinted->mainTexture()) << "a tint shares the textures";
    EXPECT_TRUE(brick->GetTexture(engine::Material::kBumpMap));
    // The count goes by look and not by image: variants 0 and 1 make two, although a brick has a
    // bump map besides its main texture. The tinted material adds nothing.
    EXPECT_EQ(library.texturesMade(), 2);
    library.Prepare({{"brick", 0}, {"brick", 3}});
    EXPECT_EQ(library.texturesMade(), 2) << "looks in use are not made again";
    EXPECT_FALSE(library.Get("cheese", 0));
    EXPECT_FALSE(library.Get("lamp", 0)->lit);
}

}  // namespace

namespace {

bool Logged(const engine::Engine& engine, std::string_view text) {
    const auto& lines = engine.log.Lines();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

// A map's textures are made once on a machine: a later engine reads them back from the data dir, and
// a damaged file is made again with one log line.
TEST(TextureCache, KeepsMadeTexturesForTheNextRunAndRemakesADamagedFile) {
    // Declared before the engines, so the folder outlives them all.
    engine::testing::StoreTestDir dir;
    const auto folder = dir.path() / "textures";
    engine::TextureRef made;
    {
        engine::Engine first;
        auto& library = world::MaterialLibrary::Current();
        library.cacheFolder = folder;
        library.Prepare({{"sand", 1}, {"snow", 0}});
        EXPECT_EQ(library.texturesMade(), 2);
        // Holding this reference keeps the first run's texture alive after its engine is gone, for
        // comparison with the one read back.
        made = library.Get("sand", 1)->mainTexture();
    }
    {
        engine::Engine second;
        auto& library = world::MaterialLibrary::Current();
        // Set before Prepare, which is where the files are read or written. Each engine starts
        // with a fresh library, so the folder has to be given again and the counters start from
        // zero.
        library.cacheFolder = folder;
        library.Prepare({{"sand", 1}, {"snow", 0}});
        EXPECT_EQ(library.texturesMade(), 0);
        EXPECT_EQ(library.texturesRead(), 2);
        EXPECT_EQ(library.Get("sand", 1)->mainTexture()->rgba, made->rgba);
        EXPECT_FALSE(Logged(second, "Texture cache"));
    }
    engine::testing::WriteBytes(folder / "snow0.tex", "HDTX nonsense\n");
    const auto file = folder / "sand1.tex";
    // Taken before the file is cut in half, so that the last check can tell that it was written
    // again in full. The two files cover two kinds of damage: wrong content and a missing end.
    const auto size = std::filesystem::file_size(file);
    std::filesystem::resize_file(file, size / 2);
    engine::Engine third;
    auto& library = world::MaterialLibrary::Current();
    library.cacheFolder = folder;
    library.Prepare({{"sand", 1}, {"snow", 0}});
    EXPECT_EQ(library.texturesMade(), 2);
    EXPECT_TRUE(Logged(third, "sand1.tex is damaged; making the textures again"));
    EXPECT_EQ(std::filesystem::file_size(file), size) << "written again whole";
}

}  // namespace
