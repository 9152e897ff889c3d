/*
 * Builds composite store keys by joining text and decimal numbers. The spelling is the storage
 * format, so changing a piece of it leaves values saved under the old key unread.
 */
#include "game/progress/Keys.h"

namespace keys {

namespace {
std::string Compose(std::string_view prefix, int n, std::string_view suffix = {}) {
    std::string key(prefix);
    key += std::to_string(n);
    key += suffix;
    return key;
}
}  // namespace

std::string WeaponPurchased(int index) {
    return Compose("isWeapon", index, "Purchased");
}
std::string HealthPurchased(int index) {
    return Compose("isHealth", index, "Purchased");
}
std::string SceneUnlock(int mapCode) {
    return Compose("scene_unlock_", mapCode);
}
// A scene "Desert" with n 3 gives "Desert_level_3". The joined temporary lives until Compose
// returns, so the view of it stays valid.
std::string LevelUnlocked(std::string_view scene, int n) {
    return Compose(std::string(scene) + "_level_", n);
}
std::string LevelPage(std::string_view scene) {
    return std::string(scene) + "_levelno";
}
std::string LastLevel(std::string_view scene) {
    return std::string(scene) + "_level";
}
std::string BikePurchased(int entry) {
    return Compose("isBIKE", entry, "Purchased");
}

}  // namespace keys
