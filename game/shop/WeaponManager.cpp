/*
 * Runs the shop's buttons: switching tabs, buying weapons and items with coins, and equipping
 * owned weapons. Ownership, the equipped weapon, item counts and the open tab are kept in the
 * preference store, and the helpers that redraw tabs and labels read them back from there, so a
 * value must be stored before its helper is called. A purchase parses the index text, checks it
 * against the tables, checks the balance, and only then charges and records. The last weapon or
 * item asked for is also remembered, so that adReward knows what to grant.
 */
#include "game/shop/WeaponManager.h"

#include <charconv>
#include <optional>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/progress/Coins.h"
#include "game/progress/Keys.h"

namespace {

constexpr const char* kBuy = "Buy";
// This caption doubles as state: PurchaseWeapons compares a button's label with it before
// equipping, so the labels must be written from these constants.
constexpr const char* kEquip = "Equip";
constexpr const char* kEquipped = "Equiped";
constexpr const char* kPurchased = "Purchased";
constexpr const char* kBought = "Buy Successfully!";
constexpr const char* kNoCash = "Not Enough Cash!";

// The whole text must be a decimal integer; anything else (empty, spaces, trailing letters) is refused.
std::optional<int> ParseIndex(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    // "12" gives 12, while "12a" stops at the "a" and is refused, as is a number too large for
    // int. "-1" does parse, so callers still need the range checks.
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc{} || ptr != end) return std::nullopt;
    return value;
}

bool Owned(int weapon) {
    return engine::Prefs().GetInt(keys::WeaponPurchased(weapon)) == 1;
}

void SetText(engine::Text* text, std::string value) {
    if (text) text->SetText(std::move(value));
}

void Show(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

void ShowText(engine::Text* text, bool shown) {
    if (text) text->gameObject().SetActive(shown);
}

// Returns a reference, so a missing label needs an empty string that outlives the call.
const std::string& LabelOf(const engine::Text* text) {
    static const std::string none;
    return text ? text->text() : none;
}

}  // namespace

// The tables are filled separately and may differ in length, so an index counts only if every one
// of them has it. With six labels but five prices, index 5 is refused. The kWeaponCount bound
// keeps indexes within the range of weapon keys.
bool WeaponManager::IsWeapon(int index) const {
    return index >= 0 && index < keys::kWeaponCount && index < WeaponCount() &&
           index < static_cast<int>(ButtonText.size()) && index < static_cast<int>(WeaponPrice.size());
}

// The same rule for items: label, button caption and price must all exist before any of them is
// indexed.
bool WeaponManager::IsItem(int index) const {
    return index >= 0 && index < static_cast<int>(HealthText.size()) &&
           index < static_cast<int>(healthButtonText.size()) && index < static_cast<int>(HealthPrice.size());
}

void WeaponManager::OnEnable() {
    auto& prefs = engine::Prefs();
    healthclick = weaponclick = false;
    // Weapon 0 is marked as bought at each opening, so there is always one weapon the player owns.
    prefs.SetInt(keys::WeaponPurchased(0), 1);
    prefs.SetInt(keys::WeaponEquipped, 0);
    const int equipped = prefs.GetInt(keys::WeaponEquipped);
    for (int i = 0; i < WeaponCount(); ++i) {
        if (!IsWeapon(i)) continue;
        if (Owned(i)) {
            ShowText(WeaponText[i], false);
            if (i == equipped) {
                SetText(ButtonText[i], kEquipped);
                FindButtonClickedName();
            } else {
                SetText(ButtonText[i], kEquip);
            }
        } else {
            SetText(WeaponText[i], std::to_string(WeaponPrice[i]));
            SetText(ButtonText[i], kBuy);
        }
    }
    SelectTab(Assaults);
    for (int i = 0; i < static_cast<int>(healthButtonText.size()); ++i) {
        // Bought flags of items last for one visit only: clearing them here lets kits and the
        // boost be bought again the next time the shop opens.
        prefs.SetInt(keys::HealthPurchased(i), 0);
        if (IsItem(i)) SetText(HealthText[i], std::to_string(HealthPrice[i]));
    }
}

void WeaponManager::OnUpdate() {
    SetText(TotalCoins, std::to_string(coins::Balance()));
}

// The tab goes into the store first, because FindButtonClicked takes the open tab from there and
// not from an argument.
void WeaponManager::SelectTab(int tab) {
    engine::Prefs().SetInt(keys::ButtonSelected, tab);
    FindButtonClicked();
}

