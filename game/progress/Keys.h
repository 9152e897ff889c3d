#pragma once
#include <string>
#include <string_view>

// Every key of the settings store, built in one place. Composite keys are a prefix, a number in
// plain decimal digits and an optional suffix; per-map keys start with the map's scene name.
namespace keys {

inline constexpr std::string_view TotalCoins = "TotalCoins";
inline constexpr std::string_view FirstTimeCoins = "FirstTimeCoins";
inline constexpr std::string_view Music = "music";
inline constexpr std::string_view Sound = "sound";
inline constexpr std::string_view MusicFirst = "music_first";
inline constexpr std::string_view SoundFirst = "sound_first";
inline constexpr std::string_view WeaponEquipped = "isWeapon_Equiped";
inline constexpr std::string_view Gun = "Gun";
inline constexpr std::string_view GrenadeEquip = "GrenadeEquip";
inline constexpr std::string_view HealthEquip = "HealthEquip";
inline constexpr std::string_view Health = "Health";
inline constexpr std::string_view ButtonSelected = "isButton_Selected";
inline constexpr std::string_view SceneSelected = "isScene_Selected";
inline constexpr std::string_view SelectLevel = "SelectLevel";
inline constexpr std::string_view FromLevel = "FromLevel";
inline constexpr std::string_view AutoFire = "autoFire";
inline constexpr std::string_view Instr = "Instr";
inline constexpr std::string_view RemoveAds = "RemoveAds";
inline constexpr std::string_view Gdpr = "GDPR";
inline constexpr std::string_view GameType = "Game Type";

// Index 8 is the grenade flag, not a ninth weapon.
inline constexpr int kGrenadeFlagIndex = 8;
inline constexpr int kWeaponCount = 8;

std::string WeaponPurchased(int index);                    // "isWeapon" + i + "Purchased"
std::string HealthPurchased(int index);                    // "isHealth" + i + "Purchased"
std::string SceneUnlock(int mapCode);                      // "scene_unlock_" + n
std::string LevelUnlocked(std::string_view scene, int n);  // scene + "_level_" + n: level n + 1 is open
std::string LevelPage(std::string_view scene);             // scene + "_levelno"
std::string LastLevel(std::string_view scene);             // scene + "_level"
std::string BikePurchased(int entry);                      // "isBIKE" + i + "Purchased"

}  // namespace keys
