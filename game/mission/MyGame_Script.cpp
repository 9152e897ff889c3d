/*
 * Runs one mission of a map scene, from its opening text to its paid result. OnStart clears the
 * per-mission flags and reads the stored settings; OnUpdate then counts the timer down, refreshes
 * the display, makes the reward offers and picks one result. That result starts a sequence which
 * pays the coins, waits, opens the panels and freezes time. BtnController leads out of the mission
 * by loading a scene. Timer, kill and enemy counters are static and survive a scene load, so what
 * must start afresh is reset by hand.
 */
#include "game/mission/MyGame_Script.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/store/SettingsStore.h"
#include "game/ads/AdManager.h"
#include "game/progress/Coins.h"
#include "game/progress/Keys.h"
#include "game/progress/TypeWriter.h"
#include "kits/shooter/KitPlayer.h"

using CorvaneGames::AdManager;

// OnStart reads this total but does not set it. It must be in place before the first running
// update, because 0 enemies equal 0 kills and would complete the mission.
int MyGame_Script::TotalEnemies = 0;
int MyGame_Script::EnemyDie = 0;
float MyGame_Script::healthValue = 1.0f;
float MyGame_Script::levelTime = 0.0f;

// timeCount is a reference to CrossScreen::timeCount, so this clears the shared timer as well.
void MyGame_Script::ResetClassWideState() {
    TotalEnemies = 0;
    EnemyDie = 0;
    timeCount = 0.0f;
    healthValue = 1.0f;
    levelTime = 0.0f;
}

namespace {

constexpr glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr glm::vec4 kWhite{1.0f};

// Panels and texts are optional: a scene that leaves one unset skips that part of the display, and
// callers need no checks of their own.
void SetShown(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}
void SetText(engine::Text* text, const std::string& value) {
    if (text) text->SetText(value);
}
// The scale is engine-wide and stays as set, so each path that closes a freezing panel has to put
// 1 back.
void SetTimeScale(float scale) {
    engine::GetTime().timeScale = scale;
}

// Figures are worked out in 64 bits and held at the 32-bit limits, so a huge level number cannot wrap.
int Clamp(std::int64_t v) {
    constexpr std::int64_t lo = std::numeric_limits<int>::min();
    constexpr std::int64_t hi = std::numeric_limits<int>::max();
    return static_cast<int>(v < lo ? lo : v > hi ? hi : v);
}

// Whole seconds of a time, truncated toward zero and held inside the int range.
int WholeSeconds(float seconds) {
    // The negated test is also true for NaN, so NaN and too small values both leave before the
    // cast, which is undefined for a float outside the int range.
    if (!(seconds > -2147483648.0f)) return std::isnan(seconds) ? 0 : std::numeric_limits<int>::min();
    if (seconds >= 2147483648.0f) return std::numeric_limits<int>::max();
    return static_cast<int>(seconds);
}

// Fills in the two derived figures, so the three bonuses must be set first. With 160, 55 and 250
// the total is 465 and the double 930.
MyGame_Script::Figures Complete(MyGame_Script::Figures f) {
    f.totalBonus = Clamp(std::int64_t{f.missionBonus} + f.timeBonus + f.killPointBonus);
    f.doubleScoreBonus = Clamp(std::int64_t{f.totalBonus} * 2);
    return f;
}

}  // namespace

MyGame_Script::Figures MyGame_Script::CompletionFigures(int level, float timeLeft, int kills) {
    Figures f;
    // The integer division drops the started ten seconds: 119.5 seconds left become 119, then 11,
    // and pay 55.
    f.timeBonus = 5 * (WholeSeconds(timeLeft) / 10);
    f.missionBonus = Clamp(std::int64_t{level} * 20 + 100);
    f.killPointBonus = Clamp(std::int64_t{kills} * 25);
    return Complete(f);
}

// A failed mission pays a flat time bonus and a smaller level bonus, but the same amount per kill.
// Level 3 with 4 kills gives 5 + 30 + 100 = 135.
MyGame_Script::Figures MyGame_Script::FailureFigures(int level, int kills) {
    Figures f;
    f.timeBonus = 5;
    f.missionBonus = Clamp(std::int64_t{level} * 10);
    f.killPointBonus = Clamp(std::int64_t{kills} * 25);
    return Complete(f);
}

// 125.7 seconds become 125 and read "02:05". A time between -1 and 0, which the countdown can
// reach for a frame, truncates to 0 and reads "00:00".
std::string MyGame_Script::FormatMissionTime(float seconds) {
    const int s = WholeSeconds(seconds);
    const int m = s / 60;
    const int r = s % 60;
    return "0" + std::to_string(m) + (r <= 9 ? ":0" : ":") + std::to_string(r);
}

