/*
 * Tests the weapon shop on a small hand-built menu: buying and equipping weapons, buying items,
 * refusals, video rewards, tabs and dialogues. ShopFixture wires a WeaponManager to bare widgets
 * and keeps an in-memory settings store, where coins, ownership, the equipped weapon and the open
 * tab are recorded. A test sets the balance and shows the panel with Open, calls the shop's
 * handlers as its buttons would, then reads labels, panels and store keys. Delayed changes, such
 * as a message that vanishes or a move to another panel, appear only after Seconds has run enough
 * frames.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/progress/Keys.h"
#include "game/shop/WeaponManager.h"

using namespace engine;

namespace {

// The scene hands these same tables to the shop and the tests compute expected balances from them,
// so a price changed here changes on both sides.
constexpr int kWeaponPrice[] = {0, 1000, 2000, 3500, 5000, 7500, 10000, 15000};
constexpr int kHealthPrice[] = {500, 300, 800};

// A menu with the shop panel closed, built from the widgets the shop needs and nothing else.
struct ShopFixture : ::testing::Test {
    // The engine is declared first because members are initialised in order and the two references
    // below come from its Add calls.
    Engine engine;
    SettingsStore& prefs = engine.Add(SettingsStore::InMemory());
    AudioSystem& audio = engine.Add(std::make_unique<AudioSystem>());
    WeaponManager* shop = nullptr;
    GameObject* store = nullptr;
    TextureRef plain = Texture::Solid("tab", 1, 1, 0x808080ff);
    TextureRef lit = Texture::Solid("tab-selected", 1, 1, 0xffc000ff);

    void SetUp() override {
        // This builder runs at each load of the scene, so store and shop point to the new objects
        // after Fresh as well.
        engine.RegisterScene("Shop", [this](Scene& s) {
            auto& menu = s.CreateObject("MainMenu");
            store = &s.CreateObject("WeaponStore");
            // The panel is switched off before the manager is added, so the fields can be wired
            // before Open activates it.
            store->SetActive(false);
            auto& m = store->AddComponent<WeaponManager>();
            m.mainMenu = &menu;
            m.weaponSelection = store;
            m.levelSelection = Hidden(s, "levelSelection");
            m.coins_Shop = Hidden(s, "coins_Shop");
            m.Loading = Hidden(s, "Loading");
            m.gos_Cong = Hidden(s, "gos_Cong");
            m.gos_VideoNotAvaiable = Hidden(s, "gos_VideoNotAvaiable");
            m.buyAlert = &s.CreateObject("buyAlert", store).AddComponent<Text>();
            m.TotalCoins = &s.CreateObject("TotalCoins", store).AddComponent<Text>();
            m.buttonSelectionSprite = {plain, lit};
            // The order sets the tab numbers used throughout: assaults 0, snipers 1, health 2,
            // shop 3.
            for (const char* tab : {"assaults", "snipers", "health", "shop"}) {
                auto& button = s.CreateObject(tab, store);
                button.AddComponent<Image>();
                m.buttonSelection.push_back(&button.AddComponent<Button>());
                m.selectedMenu.push_back(&s.CreateObject(std::string(tab) + "Panel", store));
            }
            for (int i = 0; i < 8; ++i) {
                auto& button = s.CreateObject("PurchaseWeapons" + std::to_string(i), store);
                m.weapons.push_back(&button.AddComponent<Button>());
                m.ButtonText.push_back(&s.CreateObject("Label", &button).AddComponent<Text>());
                m.WeaponText.push_back(&s.CreateObject("Price", &button).AddComponent<Text>());
                m.WeaponPrice.push_back(kWeaponPrice[i]);
            }
            for (int i = 0; i < 3; ++i) {
                auto& button = s.CreateObject("PurchaseHealths" + std::to_string(i), store);
                button.AddComponent<Button>();
                m.healthButtonText.push_back(&s.CreateObject("Label", &button).AddComponent<Text>("Buy"));
                m.HealthText.push_back(&s.CreateObject("Price", &button).AddComponent<Text>());
                m.HealthPrice.push_back(kHealthPrice[i]);
            }
            m.btnSound = &store->AddComponent<AudioSource>(AudioClip::Tone("click", 880, 0.05));
            shop = &m;
        });
        engine.LoadSceneNow("Shop");
    }
    static GameObject* Hidden(Scene& s, const char* name) {
        auto& o = s.CreateObject(name);
        o.SetActive(false);
        return &o;
    }

    // A new player's store and a newly built menu.
    void Fresh() {
        // The store belongs to the engine and outlives a scene load, so it has to be emptied
        // separately, before the menu is rebuilt.
        prefs.DeleteAll();
        engine.LoadSceneNow("Shop");
    }
    // The coins are written before the panel is activated, so the opening already sees them; one
    // frame lets it take effect.
    void Open(int coins) {
        prefs.SetInt(keys::TotalCoins, coins);
        store->SetActive(true);
        engine.RunFixedFrames(1);
    }
    // Starts a new visit with the same objects and store, unlike Fresh, which throws both away.
    void Reopen() {
        store->SetActive(false);
        store->SetActive(true);
        engine.RunFixedFrames(1);
    }
    // Converts to frames at 60 a second; the added 0.5 makes the cast round to the nearest frame,
    // so 1.1 s gives 66.
    void Seconds(float s) { engine.RunFixedFrames(static_cast<int>(s * 60.0f + 0.5f)); }

    const std::string& Label(int w) const { return shop->ButtonText[w]->text(); }
    bool PriceShown(int w) const { return shop->WeaponText[w]->gameObject().activeSelf(); }
    bool Interactable(int w) const { return shop->weapons[w]->interactable(); }
    const std::string& Alert() const { return shop->buyAlert->text(); }
    // Returns the number of the open tab, -1 when none is open and -2 when several are. Expecting
    // a tab number therefore also proves that the other panels are closed.
    int OpenTab() const {
        int open = -1;
        for (int i = 0; i < 4; ++i)
            if (shop->selectedMenu[i]->activeSelf()) open = open == -1 ? i : -2;
        return open;
    }
    int Get(std::string_view key) const { return prefs.GetInt(key); }
};

}  // namespace

TEST_F(ShopFixture, NewPlayerSeesWeaponZeroEquippedAndPricesOnTheFirstTab) {
    // Left-over values are planted on purpose: opening must go back to tab 0 and clear the item's
    // purchased mark.
    prefs.SetInt(keys::ButtonSelected, 3);
    prefs.SetInt(keys::HealthPurchased(1), 1);
    Open(500);
    EXPECT_EQ(Get(keys::WeaponPurchased(0)), 1);
    EXPECT_EQ(Get(keys::WeaponEquipped), 0);
    EXPECT_EQ(Label(0), "Equiped");
    EXPECT_FALSE(Interactable(0));
    EXPECT_FALSE(PriceShown(0));
    for (int w = 1; w < 8; ++w) {
        EXPECT_EQ(Label(w), "Buy") << w;
        EXPECT_EQ(shop->WeaponText[w]->text(), std::to_string(kWeaponPrice[w])) << w;
        EXPECT_TRUE(PriceShown(w)) << w;
        EXPECT_TRUE(Interactable(w)) << w;
    }
    EXPECT_EQ(Get(keys::ButtonSelected), 0);
    EXPECT_EQ(OpenTab(), 0);
    EXPECT_EQ(shop->buttonSelection[0]->gameObject().GetComponent<Image>()->sprite, lit);
    EXPECT_EQ(shop->buttonSelection[3]->gameObject().GetComponent<Image>()->sprite, plain);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Get(keys::HealthPurchased(i)), 0) << i;
        EXPECT_EQ(shop->HealthText[i]->text(), std::to_string(kHealthPrice[i])) << i;
    }
    EXPECT_EQ(shop->TotalCoins->text(), "500");
}

TEST_F(ShopFixture, BuyingAWeaponChargesRecordsItAndLeavesItUnequipped) {
    struct Case {
        int weapon;
        int balance;
        bool bought;
    };
    // The balances probe the limits: exactly the price is enough, one coin less is not, and a
    // negative balance is refused. Only the first entry names Case; the list takes its element
    // type from it.
    for (auto [weapon, balance, bought] :
         {Case{3, 3500, true}, {3, 3499, false}, {7, 20000, true}, {1, 999, false}, {1, -50, false}}) {
        SCOPED_TRACE(testing::Message() << "weapon " << weapon << " balance " << balance);
        // Each case needs a new store, or the weapon bought in the one before would still be
        // owned.
        Fresh();
        Open(balance);
        shop->PurchaseWeapons(std::to_string(weapon));
        engine.RunFixedFrames(1);
        if (bought) {
            EXPECT_EQ(Get(keys::TotalCoins), balance - kWeaponPrice[weapon]);
            EXPECT_EQ(shop->TotalCoins->text(), std::to_string(balance - kWeaponPrice[weapon]));
            EXPECT_EQ(Alert(), "Buy Successfully!");
            EXPECT_EQ(Get(keys::WeaponPurchased(weapon)), 1);
            // Gun records the weapon bought last, while WeaponEquipped stays at 0 until the weapon
            // is equipped by another press.
            EXPECT_EQ(Get(keys::Gun), weapon);
            EXPECT_EQ(Get(keys::WeaponEquipped), 0);
            EXPECT_EQ(Label(weapon), "Equip");
            EXPECT_FALSE(PriceShown(weapon));
            Seconds(2);
            EXPECT_EQ(Alert(), "Buy Successfully!");  // a purchase's message stays
        } else {
            EXPECT_EQ(Alert(), "Not Enough Cash!");
            // A refusal acts in two stages: after half a second the message and tab are unchanged,
            // and by 1.1 s the message is gone and the coins tab is open.
            Seconds(0.5f);
            EXPECT_EQ(Alert(), "Not Enough Cash!");
            EXPECT_EQ(OpenTab(), 0);
            Seconds(0.6f);
            EXPECT_EQ(Alert(), "");
            EXPECT_EQ(OpenTab(), 3);
            EXPECT_EQ(Get(keys::ButtonSelected), 3);
            EXPECT_EQ(Get(keys::TotalCoins), balance);
            EXPECT_EQ(Get(keys::WeaponPurchased(weapon)), 0);
            EXPECT_EQ(Get(keys::Gun), 0);
            EXPECT_EQ(Label(weapon), "Buy");
            EXPECT_TRUE(PriceShown(weapon));
        }
    }
}

TEST_F(ShopFixture, EquippingRelabelsOwnedWeaponsAndReopeningReequipsWeaponZero) {
    Open(20000);
    shop->PurchaseWeapons("3");
    shop->PurchaseWeapons("5");
    shop->PurchaseWeapons("5");  // a second press of an owned "Equip" button equips it
    EXPECT_EQ(Get(keys::WeaponEquipped), 5);
    // Only the two purchases are charged, which leaves 9000; the press that equipped weapon 5 cost
    // nothing.
    EXPECT_EQ(Get(keys::TotalCoins), 20000 - 3500 - 7500);
    // Weapons 0 and 3 are owned but not in use, so their buttons must offer to equip them.
    for (int w : {0, 3}) {
        EXPECT_EQ(Label(w), "Equip") << w;
        EXPECT_TRUE(Interactable(w)) << w;
    }
    EXPECT_EQ(Label(5), "Equiped");
    EXPECT_FALSE(Interactable(5));
    EXPECT_EQ(Label(4), "Buy");

    shop->PurchaseWeapons("5");  // already equipped: nothing
    EXPECT_EQ(Get(keys::WeaponEquipped), 5);
    EXPECT_EQ(Get(keys::TotalCoins), 9000);

    // A new visit puts weapon 0 back in use but keeps ownership, so weapon 5 can be equipped again
    // without paying; Gun still holds 5.
    Reopen();
    EXPECT_EQ(Get(keys::WeaponEquipped), 0);
    EXPECT_EQ(Label(0), "Equiped");
    EXPECT_FALSE(Interactable(0));
    EXPECT_EQ(Label(5), "Equip");
    EXPECT_TRUE(Interactable(5));
    EXPECT_FALSE(PriceShown(5));
    EXPECT_EQ(Get(keys::Gun), 5);
}

TEST_F(ShopFixture, ItemsSomeAgainAndAgainOthersOnceAVisit) {
    struct Case {
        int item;
        const char* key;
        int perPurchase;
        bool repeatable;
    };
    for (auto [item, key, perPurchase, repeatable] :
         {Case{0, "GrenadeEquip", 5, true}, {1, "HealthEquip", 2, false}, {2, "Health", 50, false}}) {
        SCOPED_TRACE(item);
        Fresh();
        const int price = kHealthPrice[item];
        // Ten times the price covers all three purchases below, so a purchase that does not happen
        // cannot be for lack of coins.
        Open(10 * price);
        shop->PurchaseHealths(std::to_string(item));
        shop->PurchaseHealths(std::to_string(item));
        // The second press in a visit counts only for item 0: its 5000 coins drop to 4000, while
        // item 1 goes from 3000 to 2700 and no lower.
        const int times = repeatable ? 2 : 1;
        EXPECT_EQ(Get(keys::TotalCoins), 10 * price - times * price);
        EXPECT_EQ(Get(key), times * perPurchase);
        EXPECT_EQ(Alert(), "Buy Successfully!");
        EXPECT_EQ(shop->healthButtonText[item]->text(), "Purchased");
        EXPECT_EQ(shop->HealthText[item]->gameObject().activeSelf(), repeatable);
        EXPECT_EQ(Get(keys::HealthPurchased(item)), repeatable ? 0 : 1);
        // Buying item 0 also sets the purchased mark of index 8, one past the eight weapons on
        // sale.
        EXPECT_EQ(Get(keys::WeaponPurchased(8)), item == 0 ? 1 : 0);
        // Unlike a weapon's message, the one for an item clears itself.
        Seconds(1.1f);
        EXPECT_EQ(Alert(), "");
        EXPECT_TRUE(engine.log.Contains("Health Index:" + std::to_string(item)));

        Reopen();  // a new visit: buyable again
        shop->PurchaseHealths(std::to_string(item));
        // With the third purchase item 0 reaches 15, item 1 reaches 4 and item 2 reaches 100.
        EXPECT_EQ(Get(key), (times + 1) * perPurchase);
    }
}

TEST_F(ShopFixture, AnItemOnePastTheBalanceIsRefused) {
    for (int item = 0; item < 3; ++item) {
        SCOPED_TRACE(item);
        Fresh();
        Open(kHealthPrice[item] - 1);
        shop->PurchaseHealths(std::to_string(item));
        EXPECT_EQ(Alert(), "Not Enough Cash!");
        EXPECT_EQ(Get(keys::TotalCoins), kHealthPrice[item] - 1);
        // The amounts are summed so that a rise in any of the three shows, whichever item was
        // refused.
        EXPECT_EQ(Get(keys::GrenadeEquip) + Get(keys::HealthEquip) + Get(keys::Health), 0);
        EXPECT_EQ(Get(keys::WeaponPurchased(8)), 0);
        EXPECT_EQ(Get(keys::HealthPurchased(item)), 0);
        Seconds(1.1f);
        EXPECT_EQ(Alert(), "");
        EXPECT_EQ(OpenTab(), 3);
    }
}

TEST_F(ShopFixture, BadIndexTextsChangeNothing) {
    Open(100000);
    // Weapon 2 and tab 1 give a state other than the default, so a text wrongly read as 0 or 3
    // would show up in WeaponIndex.
    shop->PurchaseWeapons("2");
    shop->Btn_Controller("snipers");
    const auto before = prefs.Entries();
    const auto logged = engine.log.Lines().size();
    // The whole text has to be a plain integer: spaces, trailing characters, a plus sign,
    // hexadecimal, decimals and a value too large for an int are all rejected, and the last
    // indices stay as they were.
    for (const char* text : {"", " 3", "3 ", "3a", "x", "+3", "0x3", "3.0", "99999999999"}) {
        SCOPED_TRACE(text);
        shop->PurchaseWeapons(text);
        shop->PurchaseHealths(text);
        EXPECT_EQ(shop->WeaponIndex, 2);
        EXPECT_EQ(shop->HealthIndex, 0);
    }
    // An item index that is accepted gets logged, so an unchanged line count shows that these
    // texts were dropped before that point.
    EXPECT_EQ(engine.log.Lines().size(), logged);
    // Numbers outside the catalogue are taken as indices and do nothing further.
    for (const char* text : {"-1", "8", "9", "100"}) shop->PurchaseWeapons(text);
    for (const char* text : {"-1", "3", "8", "100"}) shop->PurchaseHealths(text);
    EXPECT_TRUE(engine.log.Contains("Health Index:8"));
    EXPECT_TRUE(engine.log.Contains("Health Index:-1"));
    shop->adReward();  // the last attempt was item 100: no such item to reward
    // Waits past the delay of a refusal, so that a pending change of tab would have happened by
    // now.
    Seconds(1.1f);
    EXPECT_EQ(prefs.Entries(), before);
    EXPECT_EQ(OpenTab(), 1);
}

TEST_F(ShopFixture, VideoRewardGivesTheLastAttemptWithoutCharging) {
    Open(100);
    shop->adReward();  // no attempt yet
    EXPECT_EQ(Get(keys::Gun), 0);
    EXPECT_EQ(Alert(), "");

    // 100 coins cannot pay 5000, but the refused attempt is remembered, and that is what the
    // reward hands over.
    shop->PurchaseWeapons("4");
    shop->adReward();
    EXPECT_EQ(Alert(), "Buy Successfully!");
    EXPECT_EQ(Get(keys::WeaponPurchased(4)), 1);
    EXPECT_EQ(Get(keys::Gun), 4);
    EXPECT_EQ(Get(keys::TotalCoins), 100);
    EXPECT_EQ(shop->WeaponText[4]->text(), "Purchased");
    EXPECT_EQ(Label(4), "Buy");  // relabelled at the next opening
    Reopen();
    EXPECT_EQ(Label(4), "Equip");

    shop->PurchaseHealths("2");
    shop->adReward();
    EXPECT_EQ(Get(keys::HealthPurchased(2)), 1);
    // The reward for this item is 10, not the 50 that a purchase gives.
    EXPECT_EQ(Get(keys::Health), 10);
    EXPECT_EQ(shop->HealthText[2]->text(), "Purchased");
    Seconds(1.1f);
    EXPECT_EQ(Alert(), "");
    EXPECT_EQ(Get(keys::TotalCoins), 100);
}

TEST_F(ShopFixture, TabsBackAndNextMoveBetweenPanels) {
    prefs.SetInt(keys::Sound, 1);
    // The main menu is hidden first so that Back can be seen to show it again.
    Open(0);
    shop->gameObject().scene().Find("MainMenu")->SetActive(false);
    struct Case {
        const char* name;
        int tab;
    };
    for (auto [name, tab] : {Case{"snipers", 1}, {"health", 2}, {"shop", 3}, {"assaults", 0}}) {
        shop->Btn_Controller(name);
        EXPECT_EQ(Get(keys::ButtonSelected), tab) << name;
        EXPECT_EQ(OpenTab(), tab) << name;
    }
    // Each of the four matching names plays one click; the two unmatched ones below add none.
    EXPECT_EQ(audio.PlayCount("click"), 4);
    shop->Btn_Controller("Snipers");  // names match exactly
    shop->Btn_Controller("");
    EXPECT_EQ(OpenTab(), 0);
    EXPECT_EQ(audio.PlayCount("click"), 4);

    shop->coins_Shop->SetActive(true);
    shop->Btn_Controller("BacktoWeapon");
    EXPECT_FALSE(shop->coins_Shop->activeSelf());

    // Taken just before Back to show that closing the panel writes nothing to the store.
    const auto before = prefs.Entries();
    shop->Btn_Controller("Back");
    EXPECT_FALSE(store->activeSelf());
    EXPECT_TRUE(shop->mainMenu->activeSelf());
    EXPECT_EQ(prefs.Entries(), before);

    store->SetActive(true);
    prefs.SetInt(keys::Sound, 0);
    shop->BtnNext();
    // Four tabs, BacktoWeapon and Back make six, so BtnNext added none.
    EXPECT_EQ(audio.PlayCount("click"), 6);  // sound off: the press is silent
    EXPECT_TRUE(shop->Loading->activeSelf());
    // The map screen replaces the loading panel between 0.4 s and 0.6 s after the press, so the
    // test looks on both sides of that moment.
    Seconds(0.4f);
    EXPECT_TRUE(shop->Loading->activeSelf());
    EXPECT_FALSE(shop->levelSelection->activeSelf());
    Seconds(0.2f);
    EXPECT_FALSE(shop->Loading->activeSelf());
    EXPECT_TRUE(shop->levelSelection->activeSelf());
    EXPECT_FALSE(store->activeSelf());
}

TEST_F(ShopFixture, DialogueHandlersShowAndHideTheirPanels) {
    Open(0);
    shop->VideoNotShow();
    EXPECT_TRUE(shop->gos_VideoNotAvaiable->activeSelf());
    shop->VideoNotShowClose();
    EXPECT_FALSE(shop->gos_VideoNotAvaiable->activeSelf());
    shop->Congratulaion();
    EXPECT_TRUE(shop->gos_Cong->activeSelf());
    shop->CloseDialogue();
    EXPECT_FALSE(shop->gos_Cong->activeSelf());
    // The balance was opened at 0, so the 500 seen here comes entirely from this call.
    shop->CoinsAdded();
    EXPECT_EQ(Get(keys::TotalCoins), 500);
}
