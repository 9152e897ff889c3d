#include "app/App.h"

#include <iostream>
#include <random>

#include "engine/audio/AudioSystem.h"
#include "engine/console/Console.h"
#include "engine/console/ScenarioRunner.h"
#include "engine/input/Input.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Gui.h"
#include "engine/ui/UiEventSystem.h"
#include "scenes/SceneRegistry.h"

namespace app {

std::unique_ptr<engine::Engine> CreateEngine(const Options& options) {
    auto engine = std::make_unique<engine::Engine>();
    engine->Add(std::make_unique<engine::Input>());
    engine->Add(std::make_unique<engine::UiEventSystem>());
    auto& screen = engine->Add(std::make_unique<engine::Screen>());
    if (!options.headless) {
        screen.width = options.width;
        screen.height = options.height;
    }
    engine->Add(std::make_unique<engine::GuiDrawList>());
    engine->Add(std::make_unique<engine::AudioSystem>());

    const std::filesystem::path dir = options.dataDir.value_or(engine::DefaultDataDir());
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // The store copes with a place it can't write (it keeps settings in memory for the run).
    if (ec) engine->log.Write("cannot make the data directory " + dir.string() + ": " + ec.message());
    engine->Add(engine::SettingsStore::Open(dir / engine::kStoreFileName, engine->log));

    engine->Add(std::make_unique<engine::Console>(*engine));

    // Headless runs repeat exactly unless a seed says otherwise; play differs from run to run.
    if (options.seed)
        engine->random.Seed(*options.seed);
    else if (!options.headless)
        engine->random.Seed(std::random_device{}());
    return engine;
}

std::unique_ptr<Runtime> CreateRuntime(const Options& options, std::string& error) {
    if (options.headless) return std::make_unique<HeadlessRuntime>();
    error = "this build has no window yet; run with --headless";
    return nullptr;
}

int Main(std::span<const std::string_view> args,
         const std::function<void(engine::Engine&)>& registerExtraScenes) {
    ParsedOptions parsed = ParseOptions(args);
    if (!parsed.ok()) {
        std::cerr << "huntdown: " << parsed.error << "\n" << UsageText();
        return 2;
    }
    const Options& options = parsed.options;
    if (options.help) {
        std::cout << UsageText();
        return 0;
    }

    std::unique_ptr<engine::Engine> engine = CreateEngine(options);
    std::string error;
    std::unique_ptr<Runtime> runtime = CreateRuntime(options, error);
    if (!runtime) {
        std::cerr << "huntdown: " << error << "\n";
        return 2;
    }
    scenes::RegisterAll(*engine);
    if (registerExtraScenes) registerExtraScenes(*engine);
    if (!engine->LoadSceneNow(scenes::kBootScene)) {
        std::cerr << "huntdown: the boot scene '" << scenes::kBootScene << "' is not registered\n";
        return 1;
    }

    int code = 0;
    if (options.exec) {
        engine::ScenarioRunner runner(*engine, *runtime, std::cout, std::cerr);
        code = static_cast<int>(runner.RunFile(*options.exec));
    } else {
        code = runtime->Play(*engine, options.frames);
    }
    // Whatever the frame in progress wrote reaches the file on the way out.
    engine->Get<engine::SettingsStore>().Commit();
    return code;
}

}  // namespace app
