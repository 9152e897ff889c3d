/*
 * Shows the stored balance on a label and passes changes on to the coins functions. Every change
 * made through this class refreshes the label from the store. The field totalCoins is only a copy,
 * so a change made elsewhere stays invisible until UpdateCoins runs again.
 */
#include "game/progress/TotalCoins.h"

#include <string>

#include "engine/input/Input.h"
#include "engine/store/SettingsStore.h"
#include "game/progress/Coins.h"

engine::Handle<TotalCoins> TotalCoins::staticInstance;

void TotalCoins::UpdateCoins() {
    totalCoins = coins::Balance();
    if (coinsTxt) coinsTxt->SetText(std::to_string(totalCoins));
}

void TotalCoins::AddCoins(int coins) {
    coins::Change(coins);
    UpdateCoins();
}

void TotalCoins::deductCoins(int coins) {
    coins::Deduct(coins);
    UpdateCoins();
}

// Reads the store instead of totalCoins, which may lag behind it.
int TotalCoins::getCoinCount() const {
    return coins::Balance();
}

void TotalCoins::ClearCoins() {
    engine::Prefs().DeleteAll();
    UpdateCoins();
}

void TotalCoins::OnStart() {
    staticInstance = HandleAs<TotalCoins>();
    UpdateCoins();
}

void TotalCoins::OnUpdate() {
    // Developer key: a quick thousand coins for trying the shop.
    if (engine::GetInput().GetKeyDown(engine::Key::G)) AddCoins(1000);
}
