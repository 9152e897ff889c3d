/*
 * Builds the menu scene in code: the sound objects, one canvas with its panels, and the pointers
 * that tie the panels' components together. The panel builders lay out their widgets, hook the
 * buttons to the main menu's methods and hand back the object or component that others need.
 * BuildMenu calls them so that a reference exists before a listener captures it, then fills in the
 * cross links once both ends are made. Creation order on the canvas also decides what is drawn
 * over what.
 */
#include "game/frontend/MainMenu_Script.h"
#include "game/frontend/SliderController.h"
#include "game/progress/SoundController.h"
#include "game/progress/TotalCoins.h"
#include "game/shop/WeaponManager.h"
#include "scenes/AdManagerObject.h"
#include "scenes/FrontendScenes.h"
#include "scenes/MenuPanels.h"
#include "scenes/SettingsPanel.h"
#include "scenes/Sounds.h"
#include "scenes/WeaponStorePanel.h"
#include "scenes/WidgetBuilder.h"

namespace scenes {

using namespace ui;

namespace {
// Settings of the menu scene: the addresses its three link buttons open.
const MenuLinks kMenuLinks{
    .rate = "https://play.google.com/store/apps/details?id=com.corvanegames.huntdown",
    .moreGames = "https://play.google.com/store/apps/developer?id=Corvane+Games",
    .privacyPolicy = "https://huntdown.corvanegames.example/privacy-policy",
};

MainMenu_Script& BuildMainMenuPanel(const WidgetBuilder& b, GameObject& canvas,
                                    engine::AudioSource& btnSound) {
    const Palette& c = b.colours();
    auto& panel = b.FullPanel(canvas, "menuObj");
    auto& menu = panel.AddComponent<MainMenu_Script>();
    menu.btnSound = &btnSound;
    menu.links = kMenuLinks;
    // Captures the component, which lives on the panel, and not a local: taps arrive long after
    // this function has returned. BtnController tells the buttons apart by name alone, so renaming
    // a row below has to be matched there.
    auto pass = [&menu](std::string_view name) { menu.BtnController(name); };

    b.Label(panel, "Title", {0, 90, 800, 110}, Anchor::Top, "HUNTDOWN", {.size = 96, .bold = true});
    b.Label(panel, "Subtitle", {0, 200, 800, 40}, Anchor::Top, "Hunt them down before the clock runs out",
            {.size = 28, .colour = c.mutedText});
    // Offsets count from each row's anchor. The middle three are 230 wide and 260 apart, which
    // leaves gaps of 30; the bottom left ones start at 40, 240 and 440 with a width of 180, which
    // leaves gaps of 20.
    const struct {
        const char* name;
        const char* caption;
        Rect rect;
        Anchor anchor;
        glm::vec4 fill;
        float captionSize;
    } buttons[] = {
        {"Play", "PLAY", {0, 280, 380, 100}, Anchor::Top, c.primary, 48},
        {"Store", "STORE", {-260, 420, 230, 76}, Anchor::Top, c.secondary, 30},
        {"Shop", "COINS", {0, 420, 230, 76}, Anchor::Top, c.accent, 30},
        {"Setting", "SETTINGS", {260, 420, 230, 76}, Anchor::Top, c.secondary, 30},
        {"Rate", "Rate us", {40, 40, 180, 60}, Anchor::BottomLeft, c.secondary, 26},
        {"More", "More games", {240, 40, 180, 60}, Anchor::BottomLeft, c.secondary, 26},
        {"Privacy", "Privacy", {440, 40, 180, 60}, Anchor::BottomLeft, c.secondary, 26},
        {"Exit", "EXIT", {40, 40, 180, 60}, Anchor::BottomRight, c.danger, 26},
    };
    for (const auto& button : buttons) {
        auto& made = b.Button(panel, button.name, button.rect, button.anchor, button.caption, button.fill,
                              b.Caption(button.captionSize));
        PassName(made, pass);
        // The names are plain char pointers, so one side is wrapped in a string_view to compare
        // the text and not the addresses.
        made.focusFirst = std::string_view(button.name) == "Play";
        made.goesBack = std::string_view(button.name) == "Exit";
    }
    return menu;
}

// Takes the finished main menu because both answers call back into it. The panel is returned
// hidden, for the menu to keep in ExitPanel and show when it is wanted.
GameObject& BuildExitPanel(const WidgetBuilder& b, GameObject& canvas, MainMenu_Script& menu) {
    const Palette& c = b.colours();
    auto modal = b.Modal(canvas, "ExitPanel", {560, 300}, "Leave the game?");
    b.Label(*modal.box, "Message", {0, 100, 500, 40}, Anchor::Top, "Your progress is saved.",
            {.size = 28, .colour = c.mutedText});
    b.Button(*modal.box, "ExitOK", {-120, 32, 200, 72}, Anchor::Bottom, "QUIT", c.danger)
        .AddListener([&menu] { menu.ExitOK(); });
    auto& stay = b.Button(*modal.box, "ExitBack", {120, 32, 200, 72}, Anchor::Bottom, "STAY", c.primary);
    stay.AddListener([&menu] { menu.ExitBack(); });
    // STAY takes both roles, so neither the first focus nor the back action lands on QUIT.
    stay.focusFirst = stay.goesBack = true;
    modal.root->SetActive(false);
    return *modal.root;
}

// The coin shop: its one offer is a video, and the menu has no rewarded video that pays out,
// so the offer ends in the video-not-available notice.
GameObject& BuildShopPanel(const WidgetBuilder& b, GameObject& canvas, MainMenu_Script& menu,
                           SliderController& slider) {
    const Palette& c = b.colours();
    auto modal = b.Modal(canvas, "shopPanel", {640, 360}, "Coin Shop");
    b.Label(*modal.box, "Message", {0, 110, 600, 40}, Anchor::Top, "Watch a short video to earn 500 coins.");
    // The amount is passed as text to both the menu and the slider, and it also stands in the
    // message above; change all three together. The notice is raised last, after both have been
    // told.
    b.Button(*modal.box, "WatchVideo", {-130, 32, 240, 72}, Anchor::Bottom, "WATCH VIDEO", c.accent)
        .AddListener([&menu, &slider] {
            menu.WatchVideo("500");
            slider.WatchVideo("500");
            menu.VideoNotShow();
        });
    // A reference to the panel object itself, for the listener below. `modal` is a local and is
    // gone by the time the button is tapped.
    auto& root = *modal.root;
    auto& close = b.Button(*modal.box, "Close", {130, 32, 240, 72}, Anchor::Bottom, "CLOSE", c.secondary);
    close.AddListener([&menu, &root] {
        menu.ButtonClick();
        root.SetActive(false);
    });
    close.goesBack = true;
    root.SetActive(false);
    return root;
}

GameObject& BuildVideoNotAvailable(const WidgetBuilder& b, GameObject& canvas, MainMenu_Script& menu) {
    const Palette& c = b.colours();
    auto modal = b.Modal(canvas, "gos_VideoNotAvaiable", {560, 280}, "No video right now");
    b.Label(*modal.box, "Message", {0, 100, 500, 40}, Anchor::Top, "Please try again later.",
            {.size = 28, .colour = c.mutedText});
    b.Button(*modal.box, "VideoNotShowClose", {0, 32, 200, 72}, Anchor::Bottom, "OK", c.secondary)
        .AddListener([&menu] { menu.VideoNotShowClose(); });
    // The button is looked up again by the name it was given above, so the two strings must stay
    // the same.
    modal.box->FindChild("VideoNotShowClose")->GetComponent<engine::Button>()->goesBack = true;
    modal.root->SetActive(false);
    return *modal.root;
}

// The balance in the top right corner, over every panel of the menu.
// The coin balance over every panel, and the coin wallet on it (its G key adds a thousand coins).
engine::Text& BuildCoinBar(const WidgetBuilder& b, GameObject& canvas) {
    // The bar and its coin let taps pass, because they lie over every panel and would otherwise
    // take touches meant for what is beneath.
    const Palette& c = b.colours();
    auto& bar = b.Panel(canvas, "CoinBar", {24, 20, 230, 56}, Anchor::TopRight, c.panel, Taps::Pass);
    b.Panel(bar, "Coin", {12, 0, 36, 36}, Anchor::Left, c.accent, Taps::Pass);
    auto& label = b.Label(bar, "TotalCoins", {60, 0, 160, 56}, Anchor::TopLeft, "0",
                          {.size = 32, .align = Align::Left});
    // The label is a child of the bar while the component sits on the bar itself, so it needs this
    // pointer to reach the text. The same label is returned for the other panels to share.
    bar.AddComponent<TotalCoins>().coinsTxt = &label;
    return label;
}
}  // namespace

void BuildMenu(engine::Scene& scene) {
    auto& audio = scene.CreateObject("SoundController");
    auto& sounds = audio.AddComponent<SoundController>();
    auto& musix = scene.CreateObject("Musix", &audio);
    sounds.Musix = &musix.AddComponent<engine::AudioSource>(sounds::MenuMusic(), true);
    sounds.Musix->channel = engine::AudioChannel::Music;

    const WidgetBuilder b(kMenuTheme);
    auto& canvas = b.Canvas(scene, "Canvas");
    auto& btnSound = sounds::ClickSound(canvas);
    b.FullPanel(canvas, "Background", b.colours().background);

    // The main menu comes first: the shop, settings, exit and notice panels below all take a
    // reference to it.
    auto& menu = BuildMainMenuPanel(b, canvas, btnSound);
    auto& menuObj = menu.gameObject();
    PlayerSelection_Script& mapScreen = BuildMapScreen(canvas, btnSound);
    LevelSelection_Script& levelScreen = BuildLevelScreen(canvas, btnSound);

    // Made before the shop panel, whose video button captures it. Its own panel pointers are still
    // unset here and are filled in further down, once those panels exist; the button reads them no
    // earlier than a tap.
    auto& sliderObject = scene.CreateObject("SliderController", &canvas);
    auto& slider = sliderObject.AddComponent<SliderController>();
    menu.shopPanel = &BuildShopPanel(b, canvas, menu, slider);
    menu.settingPanel = &BuildSettingPanel(b, canvas, menu, sounds);
    menu.ExitPanel = &BuildExitPanel(b, canvas, menu);
    menu.gos_VideoNotAvaiable = &BuildVideoNotAvailable(b, canvas, menu);

    menu.WeaponStore = &BuildWeaponStorePanel(
        canvas, {.mainMenu = &menuObj, .levelSelection = &mapScreen.gameObject(), .btnSound = &btnSound});
    // The coin balance stays in view on every panel, so it is made after them all and drawn over them; the
    // menu, the store, the slider and the level screen share it.
    engine::Text& coins = BuildCoinBar(b, canvas);
    // Relies on the store builder returning the very object that carries the WeaponManager.
    menu.WeaponStore->GetComponent<WeaponManager>()->TotalCoins = &coins;
    menu.TotalCoins = &coins;
    slider.totalScore = &coins;
    levelScreen.TotalCoins = &coins;

    // One overlay serves the main menu, the map screen and the level screen. Being made after the
    // coin bar, it also covers the balance.
    auto& loading = b.LoadingOverlay(canvas, "levelloading");
    menu.levelloading = &loading;
    mapScreen.levelloading = &loading;
    mapScreen.levelSelection = &levelScreen.gameObject();
    mapScreen.menuObj = &menuObj;
    levelScreen.loading = &loading;
    levelScreen.menuObj = &menuObj;

    slider.gos_Menu = &menuObj;
    slider.gos_DogSelection = &mapScreen.gameObject();
    // These two are copied from fields set earlier, the pop-up by the map screen's builder and the
    // notice by the assignment above, so they have to stay below both.
    slider.gos_buyFailPanel = mapScreen.buyPopUpFailed;
    slider.gos_VideoNotAvaiable = menu.gos_VideoNotAvaiable;

    // The last widget put on the canvas, so that it lies over all the panels, the balance and the
    // loading overlay.
    b.FadeCover(canvas);
    // The live manager comes from the splash; this one only hands over the build's ids and goes.
    AddAdManager(scene);
}

}  // namespace scenes
