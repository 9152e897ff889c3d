#pragma once
#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

// The map screen: a row of map buttons that store the selected map, and a carousel of four maps
// whose paid entries are bought with coins.
class PlayerSelection_Script final : public engine::Component {
public:
    // The map buttons of this screen, in button order; each passes its name when pressed.
    static constexpr std::array<std::string_view, 6> kMapButtons = {"city",  "desert", "dust",
                                                                    "aztec", "nuke",   "snow"};

    // The carousel entry shown; back to 0 each time the menu scene loads.
    static int BIKEIndex;

    engine::GameObject* buyButton = nullptr;
    engine::GameObject* playButton = nullptr;
    engine::GameObject* buyPopUpSuccess = nullptr;
    engine::GameObject* buyPopUpFailed = nullptr;
    engine::GameObject* levelSelection = nullptr;
    engine::GameObject* levelloading = nullptr;
    engine::GameObject* menuObj = nullptr;
    std::vector<engine::GameObject*> BIKEMeshObjs;
    engine::Text* BIKEPriceDisplayText = nullptr;
    engine::Text* headingText = nullptr;
    engine::AudioSource* btnSound = nullptr;
    engine::GameObject* dashmanObj = nullptr;
    std::vector<engine::Text*> ButtonText;
    std::vector<engine::Button*> scene;
    // The price tag that buys the entry shown (bound to purchaseBIKEs), and its label.
    engine::GameObject* priceTag = nullptr;
    engine::Text* priceTagText = nullptr;

    // Price in coins of a paid carousel entry (1 to 3); none for the free entry and for any other.
    static std::optional<int> BikePrice(int entry);

    void BtnController(std::string_view btnName);
    void showNextBIKE();
    void showPreviousBIKE();
    void showBIKEINFO();
    void purchaseBIKEs();
    void FindButtonClicked();
    void FindButtonClickedName();
    void ButtonClick();
    engine::Sequence showAds();

    static void ResetClassWideState() { BIKEIndex = 0; }

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;
    void ShowPreview();
    // The level screen's code of map button i, none for "nuke", which names no map of the game.
    static std::optional<int> ButtonMapCode(size_t i);
};