kit::KitPlayer* MyGame_Script::player() const {
    return Player ? Player->GetComponent<kit::KitPlayer>() : nullptr;
}

// The toggle listener ignores the value it is passed, since AutoFire reads the toggle itself.
void MyGame_Script::OnCreate() {
    OnMessage("Go_Go_Go", [this](const engine::MessageArg&) { Go_Go_Go(); });
    if (autoFireButton) autoFireButton->AddListener([this](bool) { AutoFire(); });
    InstallAdRewards();
}

// A rewarded video pays into the mission that is running; once this one is gone its hooks pay nothing.
void MyGame_Script::InstallAdRewards() {
    const auto mission = HandleAs<MyGame_Script>();
    // Wraps a reward method in a callback that looks the mission up at the moment of payment
    // instead of holding a bare pointer to it.
    const auto into = [mission](void (MyGame_Script::*reward)()) {
        return [mission, reward] {
            if (auto* m = mission.get()) (m->*reward)();
        };
    };
    // The hooks are filled by position, so the order coins, health, time has to match the fields
    // of rewardHooks.
    AdManager::rewardHooks = {into(&MyGame_Script::adRewardDoubleCoins),
                              into(&MyGame_Script::adRewardedHealth), into(&MyGame_Script::adRewardedTime)};
}

void MyGame_Script::OnStart() {
    auto& prefs = engine::Prefs();
    AdManager::HideBanner();
    // The count is static, so without this a restarted mission would begin with the kills of the
    // last attempt.
    EnemyDie = 0;
    IsAdShown = false;
    SetTimeScale(1.0f);
    healthValue = 1.0f;
    isMissionCompleteApear = isMissionFailApear = false;
    pause = gameOver = missionComplete = rewardedVideoNotShow = false;
    // Taken before the first countdown step; Restart copies it back into timeCount.
    levelTime = timeCount;
    // The text has to be complete before TypeText starts, because the typewriter is given a
    // pointer to this string.
    currentWord = "Find and Kill " + std::to_string(TotalEnemies) + " terrorist!";
    if (auto* cam = scene().Find("Main Camera")) MainCam = cam->handle();
    if (auto* p = scene().Find("FPS Player")) Player = p->handle();
    // A missing player is only logged. The mission still runs, and code that uses player() checks
    // for null.
    if (!player()) engine::Log("Mission: no \"FPS Player\" with a player component in this scene");
    levelno = prefs.GetInt(keys::SelectLevel);
    SetText(grenadeAmmo, std::to_string(prefs.GetInt(keys::GrenadeEquip)));
    prefs.SetInt(keys::HealthPurchased(0), 0);
    prefs.SetInt(keys::HealthPurchased(1), 0);
    healthCount = prefs.GetInt(keys::HealthEquip);
    SetText(healthText, std::to_string(healthCount));
    engine::Log("levelno" + std::to_string(levelno));
    StartSequence(TypeText());
    const bool autoFire = prefs.GetInt(keys::AutoFire) == 1;
    // The shoot button and auto fire exclude each other, here and in AutoFire.
    SetShown(shootButton, !autoFire);
    if (autoFireButton) autoFireButton->SetIsOn(autoFire);
}

// Passes the addresses of currentWord and letterPause, not copies, so this component must stay
// alive while the text is being typed.
engine::Sequence MyGame_Script::TypeText() {
    return game::TypeWriter({objectiveText, &currentWord, &letterPause, typeSound, {}});
}

