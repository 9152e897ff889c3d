/*
 * Checks the points where the game's mission code meets the shooter kit: the loadout taken from
 * the store, automatic fire, and the health and ammo displays. Each case builds its own
 * MissionWorld, writes the store, and then calls Start, because the mission reads its loadout and
 * settings from there. The displays pass values back the other way: health goes to the static
 * MyGame_Script::healthValue, which the mission bar draws, and the grenade count goes to the
 * store.
 */
#include <gtest/gtest.h>

#include "game/mission/KitSeams.h"
#include "game/progress/Keys.h"
#include "kits/shooter/KitAmmoDisplay.h"
#include "kits/shooter/KitHealthDisplay.h"
#include "kits/shooter/KitWeapon.h"
#include "tests/mission/MissionTestScene.h"

using testing_mission::MissionWorld;

// Shop numbers and kit slots differ: weapon n is carried in slot n + 2, so weapon 3 is in slot 5
// and the grenades, number 8, are in slot 10. Slot 0 is carried in all rows, and slot 1 in those
// where gun is 0. An equipped weapon that was not bought leaves slot 0 in hand.
TEST(KitLoadout, WeaponsAndGrenadesFollowTheStore) {
    struct Case {
        const char* what;
        int gun, equipped;
        std::vector<int> bought;  // shop weapon numbers, 8 = grenades
        int grenades;
        std::vector<int> carried;  // kit slots
        int inHand;
    };
    const Case cases[] = {
        {"new player", 0, 0, {}, 0, {0, 1}, 1},
        {"weapon 3 bought and equipped", 3, 3, {0, 3}, 0, {0, 2, 5}, 5},
        {"equipped weapon not bought", 3, 4, {0, 3}, 0, {0, 2, 5}, 0},
        {"weapon 0 equipped, nothing else bought", 0, 0, {0}, 0, {0, 1, 2}, 2},
        {"grenades bought with none left", 2, 2, {2, 8}, 0, {0, 4, 10}, 4},
        {"grenades stocked", 0, 1, {1, 8}, 15, {0, 1, 3, 10}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MissionWorld w;
        w.prefs.SetInt(keys::Gun, c.gun);
        w.prefs.SetInt(keys::WeaponEquipped, c.equipped);
        for (int i : c.bought) w.prefs.SetInt(keys::WeaponPurchased(i), 1);
        w.prefs.SetInt(keys::GrenadeEquip, c.grenades);
        w.prefs.SetInt(keys::HealthPurchased(0), 1);
        w.Start();
        std::vector<int> carried;
        // Collects the slots in rising order, which is the order the table lists them in.
        for (int slot = 0; slot <= kit::KitWeaponInventory::kGrenadeSlot; ++slot)
            if (w.inventory->Carried(slot)) carried.push_back(slot);
        EXPECT_EQ(carried, c.carried);
        EXPECT_EQ(w.inventory->currentWeapon, c.inHand);
        const bool grenades = std::find(c.bought.begin(), c.bought.end(), 8) != c.bought.end();
        // The reserve is compared for rows that bought grenades, including a bought but empty
        // stock, where the slot is carried with 0 left.
        if (grenades) {
            EXPECT_EQ(w.inventory->slots[10].weapon->reserve, c.grenades);
        }
        // The mission start clears the mark too, so it reads 0 either way.
        EXPECT_EQ(w.prefs.GetInt(keys::HealthPurchased(0)), 0);
    }
}

TEST(KitAutoFire, FiresOnlyAtFleshWhileAutoFireIsOn) {
    struct Case {
        int autoFire;
        const char* tag;  // nullptr: the ray hit nothing
        bool shooting;
        int roundsLeft;
    };
    // A Flesh hit fires one round, 30 to 29. A hit on something else stops the shooting, while a
    // ray that hits nothing, or automatic fire being off, leaves the flag as it was.
    for (auto [autoFire, tag, shooting, roundsLeft] : {Case{1, "Flesh", true, 29},
                                                       {1, "Untagged", false, 30},
                                                       {1, nullptr, true, 30},
                                                       {0, "Flesh", true, 30}}) {
        SCOPED_TRACE(testing::Message() << autoFire << " " << (tag ? tag : "nothing"));
        MissionWorld w;
        w.prefs.SetInt(keys::AutoFire, autoFire);
        w.Start();
        auto* weapon = w.inventory->current();
        weapon->shooting = true;  // left over from the last frame
        auto& target = w.engine.activeScene().CreateObject("Target");
        if (tag) target.SetTag(tag);
        std::optional<kit::AimHit> hit;
        if (tag) hit = kit::AimHit{&target, {}, 12.0f};
        // Calls the aim rule directly with a made-up hit, so no ray has to be cast in the scene.
        w.kit.rules.aim(*w.player, hit);
        EXPECT_EQ(weapon->shooting, shooting);
        EXPECT_EQ(weapon->rounds, roundsLeft);
    }
}

TEST(KitHealthDisplay, DrivesTheHealthBar) {
    struct Case {
        float number;
        bool showNegative;
        const char* text;
        float barFill;
    };
    // The bar gets number / 100. A negative number that may not be shown reads as 0 in the text
    // and leaves the bar alone, so that row keeps the 0.5 set below.
    for (auto [number, showNegative, text, barFill] : {Case{97, false, "Health : 97", 0.97f},
                                                       {0, false, "Health : 0", 0.0f},
                                                       {-3, false, "Health : 0", 0.5f},
                                                       {-3, true, "Health : -3", -0.03f},
                                                       {99.5f, false, "Health : 99.5", 0.995f}}) {
        SCOPED_TRACE(number);
        MissionWorld w;
        w.Start();
        auto& o = w.engine.activeScene().CreateObject("HealthDisplay");
        auto& display = o.AddComponent<kit::KitHealthDisplay>();
        display.text = &o.AddComponent<engine::Text>();
        display.showNegative = showNegative;
        MyGame_Script::healthValue = 0.5f;
        display.Show(number);
        EXPECT_EQ(display.text->text(), text);
        EXPECT_FLOAT_EQ(MyGame_Script::healthValue, barFill);
        // The number is remembered as given, -3 included, even where the text shows 0.
        EXPECT_EQ(display.lastShown, number);
        display.text->SetText("unchanged");
        display.Show(number);  // the same number again changes nothing
        EXPECT_EQ(display.text->text(), "unchanged");
    }
}

TEST(KitHealthDisplay, PlayerDamageReachesTheMissionBar) {
    MissionWorld w;
    w.Start();
    auto& o = w.engine.activeScene().CreateObject("HealthDisplay");
    auto& display = o.AddComponent<kit::KitHealthDisplay>();
    display.text = &o.AddComponent<engine::Text>();
    w.player->healthDisplay = &display;
    // 12.6 off a full 100 leaves 87.4, but the display gets the whole number, so the bar is at
    // 0.87 and not 0.874.
    w.player->ApplyDamage(12.6f);
    EXPECT_EQ(display.text->text(), "Health : 87");
    EXPECT_FLOAT_EQ(MyGame_Script::healthValue, 0.87f);
    // The mission copies healthValue to its image on its next frame, not at the moment of the
    // damage.
    w.Frames(1);
    EXPECT_FLOAT_EQ(w.mission->healthImage->fillAmount(), 0.87f);
}

// In magazine mode the colour follows the rounds: 3 is red, 4 and 5 are yellow, 30 is normal.
// Outside it the text is not written, and the reserve goes to the store if the grenades are in
// hand.
TEST(KitAmmoDisplay, TextColoursAndTheGrenadeStock) {
    struct Case {
        bool magazine;
        int slotInHand;
        int rounds, reserve;
        const char* text;
        glm::vec4 colour;
        int grenadesStored;
    };
    const glm::vec4 red{1, 0, 0, 1}, yellow{1, 1, 0, 1}, normal{0.8f, 0.9f, 1, 1};
    const Case cases[] = {
        {true, 1, 30, 90, "Ammo : 30 / 90", normal, 4},
        {true, 1, 5, 90, "Ammo : 5 / 90", yellow, 4},
        {true, 1, 4, 0, "Ammo : 4 / 0", yellow, 4},
        {true, 1, 3, 0, "Ammo : 3 / 0", red, 4},
        {false, 10, 0, 3, "", red, 3},
        // A knife left in the grenades' mode must not overwrite the grenade stock.
        {false, 0, 0, 0, "", red, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        MissionWorld w;
        // Grenades must be bought before Start for slot 10 to be carried and selectable. The
        // stored 4 differs from the reserve of 3, so a write shows.
        w.prefs.SetInt(keys::WeaponPurchased(8), 1);
        w.prefs.SetInt(keys::GrenadeEquip, 4);
        w.Start();
        w.inventory->Select(c.slotInHand);
        auto& o = w.engine.activeScene().CreateObject("AmmoDisplay");
        auto& display = o.AddComponent<kit::KitAmmoDisplay>();
        display.text = &o.AddComponent<engine::Text>();
        display.normalColor = normal;
        display.magazineMode = c.magazine;
        display.Show(c.rounds, c.reserve);
        EXPECT_EQ(display.text->text(), c.text);
        EXPECT_EQ(display.text->color, c.colour);
        EXPECT_EQ(w.prefs.GetInt(keys::GrenadeEquip), c.grenadesStored);
        EXPECT_EQ(display.lastRounds, c.rounds);
        EXPECT_EQ(display.lastReserve, c.reserve);
    }
}
