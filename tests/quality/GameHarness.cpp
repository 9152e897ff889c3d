/*
 * Runs the game without a window inside a test and drives it through console lines, single frames
 * or random input. The constructor builds an engine on the given data directory and loads the boot
 * scene; from then on Run passes text to the console and Frames steps the same runtime that the
 * console was given. RandomInput combines the two. Game classes keep state that outlives an
 * engine, so the destructor clears it for the next game in the process. Memory figures are read
 * from Linux's /proc, and ScratchDir provides a temporary directory that goes with its owner.
 */
#include "tests/quality/GameHarness.h"

#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "app/App.h"
#include "engine/console/CommandLine.h"
#include "engine/ui/Selectable.h"
#include "game/ads/AdManager.h"
#include "game/frontend/FrontendState.h"
#include "game/mission/MyGame_Script.h"
#include "game/progress/TotalCoins.h"
#include "kits/shooter/KitNpc.h"
#include "kits/shooter/KitWeapon.h"
#include "scenes/SceneRegistry.h"

namespace quality {

namespace {

// The field needs its colon, as lines are matched by their start: for "VmRSS:   1234 kB" the rest
// is read as 1234 and the unit is ignored. Gives 0 if the field or the file is not there.
long StatusKiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) != 0) continue;
        std::istringstream in(line.substr(std::string(field).size()));
        long kib = 0;
        in >> kib;
        return kib;
    }
    return 0;
}

}  // namespace

GameHarness::GameHarness(const std::filesystem::path& dataDir, std::uint64_t seed,
                         const std::function<void(engine::Engine&)>& addFirst) {
    app::Options options;
    options.headless = true;
    options.dataDir = dataDir;
    options.seed = seed;
    engine_ = std::make_unique<engine::Engine>();
    // Runs on the bare engine, so whatever the test adds comes before the game's own subsystems.
    // Calling an empty std::function would throw, hence the check.
    if (addFirst) addFirst(*engine_);
    app::AddGameSubsystems(*engine_, options);
    scenes::RegisterAll(*engine_);
    engine_->LoadSceneNow(scenes::kBootScene);
    console_ = &engine_->Get<engine::Console>();
    console_->SetFrameDriver(&runtime_);
}

GameHarness::~GameHarness() {
    // The engine goes first, so that nothing it does while shutting down can write to the
    // class-wide state after it has been reset.
    engine_.reset();
    ResetGameClassWideState();
}

engine::CommandResult GameHarness::Run(std::string_view line) {
    return console_->Execute(line);
}

void GameHarness::Frames(int count) {
    for (int i = 0; i < count; ++i) runtime_.StepFrame(*engine_);
}

// Joins the names from the root down, as in "Canvas/Panel/Play". Siblings with the same name get
// the same path.
std::string PathOf(const engine::GameObject& object) {
    std::string path = object.name();
    for (const engine::GameObject* parent = object.parent(); parent; parent = parent->parent())
        path = parent->name() + "/" + path;
    return path;
}

std::vector<std::string> GameHarness::PressableButtons() const {
    std::vector<std::string> paths;
    for (auto* button : engine_->activeScene().FindObjectsOfType<engine::Button>())
        if (button->interactable()) paths.push_back(PathOf(button->gameObject()));
    return paths;
}

void GameHarness::RandomInput(std::mt19937& random) {
    static constexpr const char* kKeys[] = {"W", "A", "S", "D", "Space", "R", "Q", "E", "1", "2", "Escape"};
    // Of ten equally likely values, three press a button, two press a key, one touches the screen
    // and four do nothing. Every choice is followed by 1 to 20 frames.
    switch (std::uniform_int_distribution<int>(0, 9)(random)) {
        case 0:
        case 1:
        case 2: {
            // The list is taken anew each time because earlier input may have changed the screen.
            // With no buttons, size() - 1 would wrap around and the index would be out of range.
            const auto buttons = PressableButtons();
            if (!buttons.empty())
                Run("press " +
                    engine::Quote(
                        buttons[std::uniform_int_distribution<std::size_t>(0, buttons.size() - 1)(random)]));
            break;
        }
        case 3:
        case 4:
            Run(std::string("key ") +
                kKeys[std::uniform_int_distribution<std::size_t>(0, std::size(kKeys) - 1)(random)]);
            break;
        case 5:
            Run("touch " + std::to_string(std::uniform_int_distribution<int>(0, 1279)(random)) + " " +
                std::to_string(std::uniform_int_distribution<int>(0, 719)(random)));
            break;
        default:
            break;
    }
    Frames(std::uniform_int_distribution<int>(1, 20)(random));
}

long GameHarness::ResidentKiB() {
    return StatusKiB("VmRSS:");
}

// The peak belongs to the whole process, so it includes games that ran earlier in it.
long GameHarness::PeakResidentKiB() {
    return StatusKiB("VmHWM:");
}

// A game class that gains static state needs its reset called here, or one test's values carry
// over into the next.
void ResetGameClassWideState() {
    MyGame_Script::ResetClassWideState();
    CorvaneGames::AdManager::ResetClassWideState();
    TotalCoins::ResetClassWideState();
    frontend::ResetClassWideState();
    kit::KitWeapon::ResetClassWideState();
    kit::KitNpc::ResetClassWideState();
}

ScratchDir::ScratchDir() {
    // mkdtemp needs the six X at the end and replaces them in place, so the pattern must be a
    // writable string; path_ takes the name it made.
    std::string pattern = (std::filesystem::temp_directory_path() / "huntdown-quality-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch directory");
    path_ = pattern;
}

ScratchDir::~ScratchDir() {
    // The error-code overloads are used because an exception leaving a destructor would end the
    // test program.
    std::error_code ec;
    // Tests take permissions away; give them back so everything can go.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

}  // namespace quality