void MyGame_Script::OnUpdate() {
    SetText(grenadeAmmo, std::to_string(engine::Prefs().GetInt(keys::GrenadeEquip)));
    auto showNavigator = [this](bool shown) {
        if (MainCam) MainCam->SendMessage("ShowNavigator", shown);
    };
    // After a result or during a pause neither the timer nor the result checks run, and the
    // mini-map is hidden. The grenade count above is still refreshed.
    if (gameOver || missionComplete || pause) {
        showNavigator(false);
        return;
    }

    // The timer may fall just below zero and the mission fails one update later: 0.01 less a step
    // of 0.016 gives -0.006, and the next update sets it to 0 and calls GameOver.
    if (timeCount >= 0.0f) {
        timeCount -= engine::GetTime().deltaTime;
    } else {
        timeCount = 0.0f;
        gameOver = true;
        GameOver();
    }

    SetText(enemiesText, std::to_string(TotalEnemies) + "/" + std::to_string(EnemyDie));
    for (auto* text : {objectivePauseText, objectiveSuccessText, objectiveFailText}) {
        if (!text) continue;
        text->SetText(std::to_string(TotalEnemies));
        text->color = kRed;
    }
    if (healthImage) healthImage->SetFillAmount(healthValue);

    if (timeText) {
        timeText->SetText(FormatMissionTime(timeCount));
        timeText->color = timeCount < 10.0f ? kRed : kWhite;
    }
    // IsAdShown is shared by both offers, so an open or accepted one blocks the other until its
    // reward arrives. Declining sets rewardedVideoNotShow, which holds both back.
    if (timeCount < 10.0f && !rewardedVideoNotShow && !IsAdShown) {
        SetShown(TimeRewardedPanel, true);
        SetTimeScale(0.0f);
        IsAdShown = true;
    }

    // At 20 hit points or fewer help is offered; at 5 or fewer the mission fails. If time is short
    // in the same frame, the time offer comes first and this one is skipped.
    if (auto* p = player(); p && p->hitPoints <= 20.0f) {
        if (!rewardedVideoNotShow && !IsAdShown) {
            SetShown(HealthRewardedPanel, true);
            engine::Log("video ads");
            SetTimeScale(0.0f);
            IsAdShown = true;
        }
        // A timeout earlier in this frame has already set gameOver, so the failure is not handled
        // twice.
        if (p->hitPoints <= 5.0f && !gameOver) {
            engine::Log("gameOver ads");
            gameOver = true;
            GameOver();
        }
    }

    // One result per mission: a frame that has failed the mission does not also complete it.
    if (!gameOver && TotalEnemies == EnemyDie) {
        missionComplete = true;
        LevelComplete();
    }
    // The frame that ends the mission still shows the map; the early return hides it from the next
    // frame on.
    showNavigator(true);
}

// The two flags let one result through, and only once. This matters because the sequence pays
// coins, so a second start would pay again.
void MyGame_Script::GameOver() {
    SetShown(PausePanel, false);
    SetShown(GamePlayPanel, false);
    engine::Log("video ads");
    if (!isMissionFailApear && !isMissionCompleteApear) {
        isMissionFailApear = true;
        StartSequence(MissionFail());
    }
}

void MyGame_Script::LevelComplete() {
    SetShown(PausePanel, false);
    SetShown(GamePlayPanel, false);
    if (!isMissionCompleteApear && !isMissionFailApear) {
        isMissionCompleteApear = true;
        StartSequence(MissionComplete());
    }
}

// A missing toggle counts as off, which stores 0 and shows the shoot button.
void MyGame_Script::AutoFire() {
    auto& prefs = engine::Prefs();
    if (autoFireButton && autoFireButton->isOn()) {
        SetShown(shootButton, false);
        prefs.SetInt(keys::AutoFire, 1);
    } else {
        prefs.SetInt(keys::AutoFire, 0);
        SetShown(shootButton, true);
    }
}

void MyGame_Script::ButtonClick() {
    if (btnSound && engine::Prefs().GetInt(keys::Sound) == 1) btnSound->Play();
}

void MyGame_Script::Go_Go_Go() {
    if (auto* source = gameObject().GetComponent<engine::AudioSource>(); source && go_Clip)
        source->PlayOneShot(go_Clip);
}

// Only starts the popup; EnemyDie has to be raised by the caller.
void MyGame_Script::EnemyPoints() {
    StartSequence(KillPoints());
}

// Besides filling the texts this pays the coins, so it must run once per mission. The doubled
// score is only displayed here; adRewardDoubleCoins pays the second half.
void MyGame_Script::ShowFigures(const Figures& f) {
    timeBonus = f.timeBonus;
    SetText(timeBonusText, std::to_string(timeBonus));
    missionBonus = f.missionBonus;
    SetText(missionBonusText, std::to_string(missionBonus));
    killPointBonus = f.killPointBonus;
    SetText(killPointBonusText, std::to_string(killPointBonus));
    totalBonus = f.totalBonus;
    SetText(totalScoreText, std::to_string(totalBonus));
    doubleScoreBonus = f.doubleScoreBonus;
    coins::Change(totalBonus);
    SetText(doubleScoreText, std::to_string(doubleScoreBonus));
}

