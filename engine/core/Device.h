#pragma once
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

// What the game asks of the device besides the window: open a link in the browser or store app,
// and keep the screen from dimming. The platform layer adds a subclass that does it for real;
// this one only remembers the requests, for headless runs and tests.
class Device : public Subsystem {
public:
    virtual void OpenURL(const std::string& url) { openedUrls.push_back(url); }
    virtual void SetNeverSleep() { neverSleep = true; }

    std::vector<std::string> openedUrls;
    bool neverSleep = false;
};

// The running engine's device, if one was added (engine.Add<Device>(...)).
inline Device* FindDevice() {
    return Engine::HasCurrent() ? Engine::Current().Find<Device>() : nullptr;
}

}  // namespace engine
