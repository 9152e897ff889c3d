// Every screen's button handler fed names and index texts that no button carries: the store, the
// objects shown, the time scale and the scene stay as they were, and nothing crashes.
#include <gtest/gtest.h>

#include <charconv>
#include <functional>
#include <random>
#include <set>

#include "engine/store/SettingsStore.h"
#include "game/frontend/LevelSelection_Script.h"
#include "game/frontend/MainMenu_Script.h"
#include "game/frontend/PlayerSelection_Script.h"
#include "game/frontend/buyPopUP.h"
#include "game/mission/MyGame_Script.h"
#include "game/shop/WeaponManager.h"
#include "tests/quality/GameHarness.h"

namespace {

// A fixed seed repeats the same names on every run with the same standard library, so a failure
// can be reproduced.
constexpr unsigned kSeed = 99;
// The count BadNames fills up to before it drops valid names, so a handler may get somewhat fewer.
constexpr int kNamesPerHandler = 300;

// Goes through the scene's objects itself and does not ask whether they are active, because most
// screens of a scene may be hidden when their handler is called. Gives the first match, or null if
// there is none.
template <typename T>
T* FindIncludingInactive(engine::Engine& engine) {
    for (const auto& object : engine.activeScene().objects())
        if (auto* found = object->GetComponent<T>()) return found;
    return nullptr;
}

// Everything a press could change that the player or the next run would see.
struct GameState {
    std::vector<std::pair<std::string, int>> store;
    // Paths in a sorted set, so the order of objects in the scene does not affect the comparison.
    std::set<std::string> active;
    float timeScale = 1;
    // A handler may merely ask for another scene. No frame runs between the call and Capture, so
    // the request shows here while the scene's name is still the old one.
    bool loadPending = false;
    std::string scene;
    // Compares all members, so a new one takes part as soon as Capture fills it in.
    bool operator==(const GameState&) const = default;
};

GameState Capture(engine::Engine& engine) {
    GameState state;
    state.store = engine::Prefs().Entries();
    for (const auto& object : engine.activeScene().objects())
        if (object->activeInHierarchy()) state.active.insert(quality::PathOf(*object));
    state.timeScale = engine.time.timeScale;
    state.loadPending = engine.sceneLoadPending();
    state.scene = engine.activeScene().name();
    return state;
}

// True if the whole text is a decimal int within the range. from_chars takes a minus sign but no
// plus sign or leading space, so "+1" and " 1" fail; "1 " fails because the parse stops before the
// end, and "2147483648" because it overflows. If low is above high, nothing passes.
bool ParsesTo(std::string_view text, int low, int high) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && value >= low && value <= high;
}

// Near misses of the real names, numbers out of range and random bytes, none a name of `known`
// nor an index in [low, high].
std::vector<std::string> BadNames(std::mt19937& random, const std::vector<std::string>& known, int low,
                                  int high) {
    std::vector<std::string> names = {
        "",    " ",  "-1", "2147483647", "2147483648", "-2147483648",         "1.5", "1e2",
        "0x1", "+1", "1 ", " 1",         "\xd9\xa3",   std::string("1\0", 2), "nan"};
    // The neighbours of the range: 0 to 7 adds 8 and -1. The default empty range, 1 to 0, adds 1
    // and 0, which both stay, as such a handler takes no index.
    names.push_back(std::to_string(high + 1));
    names.push_back(std::to_string(low - 1));
    for (const auto& name : known) {
        std::string lower = name, upper = name;
        // The cast to unsigned char matters: tolower and toupper are undefined for negative values
        // other than EOF. Known names must not be empty, or substr(1) below would throw.
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        for (std::string miss : {lower, upper, name + " ", " " + name, name + name, name.substr(1),
                                 name.substr(0, name.size() - 1), name + "\n"})
            names.push_back(miss);
    }
    // The byte distribution is over int because the standard does not allow character types there.
    std::uniform_int_distribution<int> length(1, 16), byte(1, 255);
    // Random names fill the rest. For the main menu, 17 fixed texts and 8 misses for each of 9
    // names make 89, which leaves 211 to draw.
    while (names.size() < static_cast<std::size_t>(kNamesPerHandler)) {
        std::string name(static_cast<std::size_t>(length(random)), ' ');
        for (char& c : name) c = static_cast<char>(byte(random));
        names.push_back(name);
    }
    // Filtering comes last, so it covers misses and random names too: "dust" in lower case is
    // still "dust", a real name, and is dropped.
    std::erase_if(names, [&](const std::string& name) {
        return ParsesTo(name, low, high) || std::find(known.begin(), known.end(), name) != known.end();
    });
    return names;
}

