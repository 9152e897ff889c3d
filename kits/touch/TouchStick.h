#pragma once
#include <glm/glm.hpp>

#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace touch {

// An on-screen stick. A move stick reports how far the finger is from where it went down, up to
// `radius` canvas units, as -1..1 on each axis (x right, y forward). A look pad reports the finger's
// travel since the last frame in canvas units. A look pad lies behind the buttons: it takes a touch
// only where no other control is shown over it, so a press of a button is never also a look, and a
// hidden button leaves no hole in it.
class TouchStick final : public engine::Selectable, public engine::RaycastFilter {
public:
    enum class Kind { Move, Look };
    explicit TouchStick(Kind k = Kind::Move) : kind(k) {}

    Kind kind;
    float radius = 90.0f;

    glm::vec2 value() const { return value_; }
    // The look travel gathered since the last call.
    glm::vec2 TakeLookDelta();

    void PointerDown(glm::vec2 p) override;
    void PointerDrag(glm::vec2 p) override;
    void PointerUp(glm::vec2 p, bool over) override;
    bool IsRaycastLocationValid(glm::vec2 point) const override;

private:
    // The controls read the sticks that are switched on; each joins them when enabled.
    void OnEnable() override;
    void OnDisable() override;
    glm::vec2 origin_{0.0f};
    glm::vec2 last_{0.0f};
    glm::vec2 value_{0.0f};
    glm::vec2 lookDelta_{0.0f};
};

}  // namespace touch
