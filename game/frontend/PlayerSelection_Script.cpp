/*
 * Runs two separate choices on one screen. Map buttons write a level-screen code to the settings,
 * and FindButtonClicked then rebuilds the labels and button states from that stored value. The
 * carousel keeps its position in the static BIKEIndex, which the purchase pop-up also reads, so
 * the entry on show is the entry bought. Stepping goes through ShowPreview to showBIKEINFO, while
 * OnUpdate reapplies the price tag and button states every frame.
 */
#include "game/frontend/PlayerSelection_Script.h"

#include "engine/core/Engine.h"
#include "engine/store/SettingsStore.h"
#include "game/frontend/LevelSelection_Script.h"
#include "game/frontend/MapTable.h"
#include "game/frontend/Panels.h"
#include "game/progress/ClickSound.h"
#include "game/progress/Coins.h"
#include "game/progress/Keys.h"

using frontend::Show;

int PlayerSelection_Script::BIKEIndex = 0;

namespace {
struct CarouselEntry {
    const char* heading;
    int price;
};
// The position in this table is the carousel entry number, shared by BIKEIndex, BikePrice and the
// purchase keys. Reordering rows would attach stored purchases to different maps.
constexpr std::array<CarouselEntry, 4> kCarousel = {
    {{" City ", 0}, {"De_Dust", 3000}, {"De_Nuke", 5000}, {"De_Aztec", 10000}}};

// Ownership is a stored 1 under the entry's key, written by buyPopUP when the purchase is
// confirmed.
bool Purchased(int entry) {
    return engine::Prefs().GetInt(keys::BikePurchased(entry)) == 1;
}
}  // namespace

std::optional<int> PlayerSelection_Script::BikePrice(int entry) {
    // The upper bound 3 is the last index of kCarousel, so both must change together. Entry 0
    // yields none instead of a price of 0, which callers take as "not for sale".
    if (entry < 1 || entry > 3) return std::nullopt;
    return kCarousel[static_cast<size_t>(entry)].price;
}

std::optional<int> PlayerSelection_Script::ButtonMapCode(size_t i) {
    // Each button stores the code the level screen reads, so the map it names is the map that opens.
    if (i >= kMapButtons.size()) return std::nullopt;
    // Button order differs from code order, so the index can't be stored directly: button 0 is
    // "city" with code 2, and button 3 is "aztec" with code 5.
    return maps::CodeOf(kMapButtons[i]);
}

void PlayerSelection_Script::OnCreate() {
    engine::GetTime().timeScale = 1.0f;
    BIKEIndex = 0;
}

void PlayerSelection_Script::OnEnable() {
    Show(dashmanObj, true);
    FindButtonClicked();
}

void PlayerSelection_Script::OnUpdate() {
    // Runs every frame, so for entries other than 0 it overrides the button visibility that
    // showBIKEINFO set.
    if (BIKEIndex != 0) {
        Show(playButton, true);
        Show(buyButton, false);
    }
    // The buy button is kept hidden off entry 0, so the paid entries are bought from their price tag.
    if (priceTag) {
        const auto price = BikePrice(BIKEIndex);
        priceTag->SetActive(price.has_value());
        if (price) {
            const bool owned = Purchased(BIKEIndex);
            // An owned entry keeps its tag visible but can't be pressed, so it isn't bought twice
            // from here.
            if (auto* button = priceTag->GetComponent<engine::Button>()) button->SetInteractable(!owned);
            if (priceTagText) priceTagText->SetText(owned ? "Owned" : "Buy for " + std::to_string(*price));
        }
    }
}

// Rebuilds all wired labels from the stored code, so the previously selected button returns to
// "Select" without being remembered. Null labels are skipped but still count as positions, because
// the index must line up with kMapButtons.
void PlayerSelection_Script::FindButtonClicked() {
    const int stored = engine::Prefs().GetInt(keys::SceneSelected);
    for (size_t i = 0; i < ButtonText.size(); ++i) {
        if (!ButtonText[i]) continue;
        const auto code = ButtonMapCode(i);
        if (code && *code == stored) {
            ButtonText[i]->SetText("Selected");
            engine::Log("selected" + std::to_string(*code) + std::to_string(stored));
            // Reached on a matching label, so button states are refreshed when the stored map
            // belongs to one of the wired labels.
            FindButtonClickedName();
        } else {
            ButtonText[i]->SetText("Select");
        }
    }
}

