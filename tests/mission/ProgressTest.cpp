/*
 * Checks the coin wallet, the spelling of the stored progress keys and the ad calls when no ad is
 * loaded. The wallet tests share a fixture that stores 500 coins and loads a scene with a wallet
 * and its label, then they change the balance and compare what is stored with what is shown.
 * MissionWorld lends its engine, settings and input here; its map is not loaded.
 */
#include <gtest/gtest.h>

#include <climits>

#include "game/ads/AdManager.h"
#include "game/progress/Keys.h"
#include "game/progress/TotalCoins.h"
#include "tests/mission/MissionTestScene.h"

using CorvaneGames::AdManager;

namespace {

struct WalletFixture : ::testing::Test {
    testing_mission::MissionWorld w;
    TotalCoins* wallet = nullptr;
    void SetUp() override {
        w.engine.RegisterScene("Wallet", [this](engine::Scene& s) {
            auto& o = s.CreateObject("Coins");
            wallet = &o.AddComponent<TotalCoins>();
            wallet->coinsTxt = &o.AddComponent<engine::Text>();
        });
        // The balance has to be stored before the load, because the wallet picks it up as it
        // starts.
        w.prefs.SetInt(keys::TotalCoins, 500);
        w.engine.LoadSceneNow("Wallet");
        w.Frames(1);
    }
    // Holds the key for one frame and lets go for another, so that the next call is a new press
    // and not a key still held.
    void PressG() {
        w.input.QueueKey(engine::Key::G, true);
        w.Frames(1);
        w.input.QueueKey(engine::Key::G, false);
        w.Frames(1);
    }
};

}  // namespace

TEST_F(WalletFixture, StartsShowingTheStoredBalance) {
    EXPECT_EQ(TotalCoins::staticInstance.get(), wallet);
    EXPECT_EQ(wallet->totalCoins, 500);
    EXPECT_EQ(wallet->coinsTxt->text(), "500");
}

TEST_F(WalletFixture, ChangesAreReadModifyWriteAndSaturate) {
    struct Case {
        int start;
        bool add;
        int amount;
        int after;
    };
    for (auto [start, add, amount, after] : {Case{500, true, 250, 750},
                                             {500, false, 800, -300},
                                             {INT_MAX - 5, true, 1000, INT_MAX},
                                             {INT_MIN + 5, false, 1000, INT_MIN},
                                             {10, false, INT_MIN, INT_MAX},
                                             {0, true, INT_MIN, INT_MIN}}) {
        // Written to the store behind the wallet's back, so a change based on a remembered balance
        // would give a wrong result. Results stop at the limits of int and not at zero: 500 - 800
        // gives -300, and taking INT_MIN from 10 ends at INT_MAX, although INT_MIN has no positive
        // int to negate to.
        w.prefs.SetInt(keys::TotalCoins, start);
        add ? wallet->AddCoins(amount) : wallet->deductCoins(amount);
        EXPECT_EQ(w.prefs.GetInt(keys::TotalCoins), after) << start << (add ? " + " : " - ") << amount;
        EXPECT_EQ(wallet->coinsTxt->text(), std::to_string(after));
        EXPECT_EQ(wallet->getCoinCount(), after);
    }
}

TEST_F(WalletFixture, GAddsAThousandPerPress) {
    for (int i = 0; i < 3; ++i) PressG();
    EXPECT_EQ(w.prefs.GetInt(keys::TotalCoins), 3500);
    EXPECT_EQ(wallet->coinsTxt->text(), "3500");
}

TEST_F(WalletFixture, ClearCoinsErasesEveryKey) {
    // Neither key has to do with coins, yet clearing erases them as well.
    w.prefs.SetInt(keys::Instr, 1);
    w.prefs.SetInt(keys::Music, 1);
    wallet->ClearCoins();
    EXPECT_FALSE(w.prefs.HasKey(keys::Instr));
    EXPECT_FALSE(w.prefs.HasKey(keys::Music));
    EXPECT_EQ(wallet->coinsTxt->text(), "0");
}

TEST(ProgressKeys, CompositeKeysAreBuiltInOnePlace) {
    EXPECT_EQ(keys::WeaponPurchased(3), "isWeapon3Purchased");
    EXPECT_EQ(keys::WeaponPurchased(keys::kGrenadeFlagIndex), "isWeapon8Purchased");
    EXPECT_EQ(keys::HealthPurchased(0), "isHealth0Purchased");
    EXPECT_EQ(keys::SceneUnlock(4), "scene_unlock_4");
    EXPECT_EQ(keys::LevelUnlocked("Only_de_city", 15), "Only_de_city_level_15");
    EXPECT_EQ(keys::LastLevel("Only_de_city"), "Only_de_city_level");
    EXPECT_EQ(keys::LevelPage("Only_de_dust"), "Only_de_dust_levelno");
    EXPECT_EQ(keys::BikePurchased(2), "isBIKE2Purchased");
}

TEST(AdCalls, FindNothingLoadedOrStaySilentWhenAdsAreRemoved) {
    for (int removed : {0, 1}) {
        testing_mission::MissionWorld w;
        w.prefs.SetInt(keys::RemoveAds, removed);
        auto& ads = w.engine.persistentScene().CreateObject("AdManager").AddComponent<AdManager>();
        AdManager::instance = ads.HandleAs<AdManager>();
        // Set so that the end of the loop can show that a call without a video leaves this mark
        // alone.
        ads.adRewardTime = true;
        EXPECT_EQ(AdManager::isAdsRemoved(), removed == 1);
        AdManager::HideBanner();
        AdManager::ShowBanner(CorvaneGames::BannerAdPosition::TOP);
        AdManager::ShowInterstitial();
        AdManager::ShowRewardBasedVideo();
        const std::vector<std::string> expected =
            removed ? std::vector<std::string>{}
                    : std::vector<std::string>{"Not A single Banner Ad Loaded Yet!",
                                               "Not A single Interstitial Ad Loaded Yet!",
                                               "Not A single rewarded video Ad Loaded Yet!"};
        // The whole log is compared, so HideBanner must stay silent in both rounds.
        EXPECT_EQ(w.engine.log.Lines(), expected) << removed;
        EXPECT_TRUE(ads.adRewardTime);
    }
}
