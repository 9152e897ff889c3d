// Plays many headless missions in one process with random input and checks that resident memory
// stays flat: huntdown_soak [--missions N] [--seed N] [--check-every N] [--rss-bound-mb MB]
// Under AddressSanitizer the memory check is off (its quarantine holds freed memory by design);
// its own checks and UndefinedBehaviorSanitizer's stop the run at the first error instead.
#include <charconv>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/store/SettingsStore.h"
#include "game/frontend/MapTable.h"
#include "tests/quality/GameHarness.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kUnderAddressSanitizer = true;
#else
constexpr bool kUnderAddressSanitizer = false;
#endif

struct SoakOptions {
    int missions = 1000;
    unsigned seed = 1;
    int checkEvery = 100;
    double rssBoundMb = 1;
};

bool ParseArgs(int argc, char** argv, SoakOptions& options) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view name = argv[i];
        const std::string_view text = argv[i + 1];
        auto whole = [&text](auto& value) {
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            return ec == std::errc() && end == text.data() + text.size();
        };
        bool ok = false;
        if (name == "--missions") ok = whole(options.missions) && options.missions > 0;
        if (name == "--seed") ok = whole(options.seed);
        if (name == "--check-every") ok = whole(options.checkEvery) && options.checkEvery > 0;
        if (name == "--rss-bound-mb") ok = whole(options.rssBoundMb) && options.rssBoundMb >= 0;
        if (!ok) return false;
    }
    return argc % 2 == 1;
}

// The map scenes the game has; the test map until they are all in.
std::vector<std::string> MapScenes(engine::Engine& engine) {
    std::vector<std::string> scenes;
    for (int code = 0; code < maps::kCount; ++code)
        if (auto name = maps::SceneName(code); name && engine.HasScene(*name)) scenes.push_back(*name);
    if (scenes.empty()) scenes.push_back("MissionTest");
    return scenes;
}

bool Active(quality::GameHarness& game, const char* name) {
    return game.engine().Find(name) != nullptr;
}

// One mission from its load to a result (or to wherever random presses took the player),
// with random input throughout and now and then a kill or a hit through the kit's damage.
struct Outcomes {
    int won = 0, lost = 0, left = 0;  // left: the player walked out (pause menu, a stray press)
};

void PlayMission(quality::GameHarness& game, const std::string& scene, std::mt19937& random,
                 Outcomes& outcomes) {
    std::uniform_int_distribution<int> level(1, 120);
    game.Run("store set SelectLevel " + std::to_string(level(random)));
    if (!game.Run("load " + scene).ok) return;
    game.Run("press Objective-Panel/Start");
    game.Run("set timeCount " + std::to_string(std::uniform_int_distribution<int>(2, 30)(random)));
    constexpr int kMaxFrames = 90 * 60;
    for (int frames = 0; frames < kMaxFrames && game.engine().activeScene().name() == scene; frames += 10) {
        if (Active(game, "MissionComplete-Panel") || Active(game, "GameOver-Panel")) break;
        game.RandomInput(random);
        const int roll = std::uniform_int_distribution<int>(0, 99)(random);
        if (roll < 12) game.Run("kill 1");
        if (roll >= 12 && roll < 15)
            game.Run("damage " + std::to_string(std::uniform_int_distribution<int>(1, 40)(random)));
    }
    if (Active(game, "MissionComplete-Panel"))
        ++outcomes.won;
    else if (Active(game, "GameOver-Panel"))
        ++outcomes.lost;
    else
        ++outcomes.left;
    static constexpr const char* kEnds[] = {"Next", "Restart", "Menu", "DoubleCoins"};
    for (const char* panel : {"MissionComplete-Panel", "GameOver-Panel"})
        if (Active(game, panel))
            game.Run(std::string("press ") + panel + "/" +
                     kEnds[std::uniform_int_distribution<std::size_t>(0, std::size(kEnds) - 1)(random)]);
    game.Frames(30);
}

}  // namespace

int main(int argc, char** argv) {
    SoakOptions options;
    if (!ParseArgs(argc, argv, options)) {
        std::fprintf(
            stderr, "usage: huntdown_soak [--missions N] [--seed N] [--check-every N] [--rss-bound-mb MB]\n");
        return 2;
    }
    quality::ScratchDir dir;
    quality::GameHarness game(dir.path(), options.seed);
    std::mt19937 random(options.seed);
    const auto scenes = MapScenes(game.engine());
    game.Run("load Menu");

    Outcomes outcomes;
    long baselineKiB = 0;
    int failures = 0;
    for (int mission = 1; mission <= options.missions; ++mission) {
        PlayMission(game, scenes[std::uniform_int_distribution<std::size_t>(0, scenes.size() - 1)(random)],
                    random, outcomes);
        if (mission % options.checkEvery != 0) continue;
        const long rss = quality::GameHarness::ResidentKiB();
        std::printf("missions %d: resident %.1f MB", mission, static_cast<double>(rss) / 1024.0);
        // The first stretch fills caches and pools; growth counts from its end.
        if (baselineKiB == 0 || kUnderAddressSanitizer) {
            std::printf("\n");
            baselineKiB = rss;
            continue;
        }
        const double growthMb = static_cast<double>(rss - baselineKiB) / 1024.0;
        const bool ok = growthMb <= options.rssBoundMb;
        std::printf(", %+.1f MB over the last %d missions%s\n", growthMb, options.checkEvery,
                    ok ? "" : " (over the bound)");
        failures += !ok;
        baselineKiB = rss;
    }
    std::fflush(stdout);
    if (kUnderAddressSanitizer) std::printf("memory growth not checked under AddressSanitizer\n");
    std::printf("%d missions played (%d won, %d lost, %d left); %d coins at the end; peak resident %.1f MB\n",
                options.missions, outcomes.won, outcomes.lost, outcomes.left,
                engine::Prefs().GetInt("TotalCoins"),
                static_cast<double>(quality::GameHarness::PeakResidentKiB()) / 1024.0);
    return failures == 0 ? 0 : 1;
}
