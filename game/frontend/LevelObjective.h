#pragma once
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "game/progress/CrossScreen.h"

// The briefing: fixes the chosen level's enemy count and time, types the objective out and
// launches the selected map.
class LevelObjective final : public engine::Component {
public:
    // Enemy count of the chosen level, kept across scene loads.
    static inline int& levelEnemies = progress::CrossScreen::levelEnemies;

    float letterPause = 0.2f;
    std::string currentWord = "Find and Kill all terrorist!";
    engine::Text* objectiveText = nullptr;
    engine::AudioSource* btnSound = nullptr;
    engine::AudioSource* typeSound = nullptr;
    engine::GameObject* loading = nullptr;
    int minimumEnemies = 0;
    int maximumEnemies = 0;

    // Sets the bounds, levelEnemies and the mission's timer for level `level`; levels outside
    // 1 to 1000 leave them as they were.
    void ApplyLevelTable(int level);
    void GameStartBtn();
    engine::Sequence ShowAdsLevel();
    engine::Sequence TypeText();
    void ButtonClick();

private:
    void OnEnable() override;
};