engine::Sequence MyGame_Script::MissionComplete() {
    auto& prefs = engine::Prefs();
    const int level = prefs.GetInt(keys::SelectLevel);
    // Levels above 999 store no progress but still earn their figures below.
    if (level <= 999) {
        const std::string& map = progress::CrossScreen::loadedLevelName;
        engine::Log("level : " + std::to_string(level) + "Next Level :" + std::to_string(level));
        engine::Log("level Complete: " + std::to_string(level));
        prefs.SetInt(keys::LevelUnlocked(map, level), 1);
        prefs.SetInt(keys::LastLevel(map), level);
        // Finishing level 15 or higher also opens the scene after the selected one: with scene 2
        // selected, the unlock key of scene 3 is set to 1.
        if (prefs.GetInt(keys::LastLevel(map)) >= 15)
            prefs.SetInt(keys::SceneUnlock(engine::SaturatingAdd(prefs.GetInt(keys::SceneSelected), 1)), 1);
    }
    // Paid before the waits, so the coins are booked even if the scene is left before the panel
    // opens.
    ShowFigures(CompletionFigures(level, timeCount, EnemyDie));
    co_await engine::Wait(3.0);
    SetShown(MissionCompletePanel, true);
    SetShown(MissionSummaryPanel, true);
    co_await engine::Wait(0.5);
    AdManager::ShowInterstitial();
    // The freeze comes last, after both waits; the Next, Restart and Menu buttons set the scale
    // back to 1.
    SetTimeScale(0.0f);
}

// Follows the same steps as MissionComplete, but stores no level or scene progress.
engine::Sequence MyGame_Script::MissionFail() {
    ShowFigures(FailureFigures(engine::Prefs().GetInt(keys::SelectLevel), EnemyDie));
    co_await engine::Wait(3.0);
    SetShown(GameOverPanel, true);
    SetShown(MissionSummaryPanel, true);
    co_await engine::Wait(0.5);
    AdManager::ShowInterstitial();
    SetTimeScale(0.0f);
}

engine::Sequence MyGame_Script::KillPoints() {
    SetShown(killPoints, true);
    co_await engine::Wait(0.1);
    co_await engine::Wait(0.02);
    for (int i = 0; i < 26;) {
        SetText(killPointText, "+" + std::to_string(i));
        ++i;
        // i is already raised here, so the steps up to "+24" stay 0.02 seconds each and the final
        // "+25", the points of one kill, stays for 0.7.
        co_await engine::Wait(i < 26 ? 0.02 : 0.7);
    }
    SetShown(killPoints, false);
    engine::Log("killPoints");
}

// Panels are found by object name, not through the panel pointers, so renaming one in the scene
// cuts off its buttons.
bool MyGame_Script::PanelUp(std::string_view name) const {
    return scene().Find(name) != nullptr;
}

// The panel blocks are separate tests because names such as "Restart" and "Menu" occur on several
// panels; a name acts only where its panel is found.
void MyGame_Script::BtnController(std::string_view btnName) {
    if (btnName == "Pause") {
        ButtonClick();
        SetShown(GamePlayPanel, false);
        SetShown(PausePanel, true);
        // OnUpdate checks this flag, so the pause does not rest on the time scale alone.
        pause = true;
        SetTimeScale(0.0f);
    }
    if (PanelUp("Objective-Panel") && btnName == "Start") {
        SetTimeScale(1.0f);
        SetShown(ObjectivePanel, false);
        SetShown(GamePlayPanel, true);
    }
    if (PanelUp("Pause-Panel")) {
        if (btnName == "Resume") {
            ButtonClick();
            pause = false;
            AdManager::HideBanner();
            SetShown(GamePlayPanel, true);
            SetShown(PausePanel, false);
            SetTimeScale(1.0f);
        } else if (btnName == "Restart") {
            Restart();
        } else if (btnName == "Menu") {
            Menu();
        }
    }
    if (PanelUp("GameOver-Panel")) {
        if (btnName == "Restart") Restart();
        if (btnName == "Menu") Menu();
    }
    if (PanelUp("MissionComplete-Panel")) {
        if (btnName == "Next") {
            ButtonClick();
            SetTimeScale(1.0f);
            StartSequence(AdWaitNext());
        } else if (btnName == "Restart") {
            Restart();
        } else if (btnName == "Menu") {
            Menu();
        } else if (btnName == "DoubleCoins") {
            // Without a live manager there are no flags to set; the call still finds no video.
            if (auto* ads = AdManager::instance.get()) {
                // One of the three flags is set and the others cleared, so a choice left from an
                // earlier offer cannot remain. This has to precede the call that shows the video.
                ads->adRewardTime = false;
                ads->adRewardCoins = true;
                ads->adRewardHealth = false;
            }
            AdManager::ShowRewardBasedVideo();
        }
    }
}