void WeaponManager::FindButtonClicked() {
    const int open = engine::Prefs().GetInt(keys::ButtonSelected);
    for (int i = 0; i < static_cast<int>(buttonSelection.size()); ++i) {
        const bool selected = i == open;
        if (auto* button = buttonSelection[i])
            if (auto* look = button->gameObject().GetComponent<engine::Image>())
                look->sprite = buttonSelectionSprite[selected ? 1 : 0];
        // There may be fewer panels than tab buttons, so the panel list has its own bound.
        if (i < static_cast<int>(selectedMenu.size())) Show(selectedMenu[i], selected);
    }
}

// Disables the button of the equipped weapon and enables those of the other owned ones. Weapons
// not yet bought are left as they are.
void WeaponManager::FindButtonClickedName() {
    const int equipped = engine::Prefs().GetInt(keys::WeaponEquipped);
    for (int i = 0; i < static_cast<int>(weapons.size()) && i < keys::kWeaponCount; ++i)
        if (weapons[i] && Owned(i)) weapons[i]->SetInteractable(i != equipped);
}

// Rewrites the captions of all owned weapons, because equipping one changes two of them: the new
// weapon's and that of the weapon it replaces.
void WeaponManager::RefreshWeaponLabels() {
    const int equipped = engine::Prefs().GetInt(keys::WeaponEquipped);
    for (int i = 0; i < WeaponCount(); ++i)
        if (IsWeapon(i) && Owned(i)) SetText(ButtonText[i], i == equipped ? kEquipped : kEquip);
}

// Maps a button's name to a tab or a panel change. An unknown name does nothing and plays no
// click.
void WeaponManager::Btn_Controller(std::string_view btnName) {
    constexpr std::pair<std::string_view, int> tabs[] = {
        {"assaults", Assaults}, {"snipers", Snipers}, {"health", Healths}, {"shop", ShopTab}};
    for (auto [name, tab] : tabs) {
        if (btnName != name) continue;
        ButtonClick();
        SelectTab(tab);
        return;
    }
    if (btnName == "Back") {
        ButtonClick();
        Show(levelSelection, false);
        Show(weaponSelection, false);
        Show(mainMenu, true);
    } else if (btnName == "BacktoWeapon") {
        ButtonClick();
        Show(coins_Shop, false);
    }
}

void WeaponManager::PurchaseWeapons(std::string_view btnWeaponIndex) {
    const auto index = ParseIndex(btnWeaponIndex);
    if (!index) return;
    // Remembers what was asked for even if the purchase then fails, since adReward grants by these
    // two flags. They are set as opposites, so only one kind is pending.
    weaponclick = true;
    healthclick = false;
    WeaponIndex = *index;
    if (!IsWeapon(WeaponIndex)) return;

    auto& prefs = engine::Prefs();
    if (prefs.GetInt(keys::WeaponPurchased(WeaponIndex)) != 0) {
        // The label decides: "Equiped" means this weapon is already the one in hand.
        if (LabelOf(ButtonText[WeaponIndex]) != kEquip) return;
        prefs.SetInt(keys::WeaponEquipped, WeaponIndex);
        // Must follow the write above: this and FindButtonClickedName both read the equipped
        // weapon from the store.
        RefreshWeaponLabels();
        ClearAlertLater();
        FindButtonClickedName();
        return;
    }
    const int price = WeaponPrice[WeaponIndex];
    // A price equal to the balance is accepted: 500 coins buy a weapon for 500 and leave 0, while
    // 499 are refused with nothing changed.
    if (coins::Balance() < price) {
        NotEnoughCash();
        return;
    }
    coins::Change(-price);
    SetText(buyAlert, kBought);
    prefs.SetInt(keys::WeaponPurchased(WeaponIndex), 1);
    prefs.SetInt(keys::Gun, WeaponIndex);
    // Buying does not equip. The caption turns to "Equip", and a second press on the same button
    // then takes the equip path above.
    SetText(ButtonText[WeaponIndex], kEquip);
    ShowText(WeaponText[WeaponIndex], false);
}

