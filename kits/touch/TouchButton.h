#pragma once
#include <cstdint>
#include <utility>

#include "engine/ui/Selectable.h"
#include "kits/touch/Action.h"

namespace touch {

// An on-screen button: held while a finger (or the mouse) is down on it.
class TouchButton final : public engine::Selectable {
public:
    explicit TouchButton(Control c = Control::Fire) : control(c) {}

    Control control;
    // Run and crouch buttons stay on after a tap and go off with the next one.
    bool latching = false;

    bool held() const { return latching ? latched_ : pressed(); }
    // Presses since the last call; a tap that goes down and up inside one frame still counts.
    int TakePresses() { return std::exchange(presses_, 0); }

    void PointerDown(glm::vec2 p) override;
    void PointerUp(glm::vec2 p, bool over) override;

private:
    // The controls read the buttons that are switched on; each joins them when enabled.
    void OnEnable() override;
    void OnDisable() override;
    int presses_ = 0;
    bool latched_ = false;
};

}  // namespace touch
