#pragma once
#include <array>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Texture.h"

namespace engine {
class AudioSource;
class Button;
class GameObject;
class Text;
}  // namespace engine

// The weapon and item shop: buys weapons and consumables with coins and equips an owned weapon.
// Everything it decides goes straight to the store; the mission reads it when it starts.
class WeaponManager final : public engine::Component {
public:
    // Tabs of the shop, by their index in selectedMenu and buttonSelection.
    enum Tab { Assaults = 0, Snipers = 1, Healths = 2, ShopTab = 3 };
    // Items, by item index.
    enum Item { Grenades = 0, HealthKits = 1, HealthBoost = 2 };
    static constexpr int kGrenadesPerPurchase = 5;
    static constexpr int kKitsPerPurchase = 2;
    static constexpr int kHealthPerBoost = 50;
    static constexpr float kAlertSeconds = 1.0f;
    static constexpr float kLoadingSeconds = 0.5f;

    // Filled by the scene builder; all non-owning.
    engine::GameObject* mainMenu = nullptr;
    std::vector<engine::GameObject*> selectedMenu;  // content panel of each tab
    engine::GameObject* levelSelection = nullptr;
    engine::GameObject* weaponSelection = nullptr;  // the shop panel itself
    engine::GameObject* coins_Shop = nullptr;
    engine::GameObject* Loading = nullptr;
    engine::GameObject* gos_Cong = nullptr;
    engine::GameObject* gos_VideoNotAvaiable = nullptr;
    engine::Text* buyAlert = nullptr;
    engine::Text* TotalCoins = nullptr;
    int WeaponIndex = 0;
    int HealthIndex = 0;
    std::vector<engine::Text*> HealthText;                    // price label of each item
    std::vector<engine::Text*> WeaponText;                    // price label of each weapon
    std::vector<engine::Text*> ButtonText;                    // "Buy", "Equip" or "Equiped"
    std::vector<engine::Text*> healthButtonText;              // "Purchased" once bought this visit
    std::vector<engine::Button*> buttonSelection;             // tab buttons
    std::array<engine::TextureRef, 2> buttonSelectionSprite;  // unselected, selected tab look
    std::vector<int> WeaponPrice;
    std::vector<engine::Button*> weapons;
    std::vector<int> HealthPrice;
    engine::AudioSource* btnSound = nullptr;

    void Btn_Controller(std::string_view btnName);
    void PurchaseWeapons(std::string_view btnWeaponIndex);
    void PurchaseHealths(std::string_view btnHealthIndex);
    void BtnNext();
    void ButtonClick();
    void HideAlert();
    void WatchVideo();
    void CoinsAdded();
    void adReward();
    void VideoNotShow();
    void VideoNotShowClose();
    void Congratulaion();
    void CloseDialogue();

private:
    void OnEnable() override;
    void OnUpdate() override;

    void FindButtonClicked();
    void FindButtonClickedName();
    engine::Sequence showAds();

    int WeaponCount() const { return static_cast<int>(WeaponText.size()); }
    bool IsWeapon(int index) const;
    bool IsItem(int index) const;
    void SelectTab(int tab);
    void RefreshWeaponLabels();
    void ClearAlertLater();
    void NotEnoughCash();
    // Charges the item's price and shows the success message; false (with the refusal) when short.
    bool ChargeItem(int index);

    bool healthclick = false;
    bool weaponclick = false;
};