// The selected level is left unchanged, so the reloaded scene reads the same one in OnStart.
void MyGame_Script::Restart() {
    ButtonClick();
    SetTimeScale(1.0f);
    AdManager::HideBanner();
    // The reloaded mission gets the time it started with, so a timed-out level does not fail at once.
    timeCount = levelTime;
    engine::Engine::Current().LoadScene(progress::CrossScreen::loadedLevelName);
}

void MyGame_Script::Menu() {
    ButtonClick();
    SetTimeScale(1.0f);
    StartSequence(AdWaitMenu());
}

engine::Sequence MyGame_Script::AdWaitMenu() {
    SetShown(loadingPanel, true);
    co_await engine::Wait(3.0);
    AdManager::ShowBanner(CorvaneGames::BannerAdPosition::TOP);
    engine::Engine::Current().LoadScene("Menu");
}

engine::Sequence MyGame_Script::AdWaitNext() {
    SetShown(loadingPanel, true);
    AdManager::HideBanner();
    co_await engine::Wait(3.0);
    auto& prefs = engine::Prefs();
    // Stored before the load so the next scene finds the new level; the saturating add holds at
    // the int limit.
    prefs.SetInt(keys::SelectLevel, engine::SaturatingAdd(prefs.GetInt(keys::SelectLevel), 1));
    engine::Engine::Current().LoadScene("LevelObjective");
}

void MyGame_Script::MoreHealthAdd() {
    auto& prefs = engine::Prefs();
    // The stored count is read afresh, as the field may be out of date. With none left nothing
    // changes; otherwise one is used up and the rest written back.
    healthCount = prefs.GetInt(keys::HealthEquip);
    if (healthCount < 1) return;
    --healthCount;
    SetText(healthText, std::to_string(healthCount));
    if (auto* p = player()) p->hitPoints += 50.0f;
    // The bar is a fill fraction: 50 hit points fill half of it.
    healthValue += 0.5f;
    prefs.SetInt(keys::HealthEquip, healthCount);
}

// The panel closes and time resumes whether or not a video appears. IsAdShown stays set until a
// reward handler clears it, so the offer does not reopen at once.
void MyGame_Script::WatchVideoHealth() {
    if (auto* ads = AdManager::instance.get()) {
        ads->adRewardTime = false;
        ads->adRewardCoins = false;
        ads->adRewardHealth = true;
    }
    AdManager::ShowRewardBasedVideo();
    SetShown(HealthRewardedPanel, false);
    SetTimeScale(1.0f);
}

void MyGame_Script::WatchVideoTime() {
    if (auto* ads = AdManager::instance.get()) {
        ads->adRewardTime = true;
        ads->adRewardCoins = false;
        ads->adRewardHealth = false;
    }
    AdManager::ShowRewardBasedVideo();
    SetShown(TimeRewardedPanel, false);
    SetTimeScale(1.0f);
}

// Declining either offer suppresses both, until a health or time reward or a new mission clears
// the flag.
void MyGame_Script::VideoNotWatch() {
    SetTimeScale(1.0f);
    SetShown(HealthRewardedPanel, false);
    SetShown(TimeRewardedPanel, false);
    rewardedVideoNotShow = true;
}

void MyGame_Script::adRewardDoubleCoins() {
    // ShowFigures has already paid this amount once, so a second payment makes the double: 465 +
    // 465 = 930.
    coins::Change(totalBonus);
    SetText(totalScoreText, std::to_string(doubleScoreBonus));
    if (auto* ads = AdManager::instance.get()) ads->adRewardCoins = false;
    IsAdShown = false;
    engine::Log("adRewardDoubleCoins");
}

void MyGame_Script::adRewardedHealth() {
    engine::Log("adRewardedHealth");
    IsAdShown = false;
    if (auto* p = player()) p->hitPoints += 50.0f;
    StartSequence(HealthClose());
}

// The panel closes after one second and the flags are released after two, when offers become
// possible again.
engine::Sequence MyGame_Script::HealthClose() {
    co_await engine::Wait(1.0);
    SetShown(HealthRewardedPanel, false);
    co_await engine::Wait(1.0);
    if (auto* ads = AdManager::instance.get()) ads->adRewardHealth = false;
    rewardedVideoNotShow = false;
    SetTimeScale(1.0f);
}

void MyGame_Script::adRewardedTime() {
    SetShown(TimeRewardedPanel, false);
    engine::Log("adRewardedTime");
    // An offer opens below 10 seconds, so 9.9 becomes 49.9 and clearing IsAdShown does not reopen
    // it until the time runs low again.
    timeCount += 40.0f;
    IsAdShown = false;
    rewardedVideoNotShow = false;
    if (auto* ads = AdManager::instance.get()) ads->adRewardTime = false;
}
