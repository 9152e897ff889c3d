/*
 * Connects the console to the running mission. Four names are registered with the static fields of
 * MyGame_Script, while player.hp and the two commands look up their objects in the scene at the
 * time they are used. Both commands work through ApplyDamage rather than setting hit points, so
 * the kit handles the result as it does other damage.
 */
#include "game/mission/MissionConsole.h"

#include <optional>
#include <string>
#include <vector>

#include "engine/console/Console.h"
#include "engine/core/NumberText.h"
#include "game/mission/MyGame_Script.h"
#include "kits/shooter/KitNpcDamage.h"
#include "kits/shooter/KitPlayer.h"

namespace {

// Looked up by name on each call, since a pointer kept from one scene would not fit the next.
// Returns null when the object is missing or has no KitPlayer.
kit::KitPlayer* ScenePlayer() {
    auto* object = engine::Engine::Current().Find("FPS Player");
    return object ? object->GetComponent<kit::KitPlayer>() : nullptr;
}

// Refuses words that are not numbers and values below zero; 0 is accepted.
std::optional<float> ParseHitPoints(const std::string& word) {
    const std::optional<float> value = engine::ReadFloat(word);
    if (!value || *value < 0.0f) return std::nullopt;
    return value;
}

}  // namespace

void RegisterMissionConsole(engine::Console& console) {
    console.RegisterVariable("TotalEnemies", MyGame_Script::TotalEnemies, false);
    console.RegisterVariable("EnemyDie", MyGame_Script::EnemyDie, false);
    console.RegisterVariable("timeCount", MyGame_Script::timeCount, true);
    console.RegisterVariable("healthValue", MyGame_Script::healthValue, false);
    console.RegisterValue("player.hp", []() -> engine::ConsoleValue {
        // Gives a number while a player exists and a sentence otherwise, so reading the value
        // works in menu scenes too.
        if (auto* player = ScenePlayer()) return static_cast<double>(player->hitPoints);
        return std::string("no \"FPS Player\" in this scene");
    });

    console.RegisterCommand(
        "damage", "HP", "lower the player's hit points through the kit's damage",
        [](engine::Console::Args args) {
            auto* player = ScenePlayer();
            if (!player) return engine::CommandResult::Fail("no \"FPS Player\" in this scene");
            // Reads the result without a test, relying on the argument check below, which refuses
            // the same words: "12.5" passes, "-3" does not.
            player->ApplyDamage(*ParseHitPoints(args[0]));
            return engine::CommandResult::Ok();
        },
        [](engine::Console::Args args) {
            return ParseHitPoints(args[0]) ? std::string()
                                           : "'" + args[0] + "' is not a number of hit points";
        });

    console.RegisterCommand(
        "kill", "N", "kill N living enemies through the kit's damage", [](engine::Console::Args args) {
            // A negative count turns into a huge unsigned number and so fails the size check
            // below.
            const auto wanted = static_cast<size_t>(std::stoll(args[0]));
            // Collected before any damage is done, so the count is known first: asking for 5 with
            // 3 alive fails and kills none.
            std::vector<kit::KitNpcDamage*> living;
            for (auto* npc : engine::Engine::Current().activeScene().FindObjectsOfType<kit::KitNpcDamage>())
                if (!npc->dead()) living.push_back(npc);
            if (living.size() < wanted)
                return engine::CommandResult::Fail("only " + std::to_string(living.size()) +
                                                   " living enemies");
            // Damage equal to the enemy's own remaining hit points.
            for (size_t i = 0; i < wanted; ++i) living[i]->ApplyDamage(living[i]->hitPoints);
            return engine::CommandResult::Ok();
        });
}
