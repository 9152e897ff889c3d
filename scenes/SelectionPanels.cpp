/*
 * Builds the menu's map and level screens as widget trees and fills the scripts that run them with
 * pointers to the widgets. Taps flow back through listeners that hold a reference to the script,
 * so a script must outlive its buttons. The scripts find widgets by position in their lists, which
 * makes the order of creation matter. Both screens, like the purchase pop-ups, are returned
 * inactive and have to be shown by other code.
 */
#include <array>
#include <string>

#include "game/frontend/MapTable.h"
#include "game/frontend/PanelFadeOut.h"
#include "game/frontend/buyPopUP.h"
#include "scenes/MenuPanels.h"
#include "scenes/WidgetBuilder.h"

namespace scenes {

using namespace ui;

namespace {
// Map buttons and level tabs share one row layout.
constexpr float kCellWidth = 190, kCellGap = 13;
// Left edge of cell i in a row of six centred on a width of 1280: the cells and gaps take 6 * 190
// + 5 * 13 = 1205, so cell 0 starts at 37.5 and cell 1 at 240.5.
constexpr float RowX(size_t i) {
    return (1280 - (6 * kCellWidth + 5 * kCellGap)) / 2 + static_cast<float>(i) * (kCellWidth + kCellGap);
}

// Shifts the first character by the ASCII distance between the cases, so the name must start with
// a lower-case letter from a to z. An empty name comes back as it is.
std::string Capitalised(std::string_view name) {
    std::string s(name);
    if (!s.empty()) s[0] = static_cast<char>(s[0] - 'a' + 'A');
    return s;
}

// Builds one hidden pop-up whose buttons report to its own buyPopUP script. With canBuy it offers
// YES and NO side by side; without it there is a single centred OK, which still carries the object
// name "No" and so is handled as a refusal.
GameObject& BuyPopUp(const WidgetBuilder& b, GameObject& canvas, std::string name, std::string title,
                     std::string message, bool canBuy, GameObject& mapScreen) {
    const Palette& c = b.colours();
    auto modal = b.Modal(canvas, std::move(name), {620, 320}, std::move(title));
    b.Label(*modal.box, "Message", {0, 100, 580, 80}, Anchor::Top, std::move(message), {.size = 30});
    auto& popUp = modal.root->AddComponent<buyPopUP>();
    popUp.dogSelection = &mapScreen;
    auto handler = [&popUp](std::string_view button) { popUp.BtnController(button); };
    if (canBuy) {
        PassName(b.Button(*modal.box, "Yes", {-120, 36, 200, 72}, Anchor::Bottom, "YES", c.accent), handler);
        PassName(b.Button(*modal.box, "No", {120, 36, 200, 72}, Anchor::Bottom, "NO", c.secondary), handler);
    } else {
        PassName(b.Button(*modal.box, "No", {0, 36, 200, 72}, Anchor::Bottom, "OK", c.secondary), handler);
    }
    // The lookup is not checked for null, so both branches above must create a child called "No".
    modal.box->FindChild("No")->GetComponent<engine::Button>()->goesBack = true;
    modal.root->SetActive(false);
    return *modal.root;
}
}  // namespace

// Builds the map screen in three parts: a row of map buttons, a carousel of previews with its
// price, and the play and buy buttons. The script gets its pointers as the widgets are made, and
// the two pop-ups come last because they need the finished screen to refer to.
PlayerSelection_Script& BuildMapScreen(GameObject& canvas, engine::AudioSource& btnSound) {
    const WidgetBuilder b(kMenuTheme);
    const Palette& c = b.colours();
    auto& screen = b.FullPanel(canvas, "dogSelection", c.background);
    auto& script = screen.AddComponent<PlayerSelection_Script>();
    script.btnSound = &btnSound;
    // Holds only a reference to the script, so it can be copied into several buttons that then
    // share one controller.
    auto pass = [&script](std::string_view name) { script.BtnController(name); };

    b.Label(screen, "Title", {0, 62, 600, 44}, Anchor::Top, "Select Map", {.size = 32, .bold = true});
    auto& back = b.Button(screen, "Back", {24, 20, 160, 56}, Anchor::TopLeft, "BACK", c.secondary);
    PassName(back, pass);
    back.goesBack = true;

    // The map buttons, in this screen's order, each in its map's colour.
    constexpr std::array<glm::vec4, 6> mapColors = {{{0.35f, 0.42f, 0.50f, 1.0f},
                                                     {0.62f, 0.48f, 0.28f, 1.0f},
                                                     {0.70f, 0.58f, 0.36f, 1.0f},
                                                     {0.30f, 0.50f, 0.32f, 1.0f},
                                                     {0.40f, 0.40f, 0.36f, 1.0f},
                                                     {0.62f, 0.72f, 0.80f, 1.0f}}};
    // Both the colour table and RowX are laid out for six maps, so kMapButtons must not grow past
    // six without changing them; a seventh entry would read beyond mapColors.
    for (size_t i = 0; i < PlayerSelection_Script::kMapButtons.size(); ++i) {
        const std::string_view mapName = PlayerSelection_Script::kMapButtons[i];
        auto& button = b.Button(screen, std::string(mapName), {RowX(i), 110, kCellWidth, 130},
                                Anchor::TopLeft, "", mapColors[i]);
        b.Label(button.gameObject(), "MapName", {0, 18, kCellWidth, 44}, Anchor::Top, Capitalised(mapName),
                {.size = 34, .bold = true});
        auto& state = b.Label(button.gameObject(), "ButtonText", {0, 16, kCellWidth - 20, 40}, Anchor::Bottom,
                              "Select", {.size = 26});
        PassName(button, pass);
        if (mapName == "nuke") button.SetInteractable(false);  // no map of the game behind it
        // The disabled button is stored as well, which keeps scene[i] and ButtonText[i] in step
        // with kMapButtons[i].
        script.scene.push_back(&button);
        script.ButtonText.push_back(&state);
    }

    // The carousel.
    script.headingText =
        &b.Label(screen, "headingText", {0, 262, 500, 48}, Anchor::Top, " City ", {.size = 38, .bold = true});
    constexpr std::array<const char*, 4> previews = {"City", "De_Dust", "De_Nuke", "De_Aztec"};
    constexpr std::array<const char*, 4> previewNotes = {"Free", "3000 coins", "5000 coins", "10000 coins"};
    for (size_t i = 0; i < previews.size(); ++i) {
        // Takes every second map colour and wraps round: previews 0 to 3 use colours 0, 2, 4 and
        // 0.
        auto& preview = b.Panel(screen, "BIKEMeshObjs" + std::to_string(i), {0, 320, 460, 180}, Anchor::Top,
                                mapColors[i * 2 % mapColors.size()]);
        b.Label(preview, "Name", {0, 40, 440, 60}, Anchor::Top, previews[i], {.size = 52, .bold = true});
        b.Label(preview, "Note", {0, 30, 440, 36}, Anchor::Bottom, previewNotes[i]);
        // Only the first preview starts visible, matching the heading's initial text. The others
        // share the same rectangle and would overlap it.
        preview.SetActive(i == 0);
        script.BIKEMeshObjs.push_back(&preview);
    }
    b.Button(screen, "showPreviousBIKE", {-310, 365, 90, 90}, Anchor::Top, "<", c.secondary, b.Caption(48))
        .AddListener([&script] { script.showPreviousBIKE(); });
    b.Button(screen, "showNextBIKE", {310, 365, 90, 90}, Anchor::Top, ">", c.secondary, b.Caption(48))
        .AddListener([&script] { script.showNextBIKE(); });
    script.BIKEPriceDisplayText = &b.Label(screen, "BIKEPriceDisplayText", {0, 505, 460, 28}, Anchor::Top,
                                           " ", {.size = 24, .colour = c.mutedText});

    // The button has no caption of its own; a stretched label carries the price so that the script
    // can change the text through priceTagText. It leads to the same purchase call as the buy
    // button and stays hidden until the script shows it.
    auto& priceTag = b.Button(screen, "purchaseBIKEs", {0, 538, 320, 60}, Anchor::Top, "", c.accent);
    script.priceTag = &priceTag.gameObject();
    script.priceTagText = &b.Label(priceTag.gameObject(), "Label", {0, 0, 0, 0}, Anchor::Stretch, "",
                                   {.size = 30, .bold = true});
    priceTag.AddListener([&script] { script.purchaseBIKEs(); });
    priceTag.gameObject().SetActive(false);

    auto& play = b.Button(screen, "Play", {0, 40, 300, 72}, Anchor::Bottom, "PLAY", c.primary, b.Caption(38));
    PassName(play, pass);
    play.focusFirst = true;
    script.playButton = &play.gameObject();
    // Occupies exactly the rectangle of the play button, so the two must not be active together.
    // Play is the one visible at the start.
    auto& buy =
        b.Button(screen, "buyButton", {0, 40, 300, 72}, Anchor::Bottom, "BUY", c.accent, b.Caption(38));
    buy.AddListener([&script] { script.purchaseBIKEs(); });
    script.buyButton = &buy.gameObject();
    buy.gameObject().SetActive(false);

    auto& squad = b.Panel(screen, "dashmanObj", {40, 40, 240, 72}, Anchor::BottomLeft, c.panel);
    b.Label(squad, "Label", {0, 0, 0, 0}, Anchor::Stretch, "Squad ready",
            {.size = 26, .colour = c.mutedText});
    script.dashmanObj = &squad;

    // The pop-ups are built on the canvas rather than inside the screen, and get the screen so
    // that their script can reach it.
    script.buyPopUpSuccess = &BuyPopUp(b, canvas, "buyPopUpSuccess", "Buy this map?",
                                       "Spend your coins on this map?", true, screen);
    script.buyPopUpFailed = &BuyPopUp(b, canvas, "buyPopUpFailed", "Not enough coins",
                                      "Win more missions to earn coins.", false, screen);

    screen.SetActive(false);
    return script;
}

// Builds the level screen: a row of map tabs and one page of fifteen level buttons that serves
// whichever levels the script assigns to it. Paging changes what the buttons stand for and creates
// no new ones.
LevelSelection_Script& BuildLevelScreen(GameObject& canvas, engine::AudioSource& btnSound) {
    const WidgetBuilder b(kMenuTheme);
    const Palette& c = b.colours();
    auto& screen = b.FullPanel(canvas, "levelSelection", c.background);
    auto& script = screen.AddComponent<LevelSelection_Script>();
    script.btnSound = &btnSound;
    script.levelObj = &screen;
    // In both sprite pairs entry 0 is the ordinary look and entry 1 the highlighted one. The tabs
    // and level buttons start with entry 0.
    script.sceneButtonSelect = {engine::Texture::Solid("tab", 4, 4, 0x3A5C85FF),
                                engine::Texture::Solid("tab_selected", 4, 4, 0xE38C21FF)};
    script.curlevelSprite = {engine::Texture::Solid("level", 4, 4, 0x2F6F9EFF),
                             engine::Texture::Solid("level_current", 4, 4, 0x45A040FF)};
    auto pass = [&script](std::string_view name) { script.BtnController(name); };

    b.Label(screen, "Title", {0, 60, 600, 40}, Anchor::Top, "Select Level", {.size = 30, .bold = true});
    auto& back = b.Button(screen, "Back", {24, 20, 160, 56}, Anchor::TopLeft, "BACK", c.secondary);
    PassName(back, pass);
    back.goesBack = true;

    // Map tabs, by the map code they stand for; their sprites carry their colours.
    for (int code = 0; code < maps::kCount; ++code) {
        const auto i = static_cast<size_t>(code);
        const std::string_view mapName = maps::kNames[i];
        auto& tab = b.Button(screen, std::string(mapName), {RowX(i), 100, kCellWidth, 80}, Anchor::TopLeft,
                             "", c.text);
        // The tab's own image is remembered in SelectedSprite, so the script can swap its sprite
        // when another map is chosen.
        auto* look = tab.gameObject().GetComponent<engine::Image>();
        look->sprite = script.sceneButtonSelect[0];
        b.Label(tab.gameObject(), "Label", {0, 10, kCellWidth, 44}, Anchor::Top, Capitalised(mapName),
                {.size = 32, .bold = true});
        // The overlay dims the tab and puts its notice under the map's name.
        auto& lock = b.FullPanel(tab.gameObject(), "locked", {0.02f, 0.02f, 0.03f, 0.6f});
        b.Label(lock, "Label", {0, 4, kCellWidth, 24}, Anchor::Bottom, "LOCKED",
                {.size = 20, .colour = c.accent});
        PassName(tab, pass);
        // These three lists share the map code as their index and have to be filled together.
        script.scene.push_back(&tab);
        script.locked.push_back(&lock);
        script.SelectedSprite.push_back(look);
    }

    // One page of level buttons, five by three, named by their slot number from 1.
    constexpr int kColumns = 5, kRows = 3;
    constexpr float kWidth = 150, kHeight = 110, kGap = 24;
    // Centres the grid: five columns and four gaps take 5 * 150 + 4 * 24 = 846, which leaves 217
    // on either side.
    constexpr float x0 = (1280 - (kColumns * kWidth + (kColumns - 1) * kGap)) / 2;
    for (int slot = 0; slot < kColumns * kRows; ++slot) {
        // The remainder picks the column and the quotient the row. Slot 7 is column 2 of row 1, at
        // x = 217 + 2 * 174 = 565 and y = 210 + 134 = 344.
        const float x = x0 + static_cast<float>(slot % kColumns) * (kWidth + kGap);
        const float y = 210 + static_cast<float>(slot / kColumns) * (kHeight + kGap);
        auto& button =
            b.Button(screen, std::to_string(slot + 1), {x, y, kWidth, kHeight}, Anchor::TopLeft, "", c.text);
        button.gameObject().GetComponent<engine::Image>()->sprite = script.curlevelSprite[0];
        auto& number = b.Label(button.gameObject(), "Label", {0, 0, 0, 0}, Anchor::Stretch,
                               std::to_string(slot + 1), {.size = 46, .bold = true});
        // The controller receives the slot counted from 0, while the object name and first caption
        // count from 1: the button "1" sends "0". The slot is captured by value because the loop
        // variable changes.
        button.AddListener([&script, slot] { script.BtnLevelController(std::to_string(slot)); });
        button.focusFirst = slot == 0;
        script.de_scene_level.push_back(&button);
        script.de__level_number.push_back(&number);
    }
    // The paging buttons line up with the middle row of the grid, which also starts at 344 and is
    // 110 high. At x = 70 this one ends at 180, clear of the first column at 217.
    b.Button(screen, "btnPrevious", {70, 344, 110, 110}, Anchor::TopLeft, "<", c.secondary, b.Caption(52))
        .AddListener([&script] { script.btnPrevious(); });
    b.Button(screen, "btnNext", {70, 344, 110, 110}, Anchor::TopRight, ">", c.secondary, b.Caption(52))
        .AddListener([&script] { script.btnNext(); });
    b.Label(screen, "Hint", {0, 60, 800, 36}, Anchor::Bottom, "Win a level to open the next one",
            {.size = 26, .colour = c.mutedText});

    // The tinted sheet covers the whole screen, so it lets taps pass; otherwise it would block the
    // buttons beneath it.
    auto& flash = b.FullPanel(screen, "PanelFadeOut", {1.0f, 1.0f, 1.0f, 0.25f}, Taps::Pass);
    flash.AddComponent<PanelFadeOut>();

    screen.SetActive(false);
    return script;
}

}  // namespace scenes
