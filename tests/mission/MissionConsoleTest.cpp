/*
 * Runs the mission console against a live test mission and checks both the reply to a command and
 * the state it leaves behind. ConsoleWorld adds the console to an engine that MissionWorld has
 * already set up and registers the commands on it. Start must still load the map before kills and
 * damage have a mission to act on.
 */
#include <gtest/gtest.h>

#include "engine/console/Console.h"
#include "game/mission/MissionConsole.h"
#include "tests/mission/MissionTestScene.h"

using testing_mission::MissionWorld;

namespace {
struct ConsoleWorld : MissionWorld {
    engine::Console& console = engine.Add(std::make_unique<engine::Console>(engine));
    ConsoleWorld() { RegisterMissionConsole(console); }
};
}  // namespace

TEST(MissionConsole, KillAndDamageGoThroughTheKit) {
    ConsoleWorld w;
    w.Start();
    // Five enemies stand by default, so two kills leave the three that the refusal below counts.
    EXPECT_TRUE(w.console.Execute("kill 2").ok);
    EXPECT_EQ(MyGame_Script::EnemyDie, 2);
    EXPECT_TRUE(w.Shown("killPoints"));
    // Asking for more kills than there are living enemies kills nobody.
    auto tooMany = w.console.Execute("kill 4");
    EXPECT_FALSE(tooMany.ok);
    EXPECT_EQ(tooMany.message, "only 3 living enemies");
    EXPECT_EQ(MyGame_Script::EnemyDie, 2);

    EXPECT_TRUE(w.console.Execute("damage 12.5").ok);
    EXPECT_FLOAT_EQ(w.player->hitPoints, 87.5f);
    EXPECT_EQ(std::get<double>(*w.console.ReadValue("player.hp")), 87.5);
    for (const char* bad : {"damage", "damage -3", "damage lots", "damage 1e99", "kill -1", "kill two"})
        EXPECT_FALSE(w.console.Execute(bad).ok) << bad;
    EXPECT_FLOAT_EQ(w.player->hitPoints, 87.5f);
}

TEST(MissionConsole, CountersReadAndOnlyTheTimerIsWritable) {
    ConsoleWorld w;
    w.Start();
    EXPECT_TRUE(w.console.WriteValue("timeCount", "33.5").ok);
    EXPECT_FLOAT_EQ(MyGame_Script::timeCount, 33.5f);
    EXPECT_FALSE(w.console.WriteValue("EnemyDie", "5").ok);
    EXPECT_EQ(std::get<double>(*w.console.ReadValue("TotalEnemies")), 5.0);
    EXPECT_EQ(std::get<double>(*w.console.ReadValue("healthValue")), 1.0);
    // With the mission's scene gone there is no player, so damage is refused and player.hp reads
    // as text instead of a number.
    w.engine.LoadSceneNow("Menu");
    EXPECT_FALSE(w.console.Execute("damage 5").ok);
    EXPECT_TRUE(std::holds_alternative<std::string>(*w.console.ReadValue("player.hp")));
}
