/*
 * Drives the main menu with simulated taps and checks what reaches the store, the screen and the
 * log. A test brings up the Menu scene with Load, presses named controls with Tap, lets time pass
 * with Run and then reads the result back. The store keeps its values across a second Load in the
 * same test, so loading twice shows what is given once and what is remembered. Delays are pinned
 * by looking shortly before and shortly after the moment something is due.
 */
#include "game/frontend/MainMenu_Script.h"
#include "game/progress/Keys.h"
#include "tests/frontend/FrontendFixture.h"

namespace {

constexpr const char* kNoInterstitial = "Not A single Interstitial Ad Loaded Yet!";

struct MenuTest : FrontendFixture {
    engine::AudioSource& Music() {
        return *Find("SoundController/Musix")->GetComponent<engine::AudioSource>();
    }
    // Searches inactive objects too, so a switch can be read straight after a load, without first
    // opening the settings panel.
    engine::Toggle& ToggleAt(const char* name) {
        return *engine.activeScene().FindIncludingInactive(name)->GetComponent<engine::Toggle>();
    }
};

}  // namespace

TEST_F(MenuTest, NewPlayerGetsFiveHundredCoinsOnceAndBothSwitchesOn) {
    Load("Menu");
    EXPECT_EQ(Get(keys::TotalCoins), 500);
    EXPECT_EQ(Get(keys::FirstTimeCoins), 1);
    // Each setting has a value key and a first-run guard key, and the first load sets all four to
    // 1.
    for (auto key : {keys::Music, keys::Sound, keys::MusicFirst, keys::SoundFirst})
        EXPECT_EQ(Get(key), 1) << key;
    EXPECT_EQ(TextOf("CoinBar/TotalCoins"), "500");
    EXPECT_TRUE(ToggleAt("ToggleMusic").isOn());
    EXPECT_TRUE(ToggleAt("ToggleSound").isOn());
    EXPECT_TRUE(Music().isPlaying());
    EXPECT_TRUE(device.neverSleep);

    // Writing the store directly and running one frame shows that the coin bar follows the stored
    // number. The odd amount of 20 then tells a kept balance from a fresh 500.
    store.SetInt(keys::TotalCoins, 20);
    engine.RunFixedFrames(1);
    EXPECT_EQ(TextOf("CoinBar/TotalCoins"), "20");
    Load("Menu");
    EXPECT_EQ(Get(keys::TotalCoins), 20) << "the first-start coins are given once";

    // Clearing the store removes the guards as well, so the next load counts as a first start and
    // overwrites the stray 0 for music with 1.
    store.DeleteAll();
    store.SetInt(keys::Music, 0);  // written by something else, without its first-run guard
    Load("Menu");
    EXPECT_EQ(Get(keys::TotalCoins), 500);
    EXPECT_EQ(Get(keys::Music), 1);
}

TEST_F(MenuTest, SwitchesAreStoredAndShownAgainOnTheNextLoad) {
    Load("Menu");
    Tap("Setting");
    ASSERT_TRUE(Active("settingPanel"));
    // Drops the click made by opening the panel, so the later counts start from zero.
    audio.ClearPlayed();
    Tap("ToggleSound");
    EXPECT_EQ(Get(keys::Sound), 0);
    Tap("ToggleMusic");
    EXPECT_EQ(Get(keys::Music), 0);
    EXPECT_FALSE(Music().isPlaying());
    Tap("SettingClose");
    EXPECT_FALSE(Active("settingPanel"));
    EXPECT_EQ(audio.PlayCount("click"), 0) << "sound off silences every button";

    Load("Menu");
    EXPECT_FALSE(ToggleAt("ToggleMusic").isOn());
    EXPECT_FALSE(ToggleAt("ToggleSound").isOn());
    EXPECT_FALSE(Music().isPlaying());
    Tap("Setting");
    Tap("ToggleMusic");
    EXPECT_EQ(Get(keys::Music), 1);
    EXPECT_TRUE(Music().isPlaying());
    // Sound comes back on just before the panel closes, so switching it on and closing add up to
    // one click, not two.
    Tap("ToggleSound");
    Tap("SettingClose");
    EXPECT_EQ(audio.PlayCount("click"), 1);
}

TEST_F(MenuTest, MusicSwitchedOffPausesAndResumesWhereItStopped) {
    Load("Menu");
    Tap("Setting");
    auto& backend = static_cast<engine::SilentAudioBackend&>(audio.backend());
    backend.events.clear();
    Tap("ToggleMusic");
    Tap("ToggleMusic");
    // Stops the test here if an event is missing, because the next lines index both entries.
    ASSERT_EQ(backend.events.size(), 2u);
    EXPECT_EQ(backend.events[0].action, engine::SilentAudioBackend::Event::Action::Pause);
    EXPECT_EQ(backend.events[1].action, engine::SilentAudioBackend::Event::Action::Resume);
}

