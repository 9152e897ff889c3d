/*
 * Walks from the menu through the weapon store to the map screen and on to the level screen,
 * checking what each choice stores. The map screen writes a map code under SceneSelected, and the
 * level screen turns that code into loadedLevelName, which prefixes the map's own keys for pages
 * and unlocked levels. BIKEIndex, loadedLevelName and levelno are static, so they outlive a single
 * screen. Tests that need a certain state write the store before the screen opens, or have the
 * screen read it again.
 */
#include "game/frontend/LevelSelection_Script.h"
#include "game/frontend/PlayerSelection_Script.h"
#include "game/progress/Keys.h"
#include "tests/frontend/FrontendFixture.h"

namespace {

constexpr const char* kIndustrial = "Only_de_industrial";

struct SelectionTest : FrontendFixture {
    // Leaves the map screen open. The waits matter: 1.1 s covers the menu's overlay of about one
    // second, and 0.6 s the shorter one of the store.
    void OpenMapScreen() {
        Load("Menu");
        Tap("Play");
        Run(1.1);
        Tap("BtnNext");
        Run(0.6);  // the store shows its loading overlay first
    }
    // Waits 1.6 s because the map screen's overlay is still up after 1.4 s. A failed ASSERT_TRUE
    // returns from this helper only, and the calling test carries on.
    void OpenLevelScreen() {
        OpenMapScreen();
        Tap("Play");
        Run(1.6);
        ASSERT_TRUE(Active("levelSelection"));
    }
    LevelSelection_Script& Levels() { return *Find("levelSelection")->GetComponent<LevelSelection_Script>(); }
    const engine::TextureRef& LookOf(const std::string& path) {
        return Find(path)->GetComponent<engine::Image>()->sprite;
    }
    // Slot objects are named "1" to "15" whatever page is shown, so the argument is a slot
    // position, not a level number beyond the first page. Entry 1 of curlevelSprite is the look of
    // the current level.
    bool CurrentLook(int level) { return LookOf(std::to_string(level)) == Levels().curlevelSprite[1]; }
};

}  // namespace

// Each map button stores the level screen's code of the map it names, so the map picked is the map played.
TEST_F(SelectionTest, MapButtonsSelectTheMapTheyName) {
    struct Case {
        const char* button;
        int code;
    };
    OpenMapScreen();
    EXPECT_FALSE(Interactable("nuke"));
    // The order is deliberate: snow comes last, so code 4 is what the nuke check below must find
    // untouched.
    for (auto [button, code] : {Case{"city", 2}, {"desert", 3}, {"dust", 1}, {"aztec", 5}, {"snow", 4}}) {
        Tap(button);
        EXPECT_EQ(Get(keys::SceneSelected), code) << button;
        // After each pick the whole row is checked: the picked button reads "Selected" and is
        // disabled, the one picked before is enabled again, and nuke stays disabled throughout.
        for (auto name : PlayerSelection_Script::kMapButtons) {
            EXPECT_EQ(TextOf(std::string(name) + "/ButtonText"), name == button ? "Selected" : "Select")
                << name;
            EXPECT_EQ(Interactable(std::string(name)), name != button && name != "nuke") << name;
        }
    }
    EXPECT_TRUE(Logged("Select"));  // the desert button's line
    // The nuke button is disabled, so the handler is called directly to see what the name itself
    // does.
    Find("dogSelection")->GetComponent<PlayerSelection_Script>()->BtnController("nuke");
    EXPECT_EQ(Get(keys::SceneSelected), 4) << "nuke names no map and stores nothing";

    Tap("dust");
    Tap("Play");
    Run(1.6);
    EXPECT_EQ(LevelSelection_Script::loadedLevelName, "Only_de_dust");
    EXPECT_TRUE(Active("dust/locked")) << "the map screen ignores the level screen's locks";
    EXPECT_TRUE(Interactable("1"));
}

