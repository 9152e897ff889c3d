#pragma once
#include "engine/core/Component.h"

namespace engine {
class Camera;
}

namespace kit {

// A card's picture of a gun: its camera draws the model into the card's texture in the frame the
// picture first shows, then rests while the texture keeps what it drew, so an open store costs no 3D
// drawing frame after frame. Shown again, it draws again.
class KitCardPicture final : public engine::Component {
public:
    engine::Camera* lens = nullptr;
    const engine::GameObject* shownBy = nullptr;  // the widget that shows the texture

private:
    void OnUpdate() override;
    bool shown_ = false;
};

}  // namespace kit
