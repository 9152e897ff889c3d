/*
 * Builds a new ad request on each call, so a change to the stored setting counts from the next
 * one.
 */
#include "game/ads/AdRequests.h"

#include "engine/store/SettingsStore.h"
#include "game/progress/Keys.h"

namespace CorvaneGames {

adnet::AdRequest CreateAdRequest() {
    adnet::AdRequest::Builder builder;
    if (engine::Prefs().GetInt(keys::Gdpr) == 1) builder.AddExtra("npa", "1");
    return builder.Build();
}

}  // namespace CorvaneGames
