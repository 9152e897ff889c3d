#pragma once
#include "engine/core/Component.h"

namespace engine {
class Button;
}

namespace kit {

// Sits beside an on-screen fire button, whose clicks call FirePlayerWeapon: while the button is held an
// automatic weapon keeps firing at its own rate, as a held trigger does.
class KitFireButton final : public engine::Component {
public:
    engine::Button* button = nullptr;  // the object's own button when not set

    // Fires the player's current weapon once: a click of the button.
    static void FirePlayerWeapon();

private:
    void OnCreate() override;
    void OnUpdate() override;
};

}  // namespace kit
