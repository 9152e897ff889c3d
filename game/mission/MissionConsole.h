#pragma once

namespace engine {
class Console;
}

// The mission's console values (TotalEnemies, EnemyDie, timeCount, healthValue, player.hp) and the
// commands `damage HP` and `kill N`.
void RegisterMissionConsole(engine::Console& console);
