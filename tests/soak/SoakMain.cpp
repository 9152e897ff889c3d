// Plays many headless missions in one process with random input and checks that memory does not
// creep up: huntdown_soak [--missions N] [--seed N] [--check-every N] [--bound-bytes-per-mission B]
//                         [--leak-bytes-per-mission B]
// Every N missions, back in the menu after the same map, it notes the bytes the heap holds, the ad
// slots made and the keys stored. The rules make new ad slots as the game goes (each batch stays for
// good) and each level won adds its key, so their shares are measured apart and allowed; what grows
// beyond them, a mission in the median stretch between two checks, must stay under the bound (512
// bytes a mission), which a leak of a kilobyte a mission does not: --leak-bytes-per-mission makes
// one, to see the check catch it. The median, not a line through every check: a cache made once at
// a rare moment of play (a few hundred kilobytes, once in a run) lifts one stretch, while a leak
// lifts every one.
// Under AddressSanitizer the memory check is off (its quarantine holds freed memory by design);
// its own checks and UndefinedBehaviorSanitizer's stop the run at the first error instead.
#include <malloc.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/store/SettingsStore.h"
#include "game/ads/AdManager.h"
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
    double boundBytesPerMission = 512;
    std::size_t leakBytesPerMission = 0;  // to see the check catch a leak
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
        if (name == "--bound-bytes-per-mission")
            ok = whole(options.boundBytesPerMission) && options.boundBytesPerMission >= 0;
        if (name == "--leak-bytes-per-mission") ok = whole(options.leakBytesPerMission);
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

// The bytes malloc has handed out and not had back: unlike resident memory, it moves by the byte.
double HeapBytes() {
    return static_cast<double>(mallinfo2().uordblks);
}

double AdSlots(quality::GameHarness& game) {
    double slots = 0;
    for (const char* value :
         {"ads.banners", "ads.interstitials", "ads.rewarded", "ads.rewardedInterstitials"})
        if (const auto reading = game.console().ReadValue(value))
            if (const double* count = std::get_if<double>(&*reading)) slots += *count;
    return slots;
}

// Every check is made in the same place, the menu, settled for a few frames.
struct Sample {
    int mission;
    double heapBytes, adSlots, storeKeys;
};
// The log and the silent audio's records keep their most recent thousands of entries, which a long
// run fills and then keeps trimming: bounded, but a slope over any shorter run, so they are emptied
// before each check.
Sample TakeSample(quality::GameHarness& game, const std::string& scene, int mission) {
    // The menu after the same map each time: the navigation keeps the last map's mesh for a replay.
    game.Run("load " + scene);
    game.Run("load Menu");
    game.Frames(90);  // the menu's ad loads (half a second each) have finished
    game.engine().log.Clear();
    if (auto* audio = game.engine().Find<engine::AudioSystem>()) {
        audio->ClearPlayed();
        if (auto* silent = dynamic_cast<engine::SilentAudioBackend*>(&audio->backend())) silent->events = {};
    }
    return {mission, HeapBytes(), AdSlots(game), static_cast<double>(engine::Prefs().Entries().size())};
}

// What each stretch between two checks grew beyond the ad slots and keys it made, a mission.
struct Stretches {
    std::vector<double> heap, slots, keys, rest;  // a mission, one entry per stretch
};
Stretches Growth(const std::vector<Sample>& samples, double bytesPerSlot, double bytesPerKey) {
    Stretches growth;
    for (size_t i = 1; i < samples.size(); ++i) {
        const Sample &a = samples[i - 1], &b = samples[i];
        const double missions = b.mission - a.mission;
        growth.heap.push_back((b.heapBytes - a.heapBytes) / missions);
        growth.slots.push_back((b.adSlots - a.adSlots) / missions);
        growth.keys.push_back((b.storeKeys - a.storeKeys) / missions);
        growth.rest.push_back(growth.heap.back() - growth.slots.back() * bytesPerSlot -
                              growth.keys.back() * bytesPerKey);
    }
    return growth;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// What one more ad slot costs the heap: the ad manager asked for several more batches, as the game
// asks for one now and then, with their loads run.
double BytesPerAdSlot(quality::GameHarness& game) {
    auto* manager = CorvaneGames::AdManager::instance.get();
    if (!manager) return 0;
    const double slotsBefore = AdSlots(game), heapBefore = HeapBytes();
    for (int batch = 0; batch < 20; ++batch) manager->AdsIntiialilzed();
    game.Frames(120);
    const double slots = AdSlots(game) - slotsBefore;
    return slots > 0 ? (HeapBytes() - heapBefore) / slots : 0;
}

// What one more key costs the store: new levels won add keys, up to one per level.
double BytesPerStoreKey() {
    auto store = engine::SettingsStore::InMemory();
    constexpr int kKeys = 200;
    const double before = HeapBytes();
    for (int i = 0; i < kKeys; ++i) store->SetInt("Only_de_map9_level_" + std::to_string(i), 1);
    store->Commit();
    return (HeapBytes() - before) / kKeys;
}

// A leak made on purpose, to see the check catch it.
void Leak(std::size_t bytes) {
    static std::vector<std::unique_ptr<char[]>> kept;
    if (bytes == 0) return;
    kept.push_back(std::make_unique<char[]>(bytes));
    kept.back()[bytes - 1] = 1;
}

}  // namespace

