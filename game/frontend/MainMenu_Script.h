#pragma once
#include <string>
#include <string_view>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

// The addresses the menu's three link buttons open; settings of the menu scene.
struct MenuLinks {
    std::string rate;
    std::string moreGames;
    std::string privacyPolicy;
};

// The home panel of the menu scene: first-start coins, the way to the weapon store, the shop panel,
// the settings, the three links and leaving the app.
class MainMenu_Script final : public engine::Component {
public:
    engine::GameObject* WeaponStore = nullptr;
    engine::GameObject* ExitPanel = nullptr;
    engine::GameObject* levelloading = nullptr;
    engine::GameObject* settingPanel = nullptr;
    engine::GameObject* shopPanel = nullptr;
    engine::GameObject* gos_Cong = nullptr;
    engine::GameObject* gos_VideoNotAvaiable = nullptr;
    engine::Text* TotalCoins = nullptr;
    engine::AudioSource* btnSound = nullptr;
    MenuLinks links;

    void BtnController(std::string_view btnName);
    void OpenLink(const std::string& link);
    void ExitOK();
    void ExitBack();
    void ButtonClick();
    void WatchVideo(std::string_view bonusPoints);
    void CoinsAdded();
    void VideoNotShow();
    void VideoNotShowClose();
    void Congratulaion();
    void CloseDialogue();

private:
    void OnStart() override;
    void OnEnable() override;
    void OnUpdate() override;
    engine::Sequence StoreSequence();
    engine::Sequence ShopSequence();
};