void WeaponManager::PurchaseHealths(std::string_view btnHealthIndex) {
    const auto index = ParseIndex(btnHealthIndex);
    if (!index) return;
    HealthIndex = *index;
    engine::Log("Health Index:" + std::to_string(HealthIndex));
    healthclick = true;
    weaponclick = false;
    // Index 8 (a grenade-flag variant of the weapon steps) is passed by no control here: it would
    // charge an item price for a weapon without recording the weapon, so it does nothing, like any
    // other unknown index.
    if (!IsItem(HealthIndex) || HealthIndex > HealthBoost) return;

    auto& prefs = engine::Prefs();
    if (prefs.GetInt(keys::HealthPurchased(HealthIndex)) != 0) return;
    // Charged only after the index and bought checks, so an unknown or already bought item costs
    // nothing. Nothing is recorded if the charge is refused.
    if (!ChargeItem(HealthIndex)) return;
    switch (HealthIndex) {
        case Grenades:
            // Grenades keep neither a bought flag nor a hidden price: they can be bought again and again.
            prefs.SetInt(keys::WeaponPurchased(keys::kGrenadeFlagIndex), 1);
            // Adds to the stock already held: a player with 10 grenades has 15 after one purchase.
            prefs.SetInt(keys::GrenadeEquip,
                         engine::SaturatingAdd(prefs.GetInt(keys::GrenadeEquip), kGrenadesPerPurchase));
            break;
        case HealthKits:
            prefs.SetInt(keys::HealthPurchased(HealthKits), 1);
            prefs.SetInt(keys::HealthEquip,
                         engine::SaturatingAdd(prefs.GetInt(keys::HealthEquip), kKitsPerPurchase));
            ShowText(HealthText[HealthKits], false);
            break;
        case HealthBoost:
            prefs.SetInt(keys::Health, engine::SaturatingAdd(prefs.GetInt(keys::Health), kHealthPerBoost));
            prefs.SetInt(keys::HealthPurchased(HealthBoost), 1);
            ShowText(HealthText[HealthBoost], false);
            break;
    }
    SetText(healthButtonText[HealthIndex], kPurchased);
    ClearAlertLater();
}

// The index must already have passed IsItem, as the price is read without a check. Testing the
// balance first keeps this charge from taking it below zero.
bool WeaponManager::ChargeItem(int index) {
    const int price = HealthPrice[index];
    if (coins::Balance() < price) {
        NotEnoughCash();
        return false;
    }
    coins::Change(-price);
    SetText(buyAlert, kBought);
    return true;
}

// Shows the refusal for kAlertSeconds, then clears it and opens the shop tab after the same delay,
// so the player can read the reason before the tab changes.
void WeaponManager::NotEnoughCash() {
    SetText(buyAlert, kNoCash);
    ClearAlertLater();
    Invoke([this] { SelectTab(ShopTab); }, kAlertSeconds);
}

void WeaponManager::ClearAlertLater() {
    Invoke([this] { HideAlert(); }, kAlertSeconds);
}

void WeaponManager::BtnNext() {
    ButtonClick();
    StartSequence(showAds());
}

// Runs as a coroutine: the loading panel shows for half a second without blocking the frame, then
// level selection takes the shop's place.
engine::Sequence WeaponManager::showAds() {
    Show(Loading, true);
    co_await engine::Wait(kLoadingSeconds);
    Show(Loading, false);
    Show(levelSelection, true);
    Show(weaponSelection, false);
}

void WeaponManager::ButtonClick() {
    if (btnSound && engine::Prefs().GetInt(keys::Sound) == 1) btnSound->Play();
}

void WeaponManager::HideAlert() {
    SetText(buyAlert, "");
}

void WeaponManager::WatchVideo() {
    ButtonClick();
}

void WeaponManager::CoinsAdded() {
    coins::Change(500);
}

// Grants the last requested weapon or item without touching the coins. OnEnable clears both flags,
// so with no request since the shop opened nothing is granted. The stored index is checked again
// because the purchase methods keep it even when it is out of range.
void WeaponManager::adReward() {
    auto& prefs = engine::Prefs();
    if (weaponclick) {
        if (!IsWeapon(WeaponIndex)) return;
        SetText(buyAlert, kBought);
        prefs.SetInt(keys::WeaponPurchased(WeaponIndex), 1);
        prefs.SetInt(keys::Gun, WeaponIndex);
        SetText(WeaponText[WeaponIndex], kPurchased);
        ClearAlertLater();
    } else if (healthclick) {
        if (!IsItem(HealthIndex)) return;
        SetText(buyAlert, kBought);
        prefs.SetInt(keys::HealthPurchased(HealthIndex), 1);
        prefs.SetInt(keys::Health, 10);
        SetText(HealthText[HealthIndex], kPurchased);
        ClearAlertLater();
    }
}

void WeaponManager::VideoNotShow() {
    Show(gos_VideoNotAvaiable, true);
}

void WeaponManager::VideoNotShowClose() {
    ButtonClick();
    Show(gos_VideoNotAvaiable, false);
}

void WeaponManager::Congratulaion() {
    Show(gos_Cong, true);
}

void WeaponManager::CloseDialogue() {
    ButtonClick();
    Show(gos_Cong, false);
}