int main(int argc, char** argv) {
    SoakOptions options;
    if (!ParseArgs(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: huntdown_soak [--missions N] [--seed N] [--check-every N] "
                     "[--bound-bytes-per-mission B] [--leak-bytes-per-mission B]\n");
        return 2;
    }
    quality::ScratchDir dir;
    quality::GameHarness game(dir.path(), options.seed);
    std::mt19937 random(options.seed);
    const auto scenes = MapScenes(game.engine());
    game.Run("load Menu");

    Outcomes outcomes;
    std::vector<Sample> samples;
    for (int mission = 1; mission <= options.missions; ++mission) {
        PlayMission(game, scenes[std::uniform_int_distribution<std::size_t>(0, scenes.size() - 1)(random)],
                    random, outcomes);
        Leak(options.leakBytesPerMission);
        if (mission % options.checkEvery != 0) continue;
        samples.push_back(TakeSample(game, scenes.front(), mission));
        std::printf("missions %d: heap %.1f KB, %.0f ad slots, %.0f keys stored, resident %.1f MB\n", mission,
                    samples.back().heapBytes / 1024.0, samples.back().adSlots, samples.back().storeKeys,
                    static_cast<double>(quality::GameHarness::ResidentKiB()) / 1024.0);
    }
    int failures = 0;
    if (kUnderAddressSanitizer) {
        std::printf("memory growth not checked under AddressSanitizer\n");
    } else if (samples.size() < 3) {
        std::printf("memory growth not checked: it needs three checks or more (--check-every)\n");
    } else {
        const double bytesPerSlot = BytesPerAdSlot(game), bytesPerKey = BytesPerStoreKey();
        const Stretches growth = Growth(samples, bytesPerSlot, bytesPerKey);
        const double heap = Median(growth.heap), slots = Median(growth.slots), keys = Median(growth.keys);
        const double rest = Median(growth.rest);
        const double widest = *std::max_element(growth.rest.begin(), growth.rest.end());
        const bool ok = rest <= options.boundBytesPerMission;
        std::printf(
            "heap grows %.0f bytes a mission in the median stretch, as the rules have it: "
            "ad slots %.0f (%.2f a mission at %.0f bytes), progress keys %.0f (%.2f a mission at %.0f "
            "bytes)\n",
            heap, slots * bytesPerSlot, slots, bytesPerSlot, keys * bytesPerKey, keys, bytesPerKey);
        std::printf(
            "growth beyond that: %.0f bytes a mission in the median stretch, %.0f in the widest "
            "(bound %.0f)%s\n",
            rest, widest, options.boundBytesPerMission, ok ? "" : ", OVER THE BOUND");
        failures += !ok;
    }
    std::fflush(stdout);
    std::printf("%d missions played (%d won, %d lost, %d left); %d coins at the end; peak resident %.1f MB\n",
                options.missions, outcomes.won, outcomes.lost, outcomes.left,
                engine::Prefs().GetInt("TotalCoins"),
                static_cast<double>(quality::GameHarness::PeakResidentKiB()) / 1024.0);
    return failures == 0 ? 0 : 1;
}
