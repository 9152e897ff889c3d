#pragma once

namespace engine {
class Console;
}

namespace scenes {

// "navigator.shown", "navigator.markers", "radar.near" and "radar.far"; they read the active scene.
void RegisterAidValues(engine::Console& console);

}  // namespace scenes
