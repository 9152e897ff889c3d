/*
 * Tests the store panel as BuildWeaponStorePanel makes it, placed in a canvas beside plain objects
 * for the menu and the map screen. The fixture keeps the panel's WeaponManager, sets the balance
 * and opens the panel with the menu hidden. Many checks find objects by name or path, press their
 * buttons and read their text, so the panel's names and hierarchy matter as much as its behaviour.
 * The layout tests work with world rectangles instead, to check where a tap lands and how the
 * reward rows scroll.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEventSystem.h"
#include "game/progress/Keys.h"
#include "game/shop/WeaponManager.h"
#include "scenes/WeaponStorePanel.h"

using namespace engine;

namespace {

// The real store panel between a stand-in main menu and map screen.
struct StorePanelFixture : ::testing::Test {
    Engine engine;
    SettingsStore& prefs = engine.Add(SettingsStore::InMemory());
    AudioSystem& audio = engine.Add(std::make_unique<AudioSystem>());
    WeaponManager* shop = nullptr;
    GameObject* menu = nullptr;
    GameObject* maps = nullptr;

    void SetUp() override {
        engine.RegisterScene("Menu", [this](Scene& s) {
            auto& canvas = s.CreateObject("Canvas");
            canvas.AddComponent<Canvas>();
            canvas.AddComponent<RectTransform>(Rect{0, 0, 1280, 720});
            menu = &s.CreateObject("MainMenu", &canvas);
            maps = &s.CreateObject("levelSelection", &canvas);
            maps->SetActive(false);
            auto& click = canvas.AddComponent<AudioSource>(AudioClip::Tone("click", 1200, 0.04));
            auto& coins = s.CreateObject("TotalCoins", &canvas).AddComponent<Text>();
            // The coin label and the click sound live on the canvas, outside the panel, and are
            // passed in by pointer with the two neighbouring screens.
            shop = scenes::BuildWeaponStorePanel(
                       canvas,
                       {.mainMenu = menu, .levelSelection = maps, .btnSound = &click, .coinLabel = &coins})
                       .GetComponent<WeaponManager>();
        });
        engine.LoadSceneNow("Menu");
    }
    void Open(int coins) {
        prefs.SetInt(keys::TotalCoins, coins);
        menu->SetActive(false);
        shop->gameObject().SetActive(true);
        engine.RunFixedFrames(1);
    }
    // Presses the button as the console does: it must be active and interactable.
    void Press(std::string_view name) {
        auto* object = engine.Find(name);
        // A failed ASSERT leaves only this helper; the calling test carries on with its next line.
        ASSERT_TRUE(object) << name;
        auto* button = object->GetComponent<Button>();
        // Click reports whether the press was accepted, so a button that cannot be pressed fails
        // the test here.
        ASSERT_TRUE(button && button->Click()) << name;
        engine.RunFixedFrames(1);
    }
    std::string TextOf(std::string_view path) const {
        auto* object = engine.Find(path);
        auto* text = object ? object->GetComponentInChildren<Text>() : nullptr;
        return text ? text->text() : "<none>";
    }
};

}  // namespace

TEST_F(StorePanelFixture, PricesAndTabsAreTheScenesData) {
    EXPECT_EQ(shop->gameObject().name(), "WeaponStore");
    // The prices are spelled out here, so a change to the panel's own data fails this test.
    EXPECT_EQ(shop->WeaponPrice, (std::vector<int>{0, 1000, 2000, 3500, 5000, 7500, 10000, 15000}));
    EXPECT_EQ(shop->HealthPrice, (std::vector<int>{500, 300, 800}));
    for (int w = 0; w < 8; ++w) {
        // Weapons 0 to 3 have their cards on the first tab and 4 to 7 on the second; card 5, for
        // example, is looked up under selectedMenu[1].
        auto* tab = shop->selectedMenu[w < 4 ? 0 : 1];
        EXPECT_EQ(tab->FindChild("Weapon" + std::to_string(w) + "/PurchaseWeapons" + std::to_string(w)),
                  &shop->weapons[w]->gameObject())
            << w;
    }
}

TEST_F(StorePanelFixture, EveryCardShowsTheFiguresOfTheGunItPutsInHand) {
    // The kit's weapon of the slot the card buys: a semi-automatic pistol for the free weapon, eight
    // pellets for the shotgun, a hundred rounds for the machine gun.
    struct Case {
        int weapon;
        const char *name, *damage, *fireRate, *magazine;
    };
    Open(0);
    for (auto [weapon, name, damage, fireRate, magazine] :
         {Case{0, "Recruit Pistol", "Damage 26", "Fire rate 4/s", "Magazine 12"},
          {2, "Breacher Shotgun", "Damage 8 x 12", "Fire rate 1.1/s", "Magazine 8"},
          {4, "Hawkeye Sniper", "Damage 95", "Fire rate 0.7/s", "Magazine 5"},
          {5, "Titan Machine Gun", "Damage 24", "Fire rate 11.1/s auto", "Magazine 100"}}) {
        // The card's tab has to be opened first, because Find does not return objects in a closed
        // panel.
        Press(weapon < 4 ? "assaults" : "snipers");
        const std::string card = "Weapon" + std::to_string(weapon);
        EXPECT_EQ(TextOf(card + "/Name"), name);
        EXPECT_EQ(TextOf(card + "/Damage"), damage) << card;
        EXPECT_EQ(TextOf(card + "/FireRate"), fireRate) << card;
        EXPECT_EQ(TextOf(card + "/Magazine"), magazine) << card;
    }
}

TEST_F(StorePanelFixture, ANewPlayerBuysEquipsAndMovesOn) {
    prefs.SetInt(keys::Sound, 1);
    // 4000 pays for weapon 3 at 3500 and leaves 500, exactly the price of the first item; after
    // that even the item at 300 is refused.
    Open(4000);
    EXPECT_EQ(TextOf("PurchaseWeapons0"), "Equiped");
    EXPECT_EQ(TextOf("PurchaseWeapons3"), "Buy");
    Press("PurchaseWeapons3");
    EXPECT_EQ(TextOf("TotalCoins"), "500");
    EXPECT_EQ(TextOf("buyAlert"), "Buy Successfully!");
    EXPECT_EQ(TextOf("PurchaseWeapons3"), "Equip");
    // The same button now equips the weapon, since the first press only bought it.
    Press("PurchaseWeapons3");
    EXPECT_EQ(TextOf("PurchaseWeapons3"), "Equiped");
    EXPECT_EQ(prefs.GetInt(keys::WeaponEquipped), 3);

    Press("health");
    // A null result from Find means that the object is not on show; the checks below use it in the
    // same way for panels.
    EXPECT_EQ(engine.Find("PurchaseWeapons3"), nullptr);
    Press("PurchaseHealths0");
    EXPECT_EQ(prefs.GetInt(keys::GrenadeEquip), 5);
    EXPECT_EQ(TextOf("TotalCoins"), "0");
    Press("PurchaseHealths1");
    EXPECT_EQ(TextOf("buyAlert"), "Not Enough Cash!");
    // Sixty frames are one second, enough for the refusal to clear its message and change the tab.
    engine.RunFixedFrames(60);
    EXPECT_EQ(TextOf("buyAlert"), "");
    EXPECT_NE(engine.Find("shopPanel"), nullptr);  // the refusal opened the coins tab

    Press("MoreCoins");
    Press("BacktoWeapon");
    EXPECT_EQ(engine.Find("coins_Shop"), nullptr);
    Press("BtnNext");
    EXPECT_NE(engine.Find("Loading"), nullptr);
    // Half a second covers the wait behind the loading panel before the map screen appears.
    engine.RunFixedFrames(30);
    EXPECT_TRUE(maps->activeSelf());
    EXPECT_FALSE(shop->gameObject().activeSelf());
    EXPECT_EQ(prefs.GetInt(keys::WeaponEquipped), 3);
    EXPECT_GT(audio.PlayCount("click"), 0);
}

TEST_F(StorePanelFixture, EveryControlCanBeTappedWhereItIsDrawn) {
    Open(0);
    for (int tab = 0; tab < 4; ++tab) {
        shop->Btn_Controller(std::string_view(std::array{"assaults", "snipers", "health", "shop"}[tab]));
        std::vector<Selectable*> controls;
        // The controls are collected again for each tab, as those on show change with it.
        shop->gameObject().GetComponentsInChildren(controls);
        for (auto* control : controls) {
            const auto centre = control->gameObject().GetComponent<Image>()->WorldRect().center();
            // Asking what lies at a control's centre must give that same control; another one
            // drawn over it would be returned instead.
            EXPECT_EQ(UiEventSystem::ControlAt(centre), control) << control->gameObject().name();
        }
    }
    shop->BtnNext();  // while the next screen loads, nothing else takes a tap
    EXPECT_EQ(
        UiEventSystem::ControlAt(shop->weapons[0]->gameObject().GetComponent<Image>()->WorldRect().center()),
        nullptr);
}

TEST_F(StorePanelFixture, TheRewardListScrollsSixRowsAtATimeWithArrowsThatShowWhatIsLeft) {
    Open(0);
    Press("shop");
    auto shown = [this](int level) {
        return engine.Find("Rewards/Reward" + std::to_string(level)) != nullptr;
    };
    auto* track = engine.Find("Rewards/Scrollbar");
    ASSERT_TRUE(track);
    // The touches are given in world coordinates, so the track's rectangle is read once and the
    // fractions are scaled to its height.
    const Rect r = track->GetComponent<RectTransform>()->WorldRect();
    auto* bar = track->GetComponent<Scrollbar>();
    struct Case {
        float y;  // where the bar is touched, from its top (0) to its bottom (1)
        int first, last;
        bool up, down;
    };
    // Fifteen rows with six in view leave nine steps of scrolling. The middle of the bar is 4.5
    // steps, which lands on 5, so rows 6 to 11 show.
    for (auto [y, first, last, up, down] :
         {Case{0.0f, 1, 6, false, true}, Case{1.0f, 10, 15, true, false}, Case{0.5f, 6, 11, true, true}}) {
        bar->PointerDown({r.x + r.width / 2, r.y + r.height * y});
        // Ends the touch so that the next case starts with a new one.
        bar->PointerUp({}, false);
        engine.RunFixedFrames(1);
        // All fifteen rows are checked, so a row left visible outside the window fails as surely
        // as one missing inside it.
        for (int level = 1; level <= 15; ++level)
            EXPECT_EQ(shown(level), level >= first && level <= last)
                << "touched at " << y << ", level " << level;
        // An arrow shows only while rows remain on its side: up when the first row is past 1, down
        // when the last is before 15.
        EXPECT_EQ(engine.Find("Rewards/upArrow") != nullptr, up) << y;
        EXPECT_EQ(engine.Find("Rewards/downArrow") != nullptr, down) << y;
        // The rows in view stack from the list's top.
        EXPECT_LT(engine.Find("Rewards/Reward" + std::to_string(first))
                      ->GetComponent<RectTransform>()
                      ->WorldRect()
                      .y,
                  engine.Find("Rewards/Reward" + std::to_string(last))
                      ->GetComponent<RectTransform>()
                      ->WorldRect()
                      .y);
    }
    // The last case left rows 6 to 11 in view, which is why row 7 can be found here.
    EXPECT_EQ(TextOf("Rewards/Reward7/Coins"), "240 coins");
}
