#include "app/App.h"

#include <cstdlib>
#include <filesystem>
#include <future>
#include <iostream>
#include <random>

#include "app/GameLoop.h"
#include "app/SaveNotice.h"
#include "engine/audio/AudioSystem.h"
#include "engine/console/Console.h"
#include "engine/console/ScenarioRunner.h"
#include "engine/core/Device.h"
#include "engine/core/DisplaySettings.h"
#include "engine/input/Input.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/ConsoleOverlay.h"
#include "engine/platform/HeadlessGamepad.h"
#include "engine/platform/MainLoop.h"
#include "engine/platform/OpenLink.h"
#include "engine/platform/PageSaves.h"
#include "engine/platform/Platform.h"
#include "engine/platform/WindowedRuntime.h"
#include "engine/render/Renderer.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Gui.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiFocus.h"
#include "game/ads/AdsConsole.h"
#include "game/frontend/FrontendConsole.h"
#include "kits/adnet/AdNetwork.h"
#include "kits/adnet/AdOverlayDrawing.h"
#include "kits/world/MaterialLibrary.h"
#include "scenes/SceneRegistry.h"

namespace app {

void AddStore(engine::Engine& engine, const Options& options);

namespace {
// Opens links in the system's browser and keeps the screen from sleeping.
class PlatformDevice final : public engine::Device {
public:
    explicit PlatformDevice(engine::Logbook& log) : log_(log) {}
    void OpenURL(const std::string& url) override { engine::OpenLink(url, log_); }
    void SetNeverSleep() override { engine::DisableScreenSaver(); }

private:
    engine::Logbook& log_;
};

// The house ads advertise the game itself.
adnet::AdCreative HouseAdCreative() {
    return {"Huntdown", "New maps every season.\nHunt them all down before the clock runs out!",
            "Huntdown - New maps every season"};
}

// $HUNTDOWN_ASSETS when set, else the source tree's assets/ when it is there (a build run in place),
// else ./assets.
std::filesystem::path AssetRoot() {
    if (const char* env = std::getenv("HUNTDOWN_ASSETS"); env && *env) return env;
    std::error_code ec;
    if (std::filesystem::is_directory(HUNTDOWN_ASSET_DIR, ec)) return HUNTDOWN_ASSET_DIR;
    return "assets";
}

// The world's textures as the build made them: in HUNTDOWN_TEXTURES when set, else in the build tree.
std::filesystem::path ShippedTextures() {
    if (const char* folder = std::getenv("HUNTDOWN_TEXTURES"); folder && *folder) return folder;
#ifdef HUNTDOWN_TEXTURE_DIR
    return HUNTDOWN_TEXTURE_DIR;
#else
    return {};
#endif
}
}  // namespace

std::string RunConsoleLine(engine::Engine& engine, const std::string& line) {
    auto* console = engine.Find<engine::Console>();
    if (!console) return "No console commands in this build";
    const engine::CommandResult result = console->Execute(line);
    if (result.stop) engine.quitRequested = true;
    if (!result.message.empty()) return result.message;
    return result.ok ? "ok" : "failed";
}

std::unique_ptr<engine::Engine> CreateEngine(const Options& options) {
    auto engine = std::make_unique<engine::Engine>();
    AddGameSubsystems(*engine, options);
    return engine;
}

void AddGameSubsystems(engine::Engine& engine, const Options& options) {
    engine.assets.SetRoot(AssetRoot());
    auto& input = engine.Ensure<engine::Input>();
    // The console's pad goes through SDL's game controllers with or without a window (a window's
    // runtime plugs in its own).
    if (options.headless) input.UseVirtualGamepad(engine::MakeHeadlessGamepad(input, engine.log));
    auto& ui = engine.Ensure<engine::UiEventSystem>();
    engine.Ensure<engine::Screen>();
    engine.Ensure<engine::GuiDrawList>();
    engine.Ensure<engine::DisplaySettings>();
    engine.Ensure<engine::AudioSystem>();
    AddStore(engine, options);
    engine.Ensure<engine::PhysicsWorld>();
    engine.Ensure<engine::NavigationSystem>();
    // After the console overlay, which takes the keys while it is open.
    engine.Ensure<engine::UiFocus>();
    auto& materials = engine.Ensure<world::MaterialLibrary>();
    materials.shippedFolder = ShippedTextures();
    // With no data folder at all (the game runs unsaved) the textures it makes are not kept either.
    if (const auto dir = DataDir(options)) materials.cacheFolder = *dir / kTextureCacheFolderName;
    if (!engine.Find<adnet::AdNetwork>()) {
        auto& ads = engine.Add(std::make_unique<adnet::AdNetwork>(engine));
        // Taps on the ad network's own overlay never reach the game's UI.
        ui.AddOverlay([&ads](glm::vec2 point) { return ads.HandleTap(point.x, point.y); });
        // Nothing else reaches the game while an ad covers the screen.
        input.BlockWhile([&ads] { return ads.IsCoveringScreen(); });
        ads.SetCreative(HouseAdCreative());
    }
    auto& console = engine.Ensure<engine::Console>(engine);
    CorvaneGames::RegisterAdsConsole(console);
    // The game's own console values.
    RegisterFrontendConsole(console);
    // Headless runs only remember the links and keep-awake requests; a window opens and keeps awake for real.
    if (!engine.Find<engine::Device>()) {
        if (options.headless)
            engine.Add<engine::Device>(std::make_unique<engine::Device>());
        else
            engine.Add<engine::Device>(std::make_unique<PlatformDevice>(engine.log));
    }

    // Headless runs repeat exactly unless a seed says otherwise; play differs from run to run.
    if (options.seed)
        engine.random.Seed(*options.seed);
    else if (!options.headless)
        engine.random.Seed(std::random_device{}());
}

std::optional<std::filesystem::path> DataDir(const Options& options) {
    if (options.dataDir) return options.dataDir;
    return engine::DefaultDataDir(kDataFolderName);
}

namespace {
// The store with the lines it logged while it opened, for whichever thread opened it.
struct OpenedStore {
    std::unique_ptr<engine::SettingsStore> store;
    engine::Logbook log;
};

OpenedStore OpenStore(const Options& options) {
    OpenedStore opened;
    if (auto why = engine::PageRefusesSaves()) {
        opened.store = engine::SettingsStore::Unsaved(std::move(*why), opened.log);
        return opened;
    }
    const std::optional<std::filesystem::path> dir = DataDir(options);
    if (!dir) {
        opened.store = engine::SettingsStore::Unsaved("there is no home folder to save in", opened.log);
        return opened;
    }
    std::error_code ec;
    std::filesystem::create_directories(*dir, ec);
    // The store copes with a place it can't write (it keeps settings in memory for the run).
    if (ec) opened.log.Write("cannot make the data directory " + dir->string() + ": " + ec.message());
    opened.store = engine::SettingsStore::Open(*dir / engine::kStoreFileName, opened.log);
    return opened;
}

// No store file yet in a data dir there is.
bool NewPlayer(const Options& options) {
    const std::optional<std::filesystem::path> dir = DataDir(options);
    std::error_code ec;
    return dir && !std::filesystem::exists(*dir / engine::kStoreFileName, ec) && !ec;
}

void Adopt(engine::Engine& engine, OpenedStore opened) {
    for (const std::string& line : opened.log.Lines()) engine.log.Write(line);
    engine::KeepInPage(engine.Add(std::move(opened.store)));
}
}  // namespace

void AddStore(engine::Engine& engine, const Options& options) {
    if (!engine.Find<engine::SettingsStore>()) Adopt(engine, OpenStore(options));
}

std::unique_ptr<Runtime> CreateRuntime(const Options& options, engine::Engine& engine, std::string& error,
                                       std::function<void()> contextReady) {
    if (options.headless) return std::make_unique<HeadlessRuntime>();
    engine::WindowOptions window;
    window.title = "Huntdown";
    window.width = options.width;
    window.height = options.height;
    window.fullscreen = options.fullscreen;
    // Scenario files step fixed frames; vsync would only slow them down.
    window.vsync = !options.exec.has_value();
    window.maxFps = options.maxFps;
    if (const auto dir = DataDir(options)) window.programCache = *dir / kProgramCacheFileName;
    // Start-up benchmarks time the game from outside, to the moment its first frame is on screen.
    if (const char* file = std::getenv(kFirstFrameFileVariable); file && *file)
        window.firstFrameReport = file;
    window.contextReady = std::move(contextReady);
    const auto parts = engine::CreateWindowedRuntime(engine, window);
    if (!parts.platform) {
        error = "the window could not be opened (see the log above)";
        return nullptr;
    }
    // Under the console, over everything else.
    adnet::InstallAdOverlay(*parts.renderer);
    parts.console->SetRunner([&engine](const std::string& line) { return RunConsoleLine(engine, line); });
    InstallSaveNotice(*parts.renderer);
    parts.renderer->SetShowFrameRate(options.showFps);
    return std::make_unique<WindowedAppRuntime>();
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

    auto engine = std::make_unique<engine::Engine>();
    engine->log.SetEcho(!options.headless);
    engine->assets.SetRoot(AssetRoot());
    // Making a new player's store takes a few syncs to disk, and nothing needs it before the window is
    // open: it is made on a thread of its own while the GL driver builds its first programs, and joins
    // the engine in its place, after the window's parts. (Started before the window, those syncs slow
    // the window's opening more than they take.) A returning player's store opens as ever. (The browser
    // build has no window yet, and no threads.)
    std::future<OpenedStore> store;
    std::function<void()> beside;
#ifndef __EMSCRIPTEN__
    if (!options.headless && NewPlayer(options))
        beside = [&store, &options] {
            store = std::async(std::launch::async, OpenStore, std::cref(options));
        };
#endif
    std::string error;
    std::unique_ptr<Runtime> runtime = CreateRuntime(options, *engine, error, std::move(beside));
    if (store.valid()) Adopt(*engine, store.get());
    if (!runtime) {
        std::cerr << "huntdown: " << error << "\n";
        return 2;
    }
    AddGameSubsystems(*engine, options);
    scenes::RegisterAll(*engine);
    if (registerExtraScenes) registerExtraScenes(*engine);
    if (!engine->LoadSceneNow(scenes::kBootScene)) {
        std::cerr << "huntdown: the boot scene '" << scenes::kBootScene << "' is not registered\n";
        return 1;
    }

    // A window's scenario runs frame by frame from the main loop, as play does in the browser, where
    // the page shows a frame only once it hands control back.
    if (!options.headless && (options.exec || engine::kMainLoopInBrowser))
        return engine::RunMainLoop(
            std::make_unique<GameLoop>(std::move(engine), std::move(runtime), options),
            options.exec ? engine::FramePacing::Unpaced : engine::FramePacing::Display);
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
