/*
 * Turns button names from the menu scene into panel switches, links and short timed sequences.
 * BtnController is the dispatcher: it resolves the name first, plays the click, then acts at once
 * or starts a sequence that covers the wait with the loading panel. Panels go through Show, which
 * accepts null pointers, so an unwired panel is skipped. Coins are seeded once at start, and the
 * label is refreshed from the balance on every update.
 */
#include "game/frontend/MainMenu_Script.h"

#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/store/SettingsStore.h"
#include "game/ads/AdManager.h"
#include "game/frontend/Panels.h"
#include "game/progress/ClickSound.h"
#include "game/progress/Coins.h"
#include "game/progress/Keys.h"

using frontend::Show;

void MainMenu_Script::OnStart() {
    auto& prefs = engine::Prefs();
    // The flag makes the grant happen once: while it reads 0 the total is set to 500, not raised
    // by 500, and the flag becomes 1 so that later starts leave the total alone.
    if (prefs.GetInt(keys::FirstTimeCoins) == 0) {
        prefs.SetInt(keys::TotalCoins, 500);
        prefs.SetInt(keys::FirstTimeCoins, 1);
    }
    if (auto* device = engine::FindDevice()) device->SetNeverSleep();
}

void MainMenu_Script::OnEnable() {
    // Restores normal game speed whenever the menu is shown, whatever scale was in force before.
    engine::GetTime().timeScale = 1.0f;
}

void MainMenu_Script::OnUpdate() {
    if (TotalCoins) TotalCoins->SetText(std::to_string(coins::Balance()));
}

void MainMenu_Script::BtnController(std::string_view btnName) {
    enum class Action { Store, Shop, Setting, SettingClose, Rate, More, Privacy, Exit };
    Action action;
    // Names must match exactly, including case. "Play" and "Store" share one action, and an
    // unknown name returns before the click sound or any panel change.
    if (btnName == "Play" || btnName == "Store")
        action = Action::Store;
    else if (btnName == "Shop")
        action = Action::Shop;
    else if (btnName == "Setting")
        action = Action::Setting;
    else if (btnName == "SettingClose")
        action = Action::SettingClose;
    else if (btnName == "Rate")
        action = Action::Rate;
    else if (btnName == "More")
        action = Action::More;
    else if (btnName == "Privacy")
        action = Action::Privacy;
    else if (btnName == "Exit")
        action = Action::Exit;
    else
        return;

    ButtonClick();
    switch (action) {
        case Action::Store:
            StartSequence(StoreSequence());
            break;
        case Action::Shop:
            StartSequence(ShopSequence());
            break;
        case Action::Setting:
            Show(settingPanel, true);
            break;
        case Action::SettingClose:
            Show(settingPanel, false);
            break;
        case Action::Rate:
            OpenLink(links.rate);
            break;
        case Action::More:
            OpenLink(links.moreGames);
            break;
        case Action::Privacy:
            OpenLink(links.privacyPolicy);
            break;
        case Action::Exit:
            Show(ExitPanel, true);
            break;
    }
}

// The loading panel covers a one-second wait and the ad call, then gives way to the store. This
// menu's own object is switched off last, once the store is already visible.
engine::Sequence MainMenu_Script::StoreSequence() {
    Show(levelloading, true);
    co_await engine::Wait(1.0);
    CorvaneGames::AdManager::ShowInterstitial();
    Show(levelloading, false);
    Show(WeaponStore, true);
    gameObject().SetActive(false);
}

engine::Sequence MainMenu_Script::ShopSequence() {
    Show(levelloading, true);
    co_await engine::Wait(0.5);
    co_await engine::Wait(0.5);
    Show(levelloading, false);
    Show(shopPanel, true);
}

void MainMenu_Script::OpenLink(const std::string& link) {
    ButtonClick();
    if (auto* device = engine::FindDevice()) device->OpenURL(link);
}

void MainMenu_Script::ExitOK() {
    ButtonClick();
    // Raises a flag on the engine instead of ending the process here, so this call still returns
    // normally.
    engine::Engine::Current().quitRequested = true;
}

void MainMenu_Script::ExitBack() {
    ButtonClick();
    Show(ExitPanel, false);
}

void MainMenu_Script::ButtonClick() {
    sound::PlayClick(btnSound);
}

void MainMenu_Script::WatchVideo(std::string_view) {
    ButtonClick();
}

void MainMenu_Script::CoinsAdded() {
    // Adds to the current balance, unlike the first-start grant, which overwrites the stored
    // total.
    coins::Change(500);
}

void MainMenu_Script::VideoNotShow() {
    Show(gos_VideoNotAvaiable, true);
}

void MainMenu_Script::VideoNotShowClose() {
    Show(gos_VideoNotAvaiable, false);
}

void MainMenu_Script::Congratulaion() {
    Show(gos_Cong, true);
}

void MainMenu_Script::CloseDialogue() {
    Show(gos_Cong, false);
}