// A map button also unlocks index 1, the second level since indexes start at 0, under the name of
// the map the level screen showed last. Tapping desert after city was shown therefore writes
// Only_de_city_level_1, not a desert key.
TEST_F(SelectionTest, MapButtonsOpenLevelTwoOfTheMapLastShown) {
    OpenMapScreen();
    Tap("city");
    EXPECT_EQ(Get("_level_1"), 1) << "no map shown yet: the key has no scene prefix";
    Tap("Play");
    Run(1.6);
    Tap("Back");
    Tap("Play");
    Run(1.1);
    Tap("BtnNext");
    Run(0.6);  // the store shows its loading overlay first
    Tap("desert");
    EXPECT_EQ(Get("Only_de_city_level_1"), 1);
    Tap("Back");
    EXPECT_TRUE(Active("menuObj"));
    EXPECT_EQ(Get(keys::FromLevel), 1);
}

// The carousel has entries 0 to 3 and wraps both ways: 1, 0, 3 and back to 0. Play stays available
// on a priced entry, and the sale runs through the price tag and its pop-up.
TEST_F(SelectionTest, CarouselWrapsAndSellsItsPaidEntriesFromThePriceTag) {
    OpenMapScreen();
    EXPECT_TRUE(Active("Play"));
    EXPECT_FALSE(Active("buyButton"));
    EXPECT_FALSE(Active("purchaseBIKEs"));

    Tap("showNextBIKE");
    EXPECT_EQ(PlayerSelection_Script::BIKEIndex, 1);
    EXPECT_EQ(TextOf("headingText"), "De_Dust");
    EXPECT_TRUE(Active("BIKEMeshObjs1"));
    EXPECT_FALSE(Active("BIKEMeshObjs0"));
    EXPECT_TRUE(Active("Play"));
    EXPECT_FALSE(Active("buyButton"));
    EXPECT_EQ(TextOf("purchaseBIKEs/Label"), "Buy for 3000");

    // One coin short of the price of 3000, the nearest amount that must be refused.
    store.SetInt(keys::TotalCoins, 2999);
    Tap("purchaseBIKEs");
    EXPECT_TRUE(Logged("purchaseDog Index:1"));
    ASSERT_TRUE(Active("buyPopUpFailed"));
    EXPECT_FALSE(Active("buyPopUpSuccess"));
    Tap("buyPopUpFailed/Box/No");
    EXPECT_FALSE(Active("buyPopUpFailed"));

    // The exact price is enough: 3000 - 3000 leaves 0, and the entry is marked as purchased.
    store.SetInt(keys::TotalCoins, 3000);
    Tap("purchaseBIKEs");
    ASSERT_TRUE(Active("buyPopUpSuccess"));
    Tap("buyPopUpSuccess/Box/Yes");
    EXPECT_FALSE(Active("buyPopUpSuccess"));
    EXPECT_EQ(Get(keys::TotalCoins), 0);
    EXPECT_EQ(Get(keys::BikePurchased(1)), 1);
    EXPECT_TRUE(Logged("Yes :1"));
    EXPECT_EQ(TextOf("purchaseBIKEs/Label"), "Owned");
    EXPECT_FALSE(Interactable("purchaseBIKEs"));

    Tap("showPreviousBIKE");
    EXPECT_EQ(TextOf("headingText"), " City ");
    EXPECT_FALSE(Active("purchaseBIKEs"));
    Tap("showPreviousBIKE");
    EXPECT_EQ(PlayerSelection_Script::BIKEIndex, 3);
    EXPECT_EQ(TextOf("headingText"), "De_Aztec");
    Tap("showNextBIKE");
    EXPECT_EQ(PlayerSelection_Script::BIKEIndex, 0);

    // Moves to entry 1 before reloading, so that an index surviving the load can be told from one
    // that was reset.
    Tap("showNextBIKE");
    Load("Menu");
    EXPECT_EQ(PlayerSelection_Script::BIKEIndex, 1) << "reset the first time the screen runs, not at load";
    OpenMapScreen();
    EXPECT_EQ(PlayerSelection_Script::BIKEIndex, 0);
}

