/*
 * Builds the mission interface as two canvases and wires its panels, buttons and changing texts to
 * one MyGame_Script. The lower canvas carries that controller, the in-play display and the
 * briefing; the higher one carries pause, results, video offers, the kill pop-up and the loading
 * panel. Presses come back through callbacks, mostly as an action name given to BtnController,
 * while health packs and video offers call controller methods directly and the fire button calls
 * the kit. The controller is created first because the callbacks hold a reference to it and its
 * fields are filled as the widgets are made.
 */
#include "scenes/MissionUi.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "kits/shooter/KitFireButton.h"
#include "kits/touch/TouchLayout.h"
#include "scenes/WidgetBuilder.h"

namespace scenes {

namespace {

using namespace ui;

// A full-screen panel over a backdrop, hidden until the mission shows it.
GameObject& HiddenPanel(const WidgetBuilder& b, GameObject& root, std::string name, glm::vec4 backdrop) {
    auto& panel = b.FullPanel(root, std::move(name), backdrop);
    // Children are added after this, so whatever is built into the panel stays out of sight with
    // it until the panel is activated.
    panel.SetActive(false);
    return panel;
}

// A framed window in the middle of a panel, with a title.
void Window(const WidgetBuilder& b, GameObject& panel, Rect r, std::string title, glm::vec4 titleColour) {
    // Frame and title are both children of the panel, not of each other, so the rectangle is
    // measured from the panel's centre and later widgets use the same coordinates.
    b.Panel(panel, "Frame", r, Anchor::Center, b.colours().panel);
    // Y grows downwards, so this puts the title 40 units below the frame's top edge: a window 460
    // high centred at 0 has its top at -230 and its title at -190.
    b.Label(panel, "Title", {r.x, r.y - r.height * 0.5f + 40.0f, r.width, 56}, Anchor::Center,
            std::move(title), {.size = 44, .bold = true, .colour = titleColour});
}

}  // namespace

// The returned reference is the component on the root canvas object, so it stays valid only as
// long as that object does.
MyGame_Script& BuildMissionUi(engine::Scene& scene) {
    const WidgetBuilder b(kMissionTheme);
    const Palette& c = b.colours();
    auto& root =
        b.Canvas(scene, kMissionControllerName, {.sortingOrder = kMissionSortingOrder, .wholeScreen = true});
    root.AddComponent<engine::AudioSource>();
    auto& mission = root.AddComponent<MyGame_Script>();
    mission.go_Clip = engine::AudioClip::Tone("go", 660.0f, 0.4);
    // Click and typing sounds each get a child object with a source of their own, apart from the
    // source on the root.
    mission.btnSound =
        &scene.CreateObject("btnSound", &root)
             .AddComponent<engine::AudioSource>(engine::AudioClip::Tone("click", 1200.0f, 0.05));
    mission.typeSound =
        &scene.CreateObject("typeSound", &root)
             .AddComponent<engine::AudioSource>(engine::AudioClip::Tone("type", 900.0f, 0.03, 0.2f));
    // Makes a button callback from an action name. The name is kept as a bare pointer, so pass
    // string literals, which live as long as the program; the controller is captured by reference
    // and must outlive the button.
    auto btn = [&mission](const char* name) { return [&mission, name] { mission.BtnController(name); }; };

    // In-play display: timer, kills, health, packs and grenades, pause, auto-fire and fire.
    auto& play = HiddenPanel(b, root, "GamePlayPanel", kClear);
    mission.GamePlayPanel = &play;
    // Set on this panel alone, so the briefing beside it on the same canvas is not scaled with the
    // in-play display.
    play.GetComponent<engine::RectTransform>()->hudScaled = true;
    // The backgrounds hold their texts: the tutorial hides the timer and the counter with them.
    auto& timerBack = b.Panel(play, "TimerBack", {0, 16, 200, 64}, Anchor::Top, c.hud, Taps::Pass);
    mission.timeText =
        &b.Label(timerBack, "timeText", {0, 0, 0, 0}, Anchor::Stretch, "00:00", {.size = 44, .bold = true});
    auto& killsBack = b.Panel(play, "KillsBack", {24, 16, 220, 64}, Anchor::TopLeft, c.hud, Taps::Pass);
    b.Label(killsBack, "KillsLabel", {12, 0, 90, 64}, Anchor::TopLeft, "Kills",
            {.size = 28, .align = Align::Left, .colour = c.accent});
    mission.enemiesText =
        &b.Label(killsBack, "enemiesText", {96, 0, 110, 64}, Anchor::TopLeft, "0/0", {.size = 40});
    b.Panel(play, "HealthBack", {24, 96, 300, 28}, Anchor::TopLeft, c.hud, Taps::Pass);
    // Inset by 4 units on every side of the backing: x 28 to 320 inside 24 to 324, y 100 to 120
    // inside 96 to 124. Change both rectangles together.
    auto& bar = b.Panel(play, "healthImage", {28, 100, 292, 20}, Anchor::TopLeft, c.meter, Taps::Pass);
    mission.healthImage = bar.GetComponent<engine::Image>();
    // Filled horizontally, the bar can show a share of its width while its rectangle stays the
    // same.
    mission.healthImage->type = engine::Image::Type::Filled;
    mission.healthImage->fillMethod = engine::Image::FillMethod::Horizontal;
    b.Button(play, "Pause", {24, 16, 110, 64}, Anchor::TopRight, "II", c.neutral).AddListener(btn("Pause"));
    auto& pack = b.Button(play, "MoreHealthAdd", {24, 140, 150, 64}, Anchor::TopLeft, "+ Health", c.primary);
    pack.AddListener([&mission] { mission.MoreHealthAdd(); });
    // A child of the pack button, so it moves with it. The negative offsets push the count 8 units
    // out past the button's top right corner, like a badge.
    mission.healthText = &b.Label(pack.gameObject(), "healthText", {-8, -8, 36, 36}, Anchor::TopRight, "0",
                                  {.size = 24, .colour = c.accent});
    b.Panel(play, "GrenadeBack", {24, 210, 150, 48}, Anchor::TopLeft, c.hud, Taps::Pass);
    b.Label(play, "GrenadeLabel", {32, 210, 100, 48}, Anchor::TopLeft, "Grenades",
            {.size = 22, .align = Align::Left, .colour = c.accent});
    mission.grenadeAmmo =
        &b.Label(play, "grenadeAmmo", {130, 210, 40, 48}, Anchor::TopLeft, "0", {.size = 28});
    // Over the fire button.
    mission.autoFireButton =
        &b.Toggle(play, "AutoFire", {touch::kFireSpot.x, touch::kFireSpot.y + 184, 150, 56},
                  Anchor::BottomRight, c.neutral);
    auto& toggle = mission.autoFireButton->gameObject();
    b.Label(toggle, "Text", {0, 0, 0, 0}, Anchor::Stretch, "Auto fire", {.size = 24});
    // The toggle needs to be told which graphic shows its state; here it is a narrow strip at the
    // left edge rather than a tick.
    mission.autoFireButton->checkmark =
        &b.Panel(toggle, "Checkmark", {6, 6, 12, 44}, Anchor::TopLeft, c.primary, Taps::Pass);
    auto& fire = b.Button(play, "Fire", touch::kFireSpot, Anchor::BottomRight, "FIRE", c.danger);
    // Passed as a plain function, so firing does not go through the mission controller or an
    // action name.
    fire.AddListener(kit::KitFireButton::FirePlayerWeapon);
    mission.shootButton = &fire.gameObject();
    mission.shootButton->AddComponent<kit::KitFireButton>();
    // A touch control: the mouse, the keys and the pad fire with their own buttons.
    touch::ShowWithTouchControls(*mission.shootButton);

    // Objective briefing at the start of the mission.
    auto& objective = HiddenPanel(b, root, "Objective-Panel", c.dim);
    // Undoes the hiding done by HiddenPanel: this is the one panel left active when the build
    // ends.
    objective.SetActive(true);
    mission.ObjectivePanel = &objective;
    Window(b, objective, {0, 0, 760, 360}, "OBJECTIVE", c.accent);
    mission.objectiveText =
        &b.Label(objective, "objectiveText", {0, -20, 700, 120}, Anchor::Center, "", {.size = 34});
    b.Button(objective, "Start", {0, 110, 240, 72}, Anchor::Center, "START", c.primary)
        .AddListener(btn("Start"));
    // The keyboard's and the gamepad's focus: each panel's first choice and its way back.
    const auto mark = [](GameObject& panel, const char* name, bool first, bool back) {
        // The lookup result is used at once, so the button must already have been added to this
        // panel under exactly this name. Call it after the panel's buttons are made, and change
        // the name in both places.
        auto* button = panel.FindChild(name)->GetComponent<engine::Button>();
        button->focusFirst = first;
        button->goesBack = back;
    };
    mark(objective, "Start", true, false);

    // The pop-ups and the result panels come over everything else of the mission, the tutorial too.
    auto& over =
        b.Canvas(scene, "MissionPanels", {.sortingOrder = kMissionPanelsSortingOrder, .wholeScreen = true});
    // Adds the caption and the number on one row and returns the number's text for the controller
    // to keep. The result panels place their own rows because their windows are not centred.
    auto count = [&b, &c](GameObject& panel, const char* name) {
        b.Label(panel, "EnemiesLabel", {-60, -60, 260, 48}, Anchor::Center, "Enemies", {.size = 30});
        return &b.Label(panel, name, {90, -60, 80, 48}, Anchor::Center, "0",
                        {.size = 34, .colour = c.danger});
    };

    auto& paused = HiddenPanel(b, over, "Pause-Panel", c.dim);
    mission.PausePanel = &paused;
    Window(b, paused, {0, 0, 560, 460}, "PAUSED", c.text);
    mission.objectivePauseText = count(paused, "objectivePauseText");
    b.Button(paused, "Resume", {0, 20, 300, 64}, Anchor::Center, "RESUME", c.primary)
        .AddListener(btn("Resume"));
    b.Button(paused, "Restart", {0, 100, 300, 64}, Anchor::Center, "RESTART", c.secondary)
        .AddListener(btn("Restart"));
    b.Button(paused, "Menu", {0, 180, 300, 64}, Anchor::Center, "MENU", c.neutral).AddListener(btn("Menu"));
    // Resume is both the first choice and the way back, so backing out of the pause continues the
    // mission.
    mark(paused, "Resume", true, true);

    auto& failed = HiddenPanel(b, over, "GameOver-Panel", c.dim);
    mission.GameOverPanel = &failed;
    // Shifted left to leave room for the summary window: this frame spans x -510 to 10 and the
    // summary's spans 50 to 530, a gap of 40 units.
    Window(b, failed, {-250, 0, 520, 460}, "MISSION FAILED", c.danger);
    mission.objectiveFailText = &b.Label(failed, "objectiveFailText", {-160, -60, 80, 48}, Anchor::Center,
                                         "0", {.size = 34, .colour = c.danger});
    b.Label(failed, "EnemiesLabel", {-300, -60, 200, 48}, Anchor::Center, "Enemies", {.size = 30});
    b.Button(failed, "Restart", {-250, 60, 300, 64}, Anchor::Center, "RESTART", c.secondary)
        .AddListener(btn("Restart"));
    b.Button(failed, "Menu", {-250, 140, 300, 64}, Anchor::Center, "MENU", c.neutral)
        .AddListener(btn("Menu"));
    // No button here is marked as the way back, so leaving the panel takes a deliberate choice.
    mark(failed, "Restart", true, false);

    auto& complete = HiddenPanel(b, over, "MissionComplete-Panel", c.dim);
    mission.MissionCompletePanel = &complete;
    // Same width and place as the failure window, but 100 units taller to fit four buttons; the
    // count row moves up from -60 to -140 for the same reason.
    Window(b, complete, {-250, 0, 520, 560}, "MISSION COMPLETE", c.accent);
    mission.objectiveSuccessText = &b.Label(complete, "objectiveSuccessText", {-160, -140, 80, 48},
                                            Anchor::Center, "0", {.size = 34, .colour = c.danger});
    b.Label(complete, "EnemiesLabel", {-300, -140, 200, 48}, Anchor::Center, "Enemies", {.size = 30});
    b.Button(complete, "Next", {-250, -60, 300, 64}, Anchor::Center, "NEXT", c.primary)
        .AddListener(btn("Next"));
    b.Button(complete, "DoubleCoins", {-250, 20, 300, 64}, Anchor::Center, "DOUBLE COINS", c.accent)
        .AddListener(btn("DoubleCoins"));
    b.Button(complete, "Restart", {-250, 100, 300, 64}, Anchor::Center, "RESTART", c.secondary)
        .AddListener(btn("Restart"));
    b.Button(complete, "Menu", {-250, 180, 300, 64}, Anchor::Center, "MENU", c.neutral)
        .AddListener(btn("Menu"));
    mark(complete, "Next", true, false);

    // The figures beside either result panel; taps go through to the result panel's buttons.
    auto& summary = HiddenPanel(b, over, "MissionSummaryPanel", kClear);
    mission.MissionSummaryPanel = &summary;
    Window(b, summary, {290, 0, 480, 460}, "REWARD", c.accent);
    // Each row holds the address of a controller field, so the loop below can create the text and
    // store it there in one step. A new figure needs only a field and a row here.
    const struct {
        const char* label;
        engine::Text** field;
        const char* name;
    } rows[] = {{"Mission bonus", &mission.missionBonusText, "missionBonusText"},
                {"Time bonus", &mission.timeBonusText, "timeBonusText"},
                {"Kill points", &mission.killPointBonusText, "killPointBonusText"},
                {"Total", &mission.totalScoreText, "totalScoreText"},
                {"With double coins", &mission.doubleScoreText, "doubleScoreText"}};
    // Rows are 64 units apart, giving -110, -46, 18, 82 and 146. The last ends at 170, inside the
    // frame's bottom edge at 230; a sixth at 210 would cross it.
    float y = -110.0f;
    for (const auto& row : rows) {
        // The caption takes the suffix "Label" so that its object name differs from that of the
        // figure beside it.
        b.Label(summary, std::string(row.name) + "Label", {220, y, 260, 48}, Anchor::Center, row.label,
                {.size = 28, .align = Align::Left});
        *row.field = &b.Label(summary, row.name, {420, y, 140, 48}, Anchor::Center, "0",
                              {.size = 32, .align = Align::Right, .colour = c.accent});
        y += 64.0f;
    }

    // The offers of a rewarded video, with its watch and no-thanks buttons.
    auto offer = [&](const char* name, GameObject*& field, const char* title, glm::vec4 titleColour,
                     const char* text, const char* watchName, void (MyGame_Script::*watch)()) {
        auto& panel = HiddenPanel(b, over, name, c.dim);
        // The field is passed as a reference to the pointer, so this assignment reaches the
        // controller itself.
        field = &panel;
        Window(b, panel, {0, 0, 640, 340}, title, titleColour);
        b.Label(panel, "Offer", {0, -30, 600, 60}, Anchor::Center, text, {.size = 30});
        // The method pointer is copied into the callback because it is a parameter that is gone
        // once offer returns; the controller is held by reference.
        b.Button(panel, watchName, {-140, 80, 260, 72}, Anchor::Center, "WATCH", c.primary)
            .AddListener([&mission, watch] { (mission.*watch)(); });
        // Both offers decline through the same method, which is not told which panel was open.
        b.Button(panel, "VideoNotWatch", {140, 80, 260, 72}, Anchor::Center, "NO THANKS", c.neutral)
            .AddListener([&mission] { mission.VideoNotWatch(); });
        mark(panel, watchName, true, false);
        mark(panel, "VideoNotWatch", false, true);
    };
    // The 50 here and the 40 in the next offer are plain text, not read from the controller, so
    // they do not follow a change of the reward.
    offer("HealthRewardedPanel", mission.HealthRewardedPanel, "LOW HEALTH", c.danger,
          "Watch a video for 50 health", "WatchVideoHealth", &MyGame_Script::WatchVideoHealth);
    offer("TimeRewardedPanel", mission.TimeRewardedPanel, "TIME IS RUNNING OUT", c.accent,
          "Watch a video for 40 more seconds", "WatchVideoTime", &MyGame_Script::WatchVideoTime);

    // A small panel rather than a full-screen one, so it is hidden by hand. Taps pass through it,
    // and it can appear during play without blocking the controls beneath.
    auto& pop = b.Panel(over, "killPoints", {0, 120, 200, 70}, Anchor::Top, c.hud, Taps::Pass);
    pop.SetActive(false);
    mission.killPoints = &pop;
    mission.killPointText = &b.Label(pop, "killPointText", {0, 0, 0, 0}, Anchor::Stretch, "+0",
                                     {.size = 44, .bold = true, .colour = c.accent});

    // The label below is attached through this field, so the assignment has to come first.
    mission.loadingPanel = &HiddenPanel(b, over, "loadingPanel", c.overlay);
    b.Label(*mission.loadingPanel, "Text", {0, 0, 600, 80}, Anchor::Center, "Loading...", {.size = 44});
    return mission;
}

}  // namespace scenes
