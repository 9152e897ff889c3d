#pragma once
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/render/UiBatch.h"
#include "kits/adnet/AdOverlay.h"

namespace engine {
class Renderer;
}

namespace adnet {

inline constexpr glm::vec4 kBannerColor{0.08f, 0.10f, 0.14f, 1.0f};
inline constexpr glm::vec4 kAccentColor{0.96f, 0.58f, 0.12f, 1.0f};
inline constexpr glm::vec4 kDimColor{0.0f, 0.0f, 0.0f, 0.72f};
inline constexpr glm::vec4 kCardColor{0.11f, 0.13f, 0.18f, 1.0f};
inline constexpr glm::vec4 kCloseColor{0.92f, 0.92f, 0.92f, 1.0f};
inline constexpr glm::vec4 kCloseDisabledColor{0.32f, 0.32f, 0.34f, 0.85f};
// The card in the middle of the canvas.
inline constexpr Rect kCardRect{240.0f, 150.0f, 800.0f, 420.0f};

// "Reward in N s" / "Close in N s" with N rounded up, "Reward earned" once earned; empty when an
// interstitial may be closed.
std::string CardCountdownText(const CardOverlay& card);

// Draws the network's overlay in reference-canvas units: the banner strip at its rect, and a
// full-screen card over the dimmed game with title, body, countdown and the close button "X",
// greyed out until it may be pressed.
void DrawAdOverlay(const AdOverlay& overlay, engine::UiBatch& batch);

// Adds the overlay of the engine's network (when it has one, looked up every frame) to the
// renderer, under the console.
void InstallAdOverlay(engine::Renderer& renderer);

}  // namespace adnet
