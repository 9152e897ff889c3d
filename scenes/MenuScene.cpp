#include "game/frontend/MainMenu_Script.h"
#include "game/frontend/SliderController.h"
#include "game/progress/SoundController.h"
#include "game/shop/WeaponManager.h"
#include "scenes/AdManagerObject.h"
#include "scenes/FrontendScenes.h"
#include "scenes/MenuPanels.h"
#include "scenes/Sounds.h"
#include "scenes/Ui.h"
#include "scenes/WeaponStorePanel.h"

namespace scenes {

using namespace ui;

namespace {
// Settings of the menu scene: the addresses its three link buttons open.
const MenuLinks kMenuLinks{
    .rate = "https://play.google.com/store/apps/details?id=com.corvanegames.huntdown",
    .moreGames = "https://play.google.com/store/apps/developer?id=Corvane+Games",
    .privacyPolicy = "https://huntdown.corvanegames.example/privacy-policy",
};

MainMenu_Script& BuildMainMenuPanel(engine::GameObject& canvas, engine::AudioSource& btnSound) {
    auto& panel = FullPanel(canvas, "menuObj");
    auto& menu = panel.AddComponent<MainMenu_Script>();
    menu.btnSound = &btnSound;
    menu.links = kMenuLinks;
    auto pass = [&menu](std::string_view name) { menu.BtnController(name); };

    auto& title = Label(panel, "Title", "HUNTDOWN", {0, 90, 800, 110}, Anchor::Top, 96);
    title.bold = true;
    Label(panel, "Subtitle", "Hunt them down before the clock runs out", {0, 200, 800, 40}, Anchor::Top, 28,
          engine::Text::Align::Center, colors::MutedText);
    PassName(MakeButton(panel, "Play", "PLAY", {0, 280, 380, 100}, Anchor::Top, colors::Primary, 48), pass);
    PassName(MakeButton(panel, "Store", "STORE", {-260, 420, 230, 76}, Anchor::Top, colors::Secondary), pass);
    PassName(MakeButton(panel, "Shop", "COINS", {0, 420, 230, 76}, Anchor::Top, colors::Accent), pass);
    PassName(MakeButton(panel, "Setting", "SETTINGS", {260, 420, 230, 76}, Anchor::Top, colors::Secondary),
             pass);
    PassName(
        MakeButton(panel, "Rate", "Rate us", {40, 40, 180, 60}, Anchor::BottomLeft, colors::Secondary, 26),
        pass);
    PassName(MakeButton(panel, "More", "More games", {240, 40, 180, 60}, Anchor::BottomLeft,
                        colors::Secondary, 26),
             pass);
    PassName(MakeButton(panel, "Privacy", "Privacy", {440, 40, 180, 60}, Anchor::BottomLeft,
                        colors::Secondary, 26),
             pass);
    PassName(MakeButton(panel, "Exit", "EXIT", {40, 40, 180, 60}, Anchor::BottomRight, colors::Danger, 26),
             pass);
    return menu;
}

engine::GameObject& BuildSettingPanel(engine::GameObject& canvas, MainMenu_Script& menu,
                                      SoundController& sounds) {
    auto modal = MakeModal(canvas, "settingPanel", "Settings", 560, 380);
    auto& music = MakeToggle(*modal.box, "ToggleMusic", "Music", {0, 100, 440, 72}, Anchor::Top);
    music.AddListener([&sounds](bool) { sounds.ToggleMusic(); });
    auto& sound = MakeToggle(*modal.box, "ToggleSound", "Sound", {0, 190, 440, 72}, Anchor::Top);
    sound.AddListener([&sounds](bool) { sounds.ToggleSound(); });
    sounds.music = &music;
    sounds.sound = &sound;
    PassName(
        MakeButton(*modal.box, "SettingClose", "CLOSE", {0, 28, 220, 64}, Anchor::Bottom, colors::Secondary),
        [&menu](std::string_view name) { menu.BtnController(name); });
    modal.root->SetActive(false);
    return *modal.root;
}

engine::GameObject& BuildExitPanel(engine::GameObject& canvas, MainMenu_Script& menu) {
    auto modal = MakeModal(canvas, "ExitPanel", "Leave the game?", 560, 300);
    Label(*modal.box, "Message", "Your progress is saved.", {0, 100, 500, 40}, Anchor::Top, 28,
          engine::Text::Align::Center, colors::MutedText);
    MakeButton(*modal.box, "ExitOK", "QUIT", {-120, 32, 200, 72}, Anchor::Bottom, colors::Danger)
        .AddListener([&menu] { menu.ExitOK(); });
    MakeButton(*modal.box, "ExitBack", "STAY", {120, 32, 200, 72}, Anchor::Bottom, colors::Primary)
        .AddListener([&menu] { menu.ExitBack(); });
    modal.root->SetActive(false);
    return *modal.root;
}

// The coin shop: its one offer is a video, and the menu has no rewarded video that pays out,
// so the offer ends in the video-not-available notice.
engine::GameObject& BuildShopPanel(engine::GameObject& canvas, MainMenu_Script& menu,
                                   SliderController& slider) {
    auto modal = MakeModal(canvas, "shopPanel", "Coin Shop", 640, 360);
    Label(*modal.box, "Message", "Watch a short video to earn 500 coins.", {0, 110, 600, 40}, Anchor::Top,
          28);
    MakeButton(*modal.box, "WatchVideo", "WATCH VIDEO", {-130, 32, 240, 72}, Anchor::Bottom, colors::Accent)
        .AddListener([&menu, &slider] {
            menu.WatchVideo("500");
            slider.WatchVideo("500");
            menu.VideoNotShow();
        });
    auto& root = *modal.root;
    MakeButton(*modal.box, "Close", "CLOSE", {130, 32, 240, 72}, Anchor::Bottom, colors::Secondary)
        .AddListener([&menu, &root] {
            menu.ButtonClick();
            root.SetActive(false);
        });
    root.SetActive(false);
    return root;
}

engine::GameObject& BuildVideoNotAvailable(engine::GameObject& canvas, MainMenu_Script& menu) {
    auto modal = MakeModal(canvas, "gos_VideoNotAvaiable", "No video right now", 560, 280);
    Label(*modal.box, "Message", "Please try again later.", {0, 100, 500, 40}, Anchor::Top, 28,
          engine::Text::Align::Center, colors::MutedText);
    MakeButton(*modal.box, "VideoNotShowClose", "OK", {0, 32, 200, 72}, Anchor::Bottom, colors::Secondary)
        .AddListener([&menu] { menu.VideoNotShowClose(); });
    modal.root->SetActive(false);
    return *modal.root;
}

// The balance in the top right corner, over every panel of the menu.
engine::Text& BuildCoinBar(engine::GameObject& canvas) {
    auto& bar = Panel(canvas, "CoinBar", {24, 20, 230, 56}, Anchor::TopRight, colors::PanelFill);
    bar.GetComponent<engine::Image>()->raycastTarget = false;
    auto& coin = Panel(bar, "Coin", {12, 0, 36, 36}, Anchor::Left, colors::Accent);
    coin.GetComponent<engine::Image>()->raycastTarget = false;
    return Label(bar, "TotalCoins", "0", {60, 0, 160, 56}, Anchor::TopLeft, 32, engine::Text::Align::Left,
                 colors::Text);
}
}  // namespace

void BuildMenu(engine::Scene& scene) {
    auto& audio = scene.CreateObject("SoundController");
    auto& sounds = audio.AddComponent<SoundController>();
    auto& musix = scene.CreateObject("Musix", &audio);
    sounds.Musix = &musix.AddComponent<engine::AudioSource>(sounds::MenuMusic(), true);

    auto& canvas = MakeCanvas(scene);
    auto& btnSound = ClickSound(canvas);
    FullPanel(canvas, "Background", colors::Background);

    auto& menu = BuildMainMenuPanel(canvas, btnSound);
    auto& menuObj = menu.gameObject();
    PlayerSelection_Script& mapScreen = BuildMapScreen(canvas, btnSound);
    LevelSelection_Script& levelScreen = BuildLevelScreen(canvas, btnSound);

    auto& sliderObject = scene.CreateObject("SliderController", &canvas);
    auto& slider = sliderObject.AddComponent<SliderController>();
    menu.shopPanel = &BuildShopPanel(canvas, menu, slider);
    menu.settingPanel = &BuildSettingPanel(canvas, menu, sounds);
    menu.ExitPanel = &BuildExitPanel(canvas, menu);
    menu.gos_VideoNotAvaiable = &BuildVideoNotAvailable(canvas, menu);

    menu.WeaponStore = &BuildWeaponStorePanel(
        canvas, {.mainMenu = &menuObj, .levelSelection = &mapScreen.gameObject(), .btnSound = &btnSound});
    // The coin balance stays in view on every panel, so it is made after them all and drawn over them; the
    // menu, the store, the slider and the level screen share it.
    engine::Text& coins = BuildCoinBar(canvas);
    menu.WeaponStore->GetComponent<WeaponManager>()->TotalCoins = &coins;
    menu.TotalCoins = &coins;
    slider.totalScore = &coins;
    levelScreen.TotalCoins = &coins;

    auto& loading = LoadingOverlay(canvas, "levelloading");
    menu.levelloading = &loading;
    mapScreen.levelloading = &loading;
    mapScreen.levelSelection = &levelScreen.gameObject();
    mapScreen.menuObj = &menuObj;
    levelScreen.loading = &loading;
    levelScreen.menuObj = &menuObj;

    slider.gos_Menu = &menuObj;
    slider.gos_DogSelection = &mapScreen.gameObject();
    slider.gos_buyFailPanel = mapScreen.buyPopUpFailed;
    slider.gos_VideoNotAvaiable = menu.gos_VideoNotAvaiable;

    FadeCover(canvas);
    // The live manager comes from the splash; this one only hands over the build's ids and goes.
    AddAdManager(scene);
}

}  // namespace scenes
