#include "scenes/MissionUi.h"

#include <functional>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "kits/shooter/KitFireButton.h"

namespace scenes {

namespace {

using engine::GameObject;
using engine::Rect;
using Anchor = engine::RectTransform::Anchor;
using Align = engine::Text::Align;

constexpr glm::vec4 kClear{0.0f, 0.0f, 0.0f, 0.0f};
constexpr glm::vec4 kDim{0.0f, 0.0f, 0.0f, 0.6f};
constexpr glm::vec4 kFrame{0.09f, 0.11f, 0.13f, 0.94f};
constexpr glm::vec4 kHud{0.0f, 0.0f, 0.0f, 0.45f};
constexpr glm::vec4 kWhite{1.0f};
constexpr glm::vec4 kGold{1.0f, 0.78f, 0.2f, 1.0f};
constexpr glm::vec4 kGreen{0.2f, 0.62f, 0.28f, 1.0f};
constexpr glm::vec4 kBlue{0.18f, 0.44f, 0.78f, 1.0f};
constexpr glm::vec4 kRed{0.78f, 0.2f, 0.18f, 1.0f};
constexpr glm::vec4 kGrey{0.32f, 0.35f, 0.38f, 1.0f};
constexpr glm::vec4 kHealth{0.85f, 0.15f, 0.15f, 1.0f};

// Builds the widgets of one subtree; every object goes into the same scene.
struct Builder {
    engine::Scene& scene;

    GameObject& Box(GameObject& parent, std::string name, Rect r, glm::vec4 colour,
                    Anchor a = Anchor::TopLeft, bool blocksTaps = true) {
        auto& o = scene.CreateObject(std::move(name), &parent);
        o.AddComponent<engine::RectTransform>(r, a);
        o.AddComponent<engine::Image>(colour).raycastTarget = blocksTaps;
        return o;
    }

    // A full-screen panel behind a dimmed backdrop; its widgets are its direct children.
    GameObject& Panel(GameObject& parent, std::string name, glm::vec4 backdrop = kDim,
                      bool blocksTaps = true) {
        auto& panel = Box(parent, std::move(name), {0, 0, 0, 0}, backdrop, Anchor::Stretch, blocksTaps);
        panel.SetActive(false);
        return panel;
    }

    engine::Text& Label(GameObject& parent, std::string name, Rect r, std::string text, float size,
                        glm::vec4 colour = kWhite, Anchor a = Anchor::TopLeft, Align align = Align::Center) {
        auto& o = scene.CreateObject(std::move(name), &parent);
        o.AddComponent<engine::RectTransform>(r, a);
        auto& t = o.AddComponent<engine::Text>(std::move(text), size, align);
        t.color = colour;
        t.raycastTarget = false;
        return t;
    }

    engine::Button& Press(GameObject& parent, std::string name, Rect r, std::string caption, glm::vec4 colour,
                          std::function<void()> onClick, Anchor a = Anchor::TopLeft) {
        auto& o = Box(parent, name, r, colour, a);
        Label(o, "Text", {0, 0, 0, 0}, std::move(caption), 30.0f, kWhite, Anchor::Stretch).bold = true;
        auto& button = o.AddComponent<engine::Button>();
        button.AddListener(std::move(onClick));
        return button;
    }

