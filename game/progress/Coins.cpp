/*
 * Keeps no balance in memory: each call reads the stored number afresh, and both kinds of change
 * write back a result held within the range of int.
 */
#include "game/progress/Coins.h"

#include <cstdint>
#include <limits>

#include "engine/store/SettingsStore.h"
#include "game/progress/Keys.h"

namespace coins {

int Balance() {
    return engine::Prefs().GetInt(keys::TotalCoins);
}

void Change(int delta) {
    auto& prefs = engine::Prefs();
    prefs.SetInt(keys::TotalCoins, engine::SaturatingAdd(prefs.GetInt(keys::TotalCoins), delta));
}

void Deduct(int amount) {
    // Negating the lowest int would overflow, so the difference is taken in 64 bits.
    auto& prefs = engine::Prefs();
    const std::int64_t result = std::int64_t{prefs.GetInt(keys::TotalCoins)} - amount;
    constexpr std::int64_t lo = std::numeric_limits<int>::min();
    constexpr std::int64_t hi = std::numeric_limits<int>::max();
    // Taking -1 from a balance of 2147483647 gives 2147483648, which is stored as 2147483647.
    prefs.SetInt(keys::TotalCoins, static_cast<int>(result < lo ? lo : result > hi ? hi : result));
}

}  // namespace coins