TEST_F(SelectionTest, EmptyStoreOpensOnTheFirstMapWithLevelOneOnly) {
    OpenLevelScreen();
    EXPECT_EQ(LevelSelection_Script::loadedLevelName, kIndustrial);
    EXPECT_EQ(LevelSelection_Script::levelno, 0);
    // Opening the screen on an empty store records the first map as unlocked, which is why its tab
    // is the one that can be used.
    EXPECT_EQ(Get(keys::SceneUnlock(0)), 1);
    EXPECT_TRUE(Interactable("industrial"));
    EXPECT_FALSE(Active("industrial/locked"));
    EXPECT_EQ(LookOf("industrial"), Levels().sceneButtonSelect[1]);
    for (const char* tab : {"dust", "city", "desert", "snow", "aztec"}) {
        EXPECT_FALSE(Interactable(tab)) << tab;
        EXPECT_TRUE(Active(std::string(tab) + "/locked")) << tab;
    }
    for (int level = 1; level <= 15; ++level) {
        const std::string slot = std::to_string(level);
        EXPECT_EQ(TextOf(slot + "/Label"), slot);
        EXPECT_EQ(Interactable(slot), level == 1) << level;
    }
    EXPECT_TRUE(CurrentLook(1));
    EXPECT_TRUE(Logged("selected01"));
    EXPECT_TRUE(Logged("curlevelno 0 0"));
}

TEST_F(SelectionTest, CurrentLevelFollowsTheMostRecentCompletion) {
    // Unlock keys count from 0, so key k opens level k + 1: keys 1 to 3 open levels 2 to 4, and
    // level 1 is open without one.
    for (int k = 1; k <= 3; ++k) store.SetInt(keys::LevelUnlocked(kIndustrial, k), 1);
    store.SetInt(keys::LastLevel(kIndustrial), 3);
    OpenLevelScreen();
    for (int level = 1; level <= 15; ++level)
        EXPECT_EQ(Interactable(std::to_string(level)), level <= 4) << level;
    for (int level = 1; level <= 4; ++level) EXPECT_EQ(CurrentLook(level), level == 4) << level;

    // The current level is the one after the last completion, not the highest one open. With 2
    // stored, level 3 gets the look while level 4 stays open.
    store.SetInt(keys::LastLevel(kIndustrial), 2);  // level 2 completed again
    // Reads the store again without leaving the screen.
    Levels().LevelSetting();
    for (int level = 1; level <= 4; ++level) EXPECT_EQ(CurrentLook(level), level == 3) << level;
    for (int level = 1; level <= 4; ++level) EXPECT_TRUE(Interactable(std::to_string(level)));
}

// The stored page is the number of levels before the first slot, in steps of 15. A slot's label is
// that offset plus its position, so offset 15 shows 16 to 30.
TEST_F(SelectionTest, PagesRunFromZeroToThousandAndFive) {
    OpenLevelScreen();
    Tap("btnPrevious");
    EXPECT_EQ(Get(keys::LevelPage(kIndustrial)), 0);
    EXPECT_EQ(TextOf("1/Label"), "1");

    Tap("btnNext");
    EXPECT_EQ(LevelSelection_Script::levelno, 15);
    EXPECT_EQ(TextOf("1/Label"), "16");
    EXPECT_EQ(TextOf("15/Label"), "30");
    for (int level = 1; level <= 15; ++level) EXPECT_FALSE(Interactable(std::to_string(level)));
    EXPECT_TRUE(CurrentLook(1)) << "a locked slot keeps the look it had";

    // 66 more taps make 67 in all, and 67 * 15 = 1005. Another tap stays there, where the last
    // slot reads 1005 + 15 = 1020.
    for (int page = 2; page <= 67; ++page) Tap("btnNext");
    EXPECT_EQ(Get(keys::LevelPage(kIndustrial)), 1005);
    Tap("btnNext");
    EXPECT_EQ(Get(keys::LevelPage(kIndustrial)), 1005);
    EXPECT_EQ(TextOf("15/Label"), "1020");
    Tap("btnPrevious");
    EXPECT_EQ(Get(keys::LevelPage(kIndustrial)), 990);
}

