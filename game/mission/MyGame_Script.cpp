#include "game/mission/MyGame_Script.h"

int MyGame_Script::TotalEnemies = 0;
int MyGame_Script::EnemyDie = 0;
float MyGame_Script::timeCount = 0.0f;
float MyGame_Script::healthValue = 1.0f;
