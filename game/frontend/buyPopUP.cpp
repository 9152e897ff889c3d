/*
 * Settles a purchase for the entry held in PlayerSelection_Script::BIKEIndex when the button is
 * pressed, then returns to the carousel.
 */
#include "game/frontend/buyPopUP.h"

#include "engine/core/Engine.h"
#include "engine/store/SettingsStore.h"
#include "game/frontend/Panels.h"
#include "game/frontend/PlayerSelection_Script.h"
#include "game/progress/Coins.h"
#include "game/progress/Keys.h"

void buyPopUP::BtnController(std::string_view btnName) {
    const int entry = PlayerSelection_Script::BIKEIndex;
    if (btnName == "Yes") {
        const auto price = PlayerSelection_Script::BikePrice(entry);
        if (!price) {
            engine::Log("buyPopUP: carousel entry " + std::to_string(entry) + " has no price");
        } else {
            engine::Prefs().SetInt(keys::BikePurchased(entry), 1);
            // Change takes a signed amount: entry 2 costs 5000, so -5000 is passed.
            coins::Change(-*price);
            engine::Log("Yes :" + std::to_string(entry));
        }
    } else if (btnName != "No") {
        // Unknown names leave the pop-up open; "No" and an entry without a price still close it.
        return;
    }
    frontend::Show(dogSelection, true);
    gameObject().SetActive(false);
}