TEST_F(SelectionTest, StoredMapCodeChoosesTheMapAndTabsSwitchIt) {
    store.SetInt(keys::SceneSelected, 5);
    OpenLevelScreen();
    EXPECT_EQ(LevelSelection_Script::loadedLevelName, "Only_de_aztec");
    EXPECT_EQ(Get("Only_de_aztec_level_0"), 1);

    Tap("Back");
    // Unlocks the dust tab and gives that map a saved page, so the tab tap below must restore
    // offset 30 and label the first slot 31.
    store.SetInt(keys::SceneUnlock(1), 1);
    store.SetInt(keys::LevelPage("Only_de_dust"), 30);
    store.SetInt(keys::SceneSelected, 9);  // names no map: the previous map stays
    Tap("Play");
    Run(1.1);
    Tap("BtnNext");
    Run(0.6);  // the store shows its loading overlay first
    Tap("Play");
    Run(1.6);
    EXPECT_EQ(LevelSelection_Script::loadedLevelName, "Only_de_aztec");
    engine.log.Clear();
    Tap("dust");
    EXPECT_EQ(Get(keys::SceneSelected), 1);
    EXPECT_EQ(LevelSelection_Script::loadedLevelName, "Only_de_dust");
    EXPECT_EQ(LevelSelection_Script::levelno, 30);
    EXPECT_EQ(TextOf("1/Label"), "31");
    EXPECT_EQ(LookOf("dust"), Levels().sceneButtonSelect[1]);
    EXPECT_EQ(LookOf("industrial"), Levels().sceneButtonSelect[0]);
    EXPECT_TRUE(Logged("scene nameOnly_de_dust"));
}

TEST_F(SelectionTest, PickingALevelStoresItAndLoadsTheBriefing) {
    store.SetInt(keys::LevelPage(kIndustrial), 15);
    // Index 15 is level 16, the first slot on the page at offset 15; without this key the slot
    // would be locked and the tap refused.
    store.SetInt(keys::LevelUnlocked(kIndustrial, 15), 1);
    OpenLevelScreen();
    // The way here already logged the interstitial line, so it must be cleared before the
    // half-second wait is checked.
    engine.log.Clear();
    Tap("1");
    EXPECT_EQ(Get(keys::SelectLevel), 16);
    EXPECT_EQ(Count("level: 16"), 2);
    EXPECT_TRUE(Active("levelloading"));
    Run(0.4);
    EXPECT_FALSE(Logged("Not A single Interstitial Ad Loaded Yet!"));
    Run(0.2);
    EXPECT_TRUE(Logged("Not A single Interstitial Ad Loaded Yet!"));
    EXPECT_EQ(engine.activeScene().name(), "LevelObjective");
    EXPECT_EQ(LevelSelection_Script::loadedLevelName, kIndustrial);
}

TEST_F(SelectionTest, MalformedLevelButtonNamesAreRefused) {
    OpenLevelScreen();
    // "15" is refused although a slot object has that name, so the handler's names are not the
    // object names. "2 " shows that trailing characters are refused as well, not skipped.
    for (const char* name : {"", "x", "-1", "15", "2 "}) Levels().BtnLevelController(name);
    EXPECT_EQ(Get(keys::SelectLevel), 0);
    EXPECT_TRUE(Logged("BtnLevelController: 'x' is no level slot"));
    EXPECT_FALSE(Active("levelloading"));
}
