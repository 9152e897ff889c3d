#include "game/progress/Coins.h"

#include "engine/store/SettingsStore.h"
#include "game/progress/Keys.h"

namespace coins {

int Balance() { return engine::Prefs().GetInt(keys::TotalCoins); }

void Change(int delta) {
    auto& prefs = engine::Prefs();
    prefs.SetInt(keys::TotalCoins, engine::SaturatingAdd(prefs.GetInt(keys::TotalCoins), delta));
}

}  // namespace coins
