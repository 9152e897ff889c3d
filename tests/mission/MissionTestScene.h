#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/UiEventSystem.h"
#include "game/mission/MyGame_Script.h"
#include "kits/shooter/KitNpcDamage.h"
#include "kits/shooter/KitPlayer.h"
#include "kits/shooter/KitWeaponInventory.h"
#include "kits/shooter/ShooterKit.h"

namespace testing_mission {

inline constexpr const char* kScene = "MissionMap";

// Records the navigator's "ShowNavigator" messages on "Main Camera".
struct NavigatorProbe final : engine::Component {
    std::vector<bool> shown;
    void OnCreate() override {
        OnMessage("ShowNavigator", [this](const engine::MessageArg& a) { shown.push_back(a.AsBool()); });
    }
};

// A small map: the mission's touch controls, "FPS Player" with a weapon in every kit slot,
// "Main Camera" and `enemies` enemies counted the way the spawner counts them.
struct MissionWorld {
    engine::Engine engine;
    engine::SettingsStore& prefs;
    engine::Input& input;
    engine::AudioSystem& audio;
    kit::ShooterKit& kit;
    int enemies = 5;

    MyGame_Script* mission = nullptr;
    kit::KitPlayer* player = nullptr;
    kit::KitWeaponInventory* inventory = nullptr;
    NavigatorProbe* navigator = nullptr;
    std::vector<kit::KitNpcDamage*> npcs;

    MissionWorld();
    ~MissionWorld();
    // Loads the map as a fresh mission with the time the briefing would have set.
    void Start(float missionTime = 120.0f);
    // Finds the map's objects after a load, and listens to the navigator's messages.
    void Found();
    void Frames(int n) { engine.RunFixedFrames(n); }
    void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }
    bool Shown(const char* name) const { return engine.Find(name) != nullptr; }
    bool Logged(const char* line) const { return engine.log.Contains(line); }
};

void ResetAllClassWideState();

}  // namespace testing_mission