    // A framed window in the middle of a panel, with a title.
    void Window(GameObject& panel, Rect r, std::string title, glm::vec4 titleColour) {
        Box(panel, "Frame", r, kFrame, Anchor::Center);
        Label(panel, "Title", {r.x, r.y - r.height * 0.5f + 40.0f, r.width, 56}, std::move(title), 44.0f,
              titleColour, Anchor::Center)
            .bold = true;
    }
};

}  // namespace

MyGame_Script& BuildMissionUi(engine::Scene& scene) {
    Builder b{scene};
    auto& root = scene.CreateObject(kMissionControllerName);
    root.AddComponent<engine::RectTransform>(Rect{0, 0, 1280, 720});
    root.AddComponent<engine::Canvas>().sortingOrder = 10;
    root.AddComponent<engine::GraphicRaycaster>();
    root.AddComponent<engine::AudioSource>();
    auto& mission = root.AddComponent<MyGame_Script>();
    mission.go_Clip = engine::AudioClip::Tone("go", 660.0f, 0.4);
    mission.btnSound =
        &scene.CreateObject("btnSound", &root)
             .AddComponent<engine::AudioSource>(engine::AudioClip::Tone("click", 1200.0f, 0.05));
    mission.typeSound =
        &scene.CreateObject("typeSound", &root)
             .AddComponent<engine::AudioSource>(engine::AudioClip::Tone("type", 900.0f, 0.03, 0.2f));
    auto btn = [&mission](const char* name) { return [&mission, name] { mission.BtnController(name); }; };

    // In-play display: timer, kills, health, packs and grenades, pause, auto-fire and fire.
    auto& play = b.Box(root, "GamePlayPanel", {0, 0, 0, 0}, kClear, Anchor::Stretch, false);
    play.SetActive(false);
    mission.GamePlayPanel = &play;
    // The backgrounds hold their texts: the tutorial hides the timer and the counter with them.
    auto& timerBack = b.Box(play, "TimerBack", {0, 16, 200, 64}, kHud, Anchor::Top, false);
    mission.timeText = &b.Label(timerBack, "timeText", {0, 0, 0, 0}, "00:00", 44.0f, kWhite, Anchor::Stretch);
    mission.timeText->bold = true;
    auto& killsBack = b.Box(play, "KillsBack", {24, 16, 220, 64}, kHud, Anchor::TopLeft, false);
    b.Label(killsBack, "KillsLabel", {12, 0, 90, 64}, "Kills", 28.0f, kGold, Anchor::TopLeft, Align::Left);
    mission.enemiesText = &b.Label(killsBack, "enemiesText", {96, 0, 110, 64}, "0/0", 40.0f, kWhite);
    b.Box(play, "HealthBack", {24, 96, 300, 28}, kHud, Anchor::TopLeft, false);
    auto& bar = b.Box(play, "healthImage", {28, 100, 292, 20}, kHealth, Anchor::TopLeft, false);
    mission.healthImage = bar.GetComponent<engine::Image>();
    mission.healthImage->type = engine::Image::Type::Filled;
    mission.healthImage->fillMethod = engine::Image::FillMethod::Horizontal;
    b.Press(play, "Pause", {24, 16, 110, 64}, "II", kGrey, btn("Pause"), Anchor::TopRight);
    auto& pack = b.Press(
        play, "MoreHealthAdd", {24, 140, 150, 64}, "+ Health", kGreen,
        [&mission] { mission.MoreHealthAdd(); }, Anchor::TopLeft);
    mission.healthText =
        &b.Label(pack.gameObject(), "healthText", {-8, -8, 36, 36}, "0", 24.0f, kGold, Anchor::TopRight);
    b.Box(play, "GrenadeBack", {24, 210, 150, 48}, kHud, Anchor::TopLeft, false);
    b.Label(play, "GrenadeLabel", {32, 210, 100, 48}, "Grenades", 22.0f, kGold, Anchor::TopLeft, Align::Left);
    mission.grenadeAmmo = &b.Label(play, "grenadeAmmo", {130, 210, 40, 48}, "0", 28.0f);
    auto& toggle = b.Box(play, "AutoFire", {48, 232, 150, 56}, kGrey, Anchor::BottomRight);
    b.Label(toggle, "Text", {0, 0, 0, 0}, "Auto fire", 24.0f, kWhite, Anchor::Stretch);
    auto& check = b.Box(toggle, "Checkmark", {6, 6, 12, 44}, kGreen, Anchor::TopLeft, false);
    mission.autoFireButton = &toggle.AddComponent<engine::Toggle>();
    mission.autoFireButton->checkmark = &check;
    mission.shootButton = &b.Press(play, "Fire", {48, 48, 160, 160}, "FIRE", kRed,
                                   kit::KitFireButton::FirePlayerWeapon, Anchor::BottomRight)
                               .gameObject();
    mission.shootButton->AddComponent<kit::KitFireButton>();

    // Objective briefing at the start of the mission.
    auto& objective = b.Panel(root, "Objective-Panel");
    objective.SetActive(true);
    mission.ObjectivePanel = &objective;
    b.Window(objective, {0, 0, 760, 360}, "OBJECTIVE", kGold);
    mission.objectiveText =
        &b.Label(objective, "objectiveText", {0, -20, 700, 120}, "", 34.0f, kWhite, Anchor::Center);
    b.Press(objective, "Start", {0, 110, 240, 72}, "START", kGreen, btn("Start"), Anchor::Center);

    auto count = [&b](GameObject& panel, const char* name) {
        b.Label(panel, "EnemiesLabel", {-60, -60, 260, 48}, "Enemies", 30.0f, kWhite, Anchor::Center);
        return &b.Label(panel, name, {90, -60, 80, 48}, "0", 34.0f, kRed, Anchor::Center);
    };

    auto& paused = b.Panel(root, "Pause-Panel");
    mission.PausePanel = &paused;
    b.Window(paused, {0, 0, 560, 460}, "PAUSED", kWhite);
    mission.objectivePauseText = count(paused, "objectivePauseText");
    b.Press(paused, "Resume", {0, 20, 300, 64}, "RESUME", kGreen, btn("Resume"), Anchor::Center);
    b.Press(paused, "Restart", {0, 100, 300, 64}, "RESTART", kBlue, btn("Restart"), Anchor::Center);
    b.Press(paused, "Menu", {0, 180, 300, 64}, "MENU", kGrey, btn("Menu"), Anchor::Center);

    auto& failed = b.Panel(root, "GameOver-Panel");
    mission.GameOverPanel = &failed;
    b.Window(failed, {-250, 0, 520, 460}, "MISSION FAILED", kRed);
    mission.objectiveFailText =
        &b.Label(failed, "objectiveFailText", {-160, -60, 80, 48}, "0", 34.0f, kRed, Anchor::Center);
    b.Label(failed, "EnemiesLabel", {-300, -60, 200, 48}, "Enemies", 30.0f, kWhite, Anchor::Center);
    b.Press(failed, "Restart", {-250, 60, 300, 64}, "RESTART", kBlue, btn("Restart"), Anchor::Center);
    b.Press(failed, "Menu", {-250, 140, 300, 64}, "MENU", kGrey, btn("Menu"), Anchor::Center);

    auto& complete = b.Panel(root, "MissionComplete-Panel");
    mission.MissionCompletePanel = &complete;
    b.Window(complete, {-250, 0, 520, 560}, "MISSION COMPLETE", kGold);
    mission.objectiveSuccessText =
        &b.Label(complete, "objectiveSuccessText", {-160, -140, 80, 48}, "0", 34.0f, kRed, Anchor::Center);
    b.Label(complete, "EnemiesLabel", {-300, -140, 200, 48}, "Enemies", 30.0f, kWhite, Anchor::Center);
    b.Press(complete, "Next", {-250, -60, 300, 64}, "NEXT", kGreen, btn("Next"), Anchor::Center);
    b.Press(complete, "DoubleCoins", {-250, 20, 300, 64}, "DOUBLE COINS", kGold, btn("DoubleCoins"),
            Anchor::Center);
    b.Press(complete, "Restart", {-250, 100, 300, 64}, "RESTART", kBlue, btn("Restart"), Anchor::Center);
    b.Press(complete, "Menu", {-250, 180, 300, 64}, "MENU", kGrey, btn("Menu"), Anchor::Center);

    // The figures beside either result panel; taps go through to the result panel's buttons.
    auto& summary = b.Panel(root, "MissionSummaryPanel", kClear, false);
    mission.MissionSummaryPanel = &summary;
    b.Window(summary, {290, 0, 480, 460}, "REWARD", kGold);
    const struct {
        const char* label;
        engine::Text** field;
        const char* name;
    } rows[] = {{"Mission bonus", &mission.missionBonusText, "missionBonusText"},
                {"Time bonus", &mission.timeBonusText, "timeBonusText"},
                {"Kill points", &mission.killPointBonusText, "killPointBonusText"},
                {"Total", &mission.totalScoreText, "totalScoreText"},
                {"With double coins", &mission.doubleScoreText, "doubleScoreText"}};
    float y = -110.0f;
    for (const auto& row : rows) {
        b.Label(summary, std::string(row.name) + "Label", {220, y, 260, 48}, row.label, 28.0f, kWhite,
                Anchor::Center, Align::Left);
        *row.field =
            &b.Label(summary, row.name, {420, y, 140, 48}, "0", 32.0f, kGold, Anchor::Center, Align::Right);
        y += 64.0f;
    }

    auto& healthOffer = b.Panel(root, "HealthRewardedPanel");
    mission.HealthRewardedPanel = &healthOffer;
    b.Window(healthOffer, {0, 0, 640, 340}, "LOW HEALTH", kRed);
    b.Label(healthOffer, "Offer", {0, -30, 600, 60}, "Watch a video for 50 health", 30.0f, kWhite,
            Anchor::Center);
    b.Press(
        healthOffer, "WatchVideoHealth", {-140, 80, 260, 72}, "WATCH", kGreen,
        [&mission] { mission.WatchVideoHealth(); }, Anchor::Center);
    b.Press(
        healthOffer, "VideoNotWatch", {140, 80, 260, 72}, "NO THANKS", kGrey,
        [&mission] { mission.VideoNotWatch(); }, Anchor::Center);

    auto& timeOffer = b.Panel(root, "TimeRewardedPanel");
    mission.TimeRewardedPanel = &timeOffer;
    b.Window(timeOffer, {0, 0, 640, 340}, "TIME IS RUNNING OUT", kGold);
    b.Label(timeOffer, "Offer", {0, -30, 600, 60}, "Watch a video for 40 more seconds", 30.0f, kWhite,
            Anchor::Center);
    b.Press(
        timeOffer, "WatchVideoTime", {-140, 80, 260, 72}, "WATCH", kGreen,
        [&mission] { mission.WatchVideoTime(); }, Anchor::Center);
    b.Press(
        timeOffer, "VideoNotWatch", {140, 80, 260, 72}, "NO THANKS", kGrey,
        [&mission] { mission.VideoNotWatch(); }, Anchor::Center);

    auto& pop = b.Box(root, "killPoints", {0, 120, 200, 70}, kHud, Anchor::Top, false);
    pop.SetActive(false);
    mission.killPoints = &pop;
    mission.killPointText = &b.Label(pop, "killPointText", {0, 0, 0, 0}, "+0", 44.0f, kGold, Anchor::Stretch);
    mission.killPointText->bold = true;

    auto& loading = b.Panel(root, "loadingPanel", glm::vec4(0.02f, 0.02f, 0.03f, 1.0f));
    mission.loadingPanel = &loading;
    b.Label(loading, "Text", {0, 0, 600, 80}, "Loading...", 44.0f, kWhite, Anchor::Center);
    return mission;
}

}  // namespace scenes
