/*
 * Hands out the installed kit's rules, and turns the camera by the view kick only between BeginGui
 * and EndFrame, so kicks don't add up from frame to frame.
 */
#include "kits/shooter/ShooterKit.h"

#include "kits/shooter/KitPlayer.h"

namespace kit {

const KitRules& Rules() {
    static const KitRules none{};
    auto* kit = engine::Engine::HasCurrent() ? engine::Engine::Current().Find<ShooterKit>() : nullptr;
    return kit ? kit->rules : none;
}

void ShooterKit::SetViewPlayer(KitPlayer& player) {
    player_ = player.HandleAs<engine::Component>();
}

void ShooterKit::BeginGui(engine::Engine&) {
    auto* player = static_cast<KitPlayer*>(player_.get());
    if (!player || !player->camera) return;
    const glm::vec3 kick = player->viewKick();
    // A negligible kick leaves kicked_ empty, so EndFrame has nothing to restore.
    if (glm::dot(kick, kick) < 1e-6f) return;
    auto& view = player->camera->transform();
    unkicked_ = view.localRotation;
    kicked_ = player->camera->handle();
    view.localRotation = unkicked_ * engine::EulerDegrees(kick.x, kick.y, kick.z);
}

void ShooterKit::EndFrame(engine::Engine&) {
    // The handle test skips a camera destroyed since BeginGui.
    if (kicked_) kicked_->transform().localRotation = unkicked_;
    kicked_.reset();
}

}  // namespace kit
