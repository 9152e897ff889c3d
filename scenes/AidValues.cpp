/*
 * Registers four named console values that report on the map aids. Their callbacks search the
 * current engine for the component when the console reads the value, not at registration, so no
 * pointer into an unloaded scene is kept. Where the component is absent, the value is false or
 * zero.
 */
#include "scenes/AidValues.h"

#include "engine/console/Console.h"
#include "engine/core/Engine.h"
#include "game/mission/Navigation.h"
#include "game/mission/Radar.h"

namespace scenes {

void RegisterAidValues(engine::Console& console) {
    // The callbacks below take this lookup by copy, as the local is gone once registration
    // returns.
    auto navigator = [] { return engine::Engine::Current().FindObjectOfType<Navigation>(); };
    auto radar = [] { return engine::Engine::Current().FindObjectOfType<Radar>(); };
    console.RegisterValue("navigator.shown", [navigator] {
        auto* n = navigator();
        return engine::ConsoleValue{n && n->isMapShown};
    });
    console.RegisterValue("navigator.markers", [navigator] {
        auto* n = navigator();
        return engine::ConsoleValue{static_cast<double>(n ? n->markersDrawn() : 0)};
    });
    console.RegisterValue("radar.near", [radar] {
        auto* r = radar();
        return engine::ConsoleValue{static_cast<double>(r ? r->nearShown() : 0)};
    });
    console.RegisterValue("radar.far", [radar] {
        auto* r = radar();
        return engine::ConsoleValue{static_cast<double>(r ? r->farShown() : 0)};
    });
}

}  // namespace scenes
