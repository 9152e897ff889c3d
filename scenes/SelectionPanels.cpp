#include <array>
#include <string>

#include "game/frontend/MapTable.h"
#include "game/frontend/PanelFadeOut.h"
#include "game/frontend/buyPopUP.h"
#include "scenes/MenuPanels.h"
#include "scenes/Ui.h"

namespace scenes {

using namespace ui;

namespace {
// Map buttons and level tabs share one row layout.
constexpr float kCellWidth = 190, kCellGap = 13;
constexpr float RowX(size_t i) {
    return (1280 - (6 * kCellWidth + 5 * kCellGap)) / 2 + static_cast<float>(i) * (kCellWidth + kCellGap);
}

std::string Capitalised(std::string_view name) {
    std::string s(name);
    if (!s.empty()) s[0] = static_cast<char>(s[0] - 'a' + 'A');
    return s;
}

engine::GameObject& BuyPopUp(engine::GameObject& canvas, std::string name, std::string title,
                             std::string message, bool canBuy, engine::GameObject& mapScreen) {
    auto modal = MakeModal(canvas, std::move(name), std::move(title), 620, 320);
    Label(*modal.box, "Message", std::move(message), {0, 100, 580, 80}, Anchor::Top, 30);
    auto& popUp = modal.root->AddComponent<buyPopUP>();
    popUp.dogSelection = &mapScreen;
    auto handler = [&popUp](std::string_view button) { popUp.BtnController(button); };
    if (canBuy) {
        PassName(MakeButton(*modal.box, "Yes", "YES", {-120, 36, 200, 72}, Anchor::Bottom, colors::Accent),
                 handler);
        PassName(MakeButton(*modal.box, "No", "NO", {120, 36, 200, 72}, Anchor::Bottom, colors::Secondary),
                 handler);
    } else {
        PassName(MakeButton(*modal.box, "No", "OK", {0, 36, 200, 72}, Anchor::Bottom, colors::Secondary),
                 handler);
    }
    modal.root->SetActive(false);
    return *modal.root;
}
}  // namespace

PlayerSelection_Script& BuildMapScreen(engine::GameObject& canvas, engine::AudioSource& btnSound) {
    auto& screen = FullPanel(canvas, "dogSelection", colors::Background);
    auto& script = screen.AddComponent<PlayerSelection_Script>();
    script.btnSound = &btnSound;
    auto pass = [&script](std::string_view name) { script.BtnController(name); };

    auto& title = Label(screen, "Title", "Select Map", {0, 62, 600, 44}, Anchor::Top, 32);
    title.bold = true;
    PassName(MakeButton(screen, "Back", "BACK", {24, 20, 160, 56}, Anchor::TopLeft, colors::Secondary), pass);

    // The map buttons, in this screen's order.
    constexpr std::array<glm::vec4, 6> mapColors = {{{0.35f, 0.42f, 0.50f, 1.0f},
                                                     {0.62f, 0.48f, 0.28f, 1.0f},
                                                     {0.70f, 0.58f, 0.36f, 1.0f},
                                                     {0.30f, 0.50f, 0.32f, 1.0f},
                                                     {0.40f, 0.40f, 0.36f, 1.0f},
                                                     {0.62f, 0.72f, 0.80f, 1.0f}}};
    for (size_t i = 0; i < PlayerSelection_Script::kMapButtons.size(); ++i) {
        const std::string_view mapName = PlayerSelection_Script::kMapButtons[i];
        auto& button = MakeButton(screen, std::string(mapName), "", {RowX(i), 110, kCellWidth, 130},
                                  Anchor::TopLeft, mapColors[i]);
        Label(button.gameObject(), "MapName", Capitalised(mapName), {0, 18, kCellWidth, 44}, Anchor::Top, 34)
            .bold = true;
        auto& state = Label(button.gameObject(), "ButtonText", "Select", {0, 16, kCellWidth - 20, 40},
                            Anchor::Bottom, 26);
        PassName(button, pass);
        if (mapName == "nuke") button.SetInteractable(false);  // no map of the game behind it
        script.scene.push_back(&button);
        script.ButtonText.push_back(&state);
    }

    // The carousel.
    script.headingText = &Label(screen, "headingText", " City ", {0, 262, 500, 48}, Anchor::Top, 38);
    script.headingText->bold = true;
    constexpr std::array<const char*, 4> previews = {"City", "De_Dust", "De_Nuke", "De_Aztec"};
    constexpr std::array<const char*, 4> previewNotes = {"Free", "3000 coins", "5000 coins", "10000 coins"};
    for (size_t i = 0; i < previews.size(); ++i) {
        auto& preview = Panel(screen, "BIKEMeshObjs" + std::to_string(i), {0, 320, 460, 180}, Anchor::Top,
                              mapColors[i * 2 % mapColors.size()]);
        Label(preview, "Name", previews[i], {0, 40, 440, 60}, Anchor::Top, 52).bold = true;
        Label(preview, "Note", previewNotes[i], {0, 30, 440, 36}, Anchor::Bottom, 28);
        preview.SetActive(i == 0);
        script.BIKEMeshObjs.push_back(&preview);
    }
    MakeButton(screen, "showPreviousBIKE", "<", {-310, 365, 90, 90}, Anchor::Top, colors::Secondary, 48)
        .AddListener([&script] { script.showPreviousBIKE(); });
    MakeButton(screen, "showNextBIKE", ">", {310, 365, 90, 90}, Anchor::Top, colors::Secondary, 48)
        .AddListener([&script] { script.showNextBIKE(); });
    script.BIKEPriceDisplayText = &Label(screen, "BIKEPriceDisplayText", " ", {0, 505, 460, 28}, Anchor::Top,
                                         24, engine::Text::Align::Center, colors::MutedText);

    auto& priceTag = MakeButton(screen, "purchaseBIKEs", "", {0, 538, 320, 60}, Anchor::Top, colors::Accent);
    script.priceTag = &priceTag.gameObject();
    script.priceTagText = &Label(priceTag.gameObject(), "Label", "", {0, 0, 0, 0}, Anchor::Stretch, 30);
    script.priceTagText->bold = true;
    priceTag.AddListener([&script] { script.purchaseBIKEs(); });
    priceTag.gameObject().SetActive(false);

    auto& play = MakeButton(screen, "Play", "PLAY", {0, 40, 300, 72}, Anchor::Bottom, colors::Primary, 38);
    PassName(play, pass);
    script.playButton = &play.gameObject();
    auto& buy = MakeButton(screen, "buyButton", "BUY", {0, 40, 300, 72}, Anchor::Bottom, colors::Accent, 38);
    buy.AddListener([&script] { script.purchaseBIKEs(); });
    script.buyButton = &buy.gameObject();
    buy.gameObject().SetActive(false);

    auto& squad = Panel(screen, "dashmanObj", {40, 40, 240, 72}, Anchor::BottomLeft, colors::PanelFill);
    Label(squad, "Label", "Squad ready", {0, 0, 0, 0}, Anchor::Stretch, 26, engine::Text::Align::Center,
          colors::MutedText);
    script.dashmanObj = &squad;

    script.buyPopUpSuccess =
        &BuyPopUp(canvas, "buyPopUpSuccess", "Buy this map?", "Spend your coins on this map?", true, screen);
    script.buyPopUpFailed = &BuyPopUp(canvas, "buyPopUpFailed", "Not enough coins",
                                      "Win more missions to earn coins.", false, screen);

    screen.SetActive(false);
    return script;
}

LevelSelection_Script& BuildLevelScreen(engine::GameObject& canvas, engine::AudioSource& btnSound) {
    auto& screen = FullPanel(canvas, "levelSelection", colors::Background);
    auto& script = screen.AddComponent<LevelSelection_Script>();
    script.btnSound = &btnSound;
    script.levelObj = &screen;
    script.sceneButtonSelect = {engine::Texture::Solid("tab", 4, 4, 0x3A5C85FF),
                                engine::Texture::Solid("tab_selected", 4, 4, 0xE38C21FF)};
    script.curlevelSprite = {engine::Texture::Solid("level", 4, 4, 0x2F6F9EFF),
                             engine::Texture::Solid("level_current", 4, 4, 0x45A040FF)};
    auto pass = [&script](std::string_view name) { script.BtnController(name); };

    auto& title = Label(screen, "Title", "Select Level", {0, 60, 600, 40}, Anchor::Top, 30);
    title.bold = true;
    PassName(MakeButton(screen, "Back", "BACK", {24, 20, 160, 56}, Anchor::TopLeft, colors::Secondary), pass);

    // Map tabs, by the map code they stand for.
    for (int code = 0; code < maps::kCount; ++code) {
        const auto i = static_cast<size_t>(code);
        const std::string_view mapName = maps::kNames[i];
        auto& tab = MakeButton(screen, std::string(mapName), "", {RowX(i), 100, kCellWidth, 80},
                               Anchor::TopLeft, colors::Text);
        auto* look = tab.gameObject().GetComponent<engine::Image>();
        look->sprite = script.sceneButtonSelect[0];
        Label(tab.gameObject(), "Label", Capitalised(mapName), {0, 10, kCellWidth, 44}, Anchor::Top, 32)
            .bold = true;
        // The overlay dims the tab and puts its notice under the map's name.
        auto& lock = FullPanel(tab.gameObject(), "locked", {0.02f, 0.02f, 0.03f, 0.6f});
        Label(lock, "Label", "LOCKED", {0, 4, kCellWidth, 24}, Anchor::Bottom, 20,
              engine::Text::Align::Center, colors::Accent);
        PassName(tab, pass);
        script.scene.push_back(&tab);
        script.locked.push_back(&lock);
        script.SelectedSprite.push_back(look);
    }

    // One page of level buttons, five by three, named by their slot number from 1.
    constexpr int kColumns = 5, kRows = 3;
    constexpr float kWidth = 150, kHeight = 110, kGap = 24;
    constexpr float x0 = (1280 - (kColumns * kWidth + (kColumns - 1) * kGap)) / 2;
    for (int slot = 0; slot < kColumns * kRows; ++slot) {
        const float x = x0 + static_cast<float>(slot % kColumns) * (kWidth + kGap);
        const float y = 210 + static_cast<float>(slot / kColumns) * (kHeight + kGap);
        auto& button = MakeButton(screen, std::to_string(slot + 1), "", {x, y, kWidth, kHeight},
                                  Anchor::TopLeft, colors::Text);
        button.gameObject().GetComponent<engine::Image>()->sprite = script.curlevelSprite[0];
        auto& number =
            Label(button.gameObject(), "Label", std::to_string(slot + 1), {0, 0, 0, 0}, Anchor::Stretch, 46);
        number.bold = true;
        button.AddListener([&script, slot] { script.BtnLevelController(std::to_string(slot)); });
        script.de_scene_level.push_back(&button);
        script.de__level_number.push_back(&number);
    }
    MakeButton(screen, "btnPrevious", "<", {70, 344, 110, 110}, Anchor::TopLeft, colors::Secondary, 52)
        .AddListener([&script] { script.btnPrevious(); });
    MakeButton(screen, "btnNext", ">", {70, 344, 110, 110}, Anchor::TopRight, colors::Secondary, 52)
        .AddListener([&script] { script.btnNext(); });
    Label(screen, "Hint", "Win a level to open the next one", {0, 60, 800, 36}, Anchor::Bottom, 26,
          engine::Text::Align::Center, colors::MutedText);

    auto& flash = FullPanel(screen, "PanelFadeOut", {1.0f, 1.0f, 1.0f, 0.25f});
    flash.GetComponent<engine::Image>()->raycastTarget = false;
    flash.AddComponent<PanelFadeOut>();

    screen.SetActive(false);
    return script;
}

}  // namespace scenes
