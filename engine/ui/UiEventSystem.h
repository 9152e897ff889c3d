#pragma once
#include <functional>
#include <map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/ui/Selectable.h"

namespace engine {

// Turns the frame's touches into presses, drags and clicks on UI controls. Add it after Input.
class UiEventSystem final : public Subsystem {
public:
    // A filter that claims a point first (an ad on screen); touches it claims never reach the game's UI.
    void AddOverlay(std::function<bool(glm::vec2)> claims) { overlays_.push_back(std::move(claims)); }
    bool ClaimedByOverlay(glm::vec2 point) const;

    // The control a tap at the point would reach: the first control up the hierarchy of the front widget.
    static Selectable* ControlAt(glm::vec2 point);

    void BeginFrame(Engine& engine) override;
    void SceneUnloading(Engine&, Scene&) override { pressed_.clear(); }

private:
    std::vector<std::function<bool(glm::vec2)>> overlays_;
    std::map<int, Handle<Selectable>> pressed_;
};

}  // namespace engine
