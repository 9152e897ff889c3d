// Makes every look of the world's materials into a folder: huntdown_make_textures FOLDER
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "engine/core/Engine.h"
#include "kits/world/MaterialLibrary.h"
#include "kits/world/MaterialRecipes.h"
#include "kits/world/Parallel.h"

// Lists each recipe and variant as one look, makes all the looks in memory in parallel, then
// writes them to the folder one after another. The status is 2 for a wrong argument count, 1 if a
// write failed and 0 otherwise.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: huntdown_make_textures FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    engine::Engine engine;  // the log of a failed write
    // The pointers are followed again when making and when naming the looks, so the recipes must
    // stay in place until the last write.
    std::vector<std::pair<const world::MaterialRecipe*, int>> looks;
    for (const auto& recipe : world::MaterialRecipes())
        for (int variant = 0; variant < recipe.variants; ++variant) looks.emplace_back(&recipe, variant);
    const auto start = std::chrono::steady_clock::now();
    // Sized up front so that each range fills only its own elements, with no lock and no
    // reallocation.
    std::vector<world::TexturePair> made(looks.size());
    world::RunInParallel(
        looks.size(), 0,
        [&](size_t from, size_t to) {
            for (size_t i = from; i < to; ++i) made[i] = world::MakeLook(*looks[i].first, looks[i].second);
        },
        1);
    // Taken before the writes, so the time leaves out the disk.
    const double millis =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    int failed = 0;
    // A failed write adds one and the loop goes on, so one bad look doesn't stop the rest.
    for (size_t i = 0; i < looks.size(); ++i)
        failed +=
            !world::WriteTextures(folder, world::LookName(looks[i].first->name, looks[i].second), made[i]);
    for (const auto& line : engine.log.Lines()) std::fprintf(stderr, "%s\n", line.c_str());
    std::printf("%zu textures made in %.0f ms into %s\n", looks.size(), millis, folder.string().c_str());
    return failed == 0 ? 0 : 1;
}