TEST_F(MenuTest, PlayAndStoreOpenTheWeaponStoreAfterTheLoadingOverlay) {
    for (const char* button : {"Play", "Store"}) {
        Load("Menu");
        // The message is counted once per button, so lines from the previous round must go.
        engine.log.Clear();
        Tap(button);
        EXPECT_TRUE(Active("levelloading"));
        EXPECT_EQ(engine::UiEventSystem::ControlAt({640, 330}), nullptr) << "the overlay takes the taps";
        // A second press within the second, as a click that reaches the handler, only clicks.
        Find("menuObj")->GetComponent<MainMenu_Script>()->BtnController(button);
        // The two runs bracket a delay of about one second: nothing at 0.9 s, done at 1.1 s. A
        // count of 1 also shows that the second press started no second sequence.
        Run(0.9);
        EXPECT_FALSE(Logged(kNoInterstitial)) << button;
        Run(0.2);
        EXPECT_EQ(Count(kNoInterstitial), 1) << button;
        EXPECT_FALSE(Active("levelloading"));
        EXPECT_TRUE(Active("WeaponStore"));
        EXPECT_FALSE(Active("menuObj"));
    }
}

TEST_F(MenuTest, TheWayThroughTheMenuAndBack) {
    Load("Menu");
    Tap("Play");
    Run(1.1);
    Tap("BtnNext");
    Run(0.6);  // the store shows its loading overlay first
    EXPECT_TRUE(Active("dogSelection"));
    EXPECT_FALSE(Active("WeaponStore"));
    Tap("Play");
    // This overlay lasts longer than the menu's: it is still up at 1.4 s and gone at 1.6 s.
    Run(1.4);
    EXPECT_TRUE(Active("levelloading"));
    Run(0.2);
    EXPECT_TRUE(Active("levelSelection"));
    EXPECT_FALSE(Active("dogSelection"));
    EXPECT_FALSE(Active("levelloading"));

    // Freezes game time first, to show that Back still works at scale 0 and restores it to 1.
    engine.time.timeScale = 0.0f;
    Tap("Back");
    EXPECT_TRUE(Active("menuObj"));
    EXPECT_FLOAT_EQ(engine.time.timeScale, 1.0f) << "showing the menu unfreezes the game";

    Tap("Store");
    Run(1.1);
    Tap("Back");
    EXPECT_TRUE(Active("menuObj"));
    EXPECT_FALSE(Active("WeaponStore"));
}

TEST_F(MenuTest, ShopOpensOverTheMenuAndItsVideoIsNotAvailable) {
    Load("Menu");
    Tap("Shop");
    Run(0.9);
    EXPECT_FALSE(Active("shopPanel"));
    Run(0.2);
    EXPECT_TRUE(Active("shopPanel"));
    EXPECT_TRUE(Active("menuObj"));
    Tap("WatchVideo");
    EXPECT_TRUE(Active("gos_VideoNotAvaiable"));
    EXPECT_EQ(Get(keys::TotalCoins), 500);
    Tap("VideoNotShowClose");
    Tap("Close");
    EXPECT_FALSE(Active("shopPanel"));
}

TEST_F(MenuTest, LinksOpenTheirAddressesAndExitAsksFirst) {
    Load("Menu");
    for (const char* link : {"Rate", "More", "Privacy"}) Tap(link);
    ASSERT_EQ(device.openedUrls.size(), 3u);
    // rfind with start position 0 can match only at the beginning, so a result of 0 means the
    // address has that prefix.
    for (auto& url : device.openedUrls) EXPECT_EQ(url.rfind("https://", 0), 0u) << url;
    EXPECT_NE(device.openedUrls[0], device.openedUrls[1]);

    Tap("Exit");
    EXPECT_TRUE(Active("ExitPanel"));
    Tap("ExitBack");
    EXPECT_FALSE(Active("ExitPanel"));
    EXPECT_FALSE(engine.quitRequested);
    Tap("Exit");
    Tap("ExitOK");
    EXPECT_TRUE(engine.quitRequested);
}

TEST_F(MenuTest, UnknownButtonNamesDoNothing) {
    Load("Menu");
    audio.ClearPlayed();
    // Names are matched by case: "play" is not "Play", so there is neither a click nor an overlay.
    Find("menuObj")->GetComponent<MainMenu_Script>()->BtnController("play");
    engine.RunFixedFrames(70);
    EXPECT_EQ(audio.PlayCount("click"), 0);
    EXPECT_TRUE(Active("menuObj"));
    EXPECT_FALSE(Active("levelloading"));
}