void PlayerSelection_Script::FindButtonClickedName() {
    const int stored = engine::Prefs().GetInt(keys::SceneSelected);
    for (size_t i = 0; i < scene.size(); ++i) {
        if (!scene[i]) continue;
        const auto code = ButtonMapCode(i);
        // Disables the button of the selected map and buttons without a map code. With code 2
        // stored, "city" is off and "dust", code 1, is on.
        scene[i]->SetInteractable(code && *code != stored);
    }
}

void PlayerSelection_Script::BtnController(std::string_view btnName) {
    engine::Log("ddd");
    auto& prefs = engine::Prefs();
    // Written before the name is compared, so any press, even with an unknown name, stores this
    // unlock for the currently loaded level name.
    prefs.SetInt(keys::LevelUnlocked(LevelSelection_Script::loadedLevelName, 1), 1);

    for (size_t i = 0; i < kMapButtons.size(); ++i) {
        if (btnName != kMapButtons[i]) continue;
        if (btnName == "desert") engine::Log("Select");
        const auto code = ButtonMapCode(i);
        if (!code) return;  // "nuke" names no map of the game: nothing to store
        prefs.SetInt(keys::SceneSelected, *code);
        if (i < ButtonText.size() && ButtonText[i]) ButtonText[i]->SetText("Selected");
        // The new code must be stored before this call, since the refresh reads the setting back.
        FindButtonClicked();
        return;
    }
    if (btnName == "Play") {
        ButtonClick();
        StartSequence(showAds());
    } else if (btnName == "Back") {
        ButtonClick();
        Show(menuObj, true);
        gameObject().SetActive(false);
        prefs.SetInt(keys::FromLevel, 1);
    }
}

// Keeps the loading panel up for one and a half seconds in total, then opens the level screen
// before hiding this one.
engine::Sequence PlayerSelection_Script::showAds() {
    Show(levelloading, true);
    co_await engine::Wait(1.0);
    co_await engine::Wait(0.5);
    Show(levelloading, false);
    Show(levelSelection, true);
    gameObject().SetActive(false);
}

void PlayerSelection_Script::showNextBIKE() {
    if (BIKEMeshObjs.empty()) return;
    const int count = static_cast<int>(BIKEMeshObjs.size());
    // Wraps around at the end: with four previews, entry 3 is followed by 0, and stepping back
    // from 0 gives 3.
    BIKEIndex = BIKEIndex + 1 >= count ? 0 : BIKEIndex + 1;
    ShowPreview();
}

void PlayerSelection_Script::showPreviousBIKE() {
    if (BIKEMeshObjs.empty()) return;
    const int count = static_cast<int>(BIKEMeshObjs.size());
    BIKEIndex = BIKEIndex - 1 < 0 ? count - 1 : BIKEIndex - 1;
    ShowPreview();
}

void PlayerSelection_Script::ShowPreview() {
    // Hiding all previews first leaves one visible at most, whichever was shown before.
    for (auto* preview : BIKEMeshObjs) Show(preview, false);
    if (BIKEIndex >= 0 && BIKEIndex < static_cast<int>(BIKEMeshObjs.size()))
        Show(BIKEMeshObjs[static_cast<size_t>(BIKEIndex)], true);
    showBIKEINFO();
}

void PlayerSelection_Script::showBIKEINFO() {
    if (BIKEIndex == 0) {
        if (headingText) headingText->SetText(kCarousel[0].heading);
        if (BIKEPriceDisplayText) BIKEPriceDisplayText->SetText(" ");
        Show(playButton, true);
        Show(buyButton, false);
        return;
    }
    // With more than four previews, an index such as 4 has no price or heading; returning here
    // leaves the texts and buttons as they were and avoids reading past kCarousel.
    if (!BikePrice(BIKEIndex)) return;
    if (headingText) headingText->SetText(kCarousel[static_cast<size_t>(BIKEIndex)].heading);
    if (Purchased(BIKEIndex)) {
        Show(playButton, true);
        Show(buyButton, false);
        if (BIKEPriceDisplayText) BIKEPriceDisplayText->SetText("");
    } else {
        Show(buyButton, true);
        Show(playButton, false);
    }
}

// Takes no coins itself: it compares balance and price and opens one of two pop-ups. A balance
// equal to the price is enough, so 3000 coins suffice for entry 1.
void PlayerSelection_Script::purchaseBIKEs() {
    engine::Log("purchaseDog Index:" + std::to_string(BIKEIndex));
    const auto price = BikePrice(BIKEIndex);
    if (!price) return;
    if (coins::Balance() < *price)
        Show(buyPopUpFailed, true);
    else
        Show(buyPopUpSuccess, true);
}

void PlayerSelection_Script::ButtonClick() {
    sound::PlayClick(btnSound);
}
