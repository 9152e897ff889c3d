#pragma once
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Sequence.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/progress/CrossScreen.h"

namespace kit {
class KitPlayer;
}

// The mission controller of a map scene: it starts the mission, counts its timer down, shows time,
// kills and health, puts up the reward offers, decides the result and handles the mission's buttons.
class MyGame_Script : public engine::Component {
public:
    // Class-wide mission counters: they outlive the map scene.
    static int TotalEnemies;
    static int EnemyDie;
    static inline float& timeCount = progress::CrossScreen::timeCount;
    static float healthValue;
    // The time the mission started with, so a restart gets its full time again.
    static float levelTime;
    static void ResetClassWideState();

    // The result figures of one mission.
    struct Figures {
        int timeBonus = 0;
        int missionBonus = 0;
        int killPointBonus = 0;
        int totalBonus = 0;
        int doubleScoreBonus = 0;
        friend bool operator==(const Figures&, const Figures&) = default;
    };
    static Figures CompletionFigures(int level, float timeLeft, int kills);
    static Figures FailureFigures(int level, int kills);
    // "02:00", "00:09", "010:00": minutes with a leading zero, seconds with two digits.
    static std::string FormatMissionTime(float seconds);

    // Mission state.
    bool pause = false;
    bool gameOver = false;
    bool missionComplete = false;
    bool rewardedVideoNotShow = false;
    bool IsAdShown = false;
    bool isMissionCompleteApear = false;
    bool isMissionFailApear = false;
    int levelno = 0;
    int healthCount = 0;
    int missionBonus = 0, timeBonus = 0, totalBonus = 0, killPointBonus = 0, doubleScoreBonus = 0;

    // Filled by the scene builder; the script owns none of them.
    engine::AudioSource* btnSound = nullptr;
    engine::AudioSource* typeSound = nullptr;
    engine::AudioClipRef go_Clip;
    engine::GameObject* shootButton = nullptr;
    engine::Toggle* autoFireButton = nullptr;
    engine::GameObject* loadingPanel = nullptr;
    engine::GameObject* GamePlayPanel = nullptr;
    engine::GameObject* ObjectivePanel = nullptr;
    engine::GameObject* PausePanel = nullptr;
    engine::GameObject* GameOverPanel = nullptr;
    engine::GameObject* MissionCompletePanel = nullptr;
    engine::GameObject* MissionSummaryPanel = nullptr;
    engine::GameObject* HealthRewardedPanel = nullptr;
    engine::GameObject* TimeRewardedPanel = nullptr;
    engine::GameObject* killPoints = nullptr;
    float letterPause = 0.2f;
    std::string currentWord = "Find and Kill all terrorist!";
    engine::Text* objectiveText = nullptr;
    engine::Text* objectivePauseText = nullptr;
    engine::Text* objectiveFailText = nullptr;
    engine::Text* objectiveSuccessText = nullptr;
    engine::Text* missionBonusText = nullptr;
    engine::Text* timeBonusText = nullptr;
    engine::Text* totalScoreText = nullptr;
    engine::Text* killPointBonusText = nullptr;
    engine::Text* doubleScoreText = nullptr;
    engine::Text* killPointText = nullptr;
    engine::Text* timeText = nullptr;
    engine::Text* enemiesText = nullptr;
    engine::Image* healthImage = nullptr;
    engine::Text* healthText = nullptr;
    engine::Text* grenadeAmmo = nullptr;

    // Found by name when the mission starts.
    engine::Handle<engine::GameObject> MainCam;
    engine::Handle<engine::GameObject> Player;

    void GameOver();
    void LevelComplete();
    void AutoFire();
    void ButtonClick();
    void Go_Go_Go();
    void EnemyPoints();

    void BtnController(std::string_view btnName);
    void MoreHealthAdd();
    void WatchVideoHealth();
    void WatchVideoTime();
    void VideoNotWatch();

    // Reward handlers, called by the ad manager while it shows a rewarded video.
    void adRewardDoubleCoins();
    void adRewardedHealth();
    void adRewardedTime();

    // The player's kit component, or none when the scene lacks "FPS Player".
    kit::KitPlayer* player() const;

protected:
    void OnCreate() override;
    void InstallAdRewards();
    void OnStart() override;
    void OnUpdate() override;

private:
    engine::Sequence TypeText();
    engine::Sequence MissionComplete();
    engine::Sequence MissionFail();
    engine::Sequence KillPoints();
    engine::Sequence AdWaitNext();
    engine::Sequence AdWaitMenu();
    engine::Sequence HealthClose();
    void ShowFigures(const Figures& figures);
    void Restart();
    void Menu();
    bool PanelUp(std::string_view name) const;
};