struct Handler {
    std::string name;
    std::string scene;
    std::function<void(engine::Engine&, std::string_view)> call;
    std::vector<std::string> known;
    int low = 1, high = 0;  // the indices it takes, if any
};

// Looks the script up at each call, since the table of handlers is built before any game exists
// and each handler gets a new one. If the script is missing, the ASSERT fails the test and returns
// before the null pointer is used.
template <typename Script>
std::function<void(engine::Engine&, std::string_view)> Call(void (Script::*function)(std::string_view)) {
    return [function](engine::Engine& engine, std::string_view name) {
        auto* script = FindIncludingInactive<Script>(engine);
        ASSERT_NE(script, nullptr);
        (script->*function)(name);
    };
}

std::vector<Handler> Handlers() {
    const std::vector<std::string> mapNames = {"industrial", "dust",  "city", "desert",
                                               "snow",       "aztec", "nuke"};
    std::vector<std::string> mapAndPlay = mapNames;
    mapAndPlay.insert(mapAndPlay.end(), {"Play", "Back"});
    return {
        {"MainMenu_Script::BtnController",
         "Menu",
         Call(&MainMenu_Script::BtnController),
         {"Play", "Store", "Shop", "Setting", "SettingClose", "Rate", "More", "Privacy", "Exit"}},
        {"WeaponManager::Btn_Controller",
         "Menu",
         Call(&WeaponManager::Btn_Controller),
         {"assaults", "snipers", "health", "shop", "Back", "BacktoWeapon"}},
        {"WeaponManager::PurchaseWeapons", "Menu", Call(&WeaponManager::PurchaseWeapons), {}, 0, 7},
        {"WeaponManager::PurchaseHealths", "Menu", Call(&WeaponManager::PurchaseHealths), {}, 0, 2},
        {"PlayerSelection_Script::BtnController", "Menu", Call(&PlayerSelection_Script::BtnController),
         mapAndPlay},
        {"LevelSelection_Script::BtnController", "Menu", Call(&LevelSelection_Script::BtnController),
         mapAndPlay},
        {"LevelSelection_Script::BtnLevelController",
         "Menu",
         Call(&LevelSelection_Script::BtnLevelController),
         {},
         0,
         14},
        {"buyPopUP::BtnController", "Menu", Call(&buyPopUP::BtnController), {"Yes", "No"}},
        {"MyGame_Script::BtnController",
         "MissionTest",
         Call(&MyGame_Script::BtnController),
         {"Pause", "Start", "Resume", "Restart", "Menu", "Next", "DoubleCoins"}},
    };
}

TEST(ButtonHandlers, NamesNoButtonCarriesChangeNothing) {
    // One generator serves all handlers in turn, so adding or moving an entry in the table changes
    // the random names of those after it.
    std::mt19937 random(kSeed);
    for (const auto& handler : Handlers()) {
        SCOPED_TRACE(handler.name);
        // Declared before the game, so the directory is deleted after the game has closed its
        // store.
        quality::ScratchDir dir;
        quality::GameHarness game(dir.path());
        ASSERT_TRUE(game.Run("load " + handler.scene).ok);
        // A press may do what every press of that screen does (the map screen unlocks level 1 of
        // the current map on any press); that is done once before the state is taken.
        handler.call(game.engine(), "\x01warm-up");
        const GameState before = Capture(game.engine());
        for (const auto& name : BadNames(random, handler.known, handler.low, handler.high)) {
            // The state is compared after each name, without a frame in between, so a difference
            // comes from this call and the message names the culprit.
            handler.call(game.engine(), name);
            ASSERT_EQ(Capture(game.engine()), before) << "after the name '" << name << "'";
        }
        // Lets work that the calls may have left for later frames run, to show that it does not
        // crash; the state is not compared again.
        game.Frames(5);
    }
}

}  // namespace
