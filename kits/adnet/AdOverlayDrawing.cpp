/*
 * Turns the overlay data of the ad network into rectangles and texts in a UI batch.
 * InstallAdOverlay registers a callback that fetches a fresh overlay each time it runs and hands
 * it to DrawAdOverlay, which draws the visible parts through DrawBanner and DrawCard. Nothing is
 * remembered between calls, so countdown and button state come from the overlay alone. The order
 * of the batch calls matters, since later shapes have to cover earlier ones.
 */
#include "kits/adnet/AdOverlayDrawing.h"

#include <cmath>

#include "engine/render/Renderer.h"
#include "kits/adnet/AdNetwork.h"

namespace adnet {

namespace {

using Align = engine::UiText::Align;

constexpr glm::vec4 kTextColor{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kBodyColor{0.82f, 0.85f, 0.90f, 1.0f};
constexpr glm::vec4 kBadgeTextColor{0.08f, 0.08f, 0.08f, 1.0f};
constexpr glm::vec4 kCloseTextColor{0.10f, 0.10f, 0.12f, 1.0f};
constexpr glm::vec4 kCloseDisabledTextColor{0.58f, 0.58f, 0.60f, 1.0f};
constexpr float kBorder = 3.0f;

glm::vec4 Box(const Rect& r) {
    return {r.x, r.y, r.width, r.height};
}

void Text(engine::UiBatch& batch, std::string text, glm::vec4 rect, float size, glm::vec4 color, Align align,
          bool bold) {
    batch.Add(engine::UiText{std::move(text), rect, size, color, align, bold, nullptr});
}

// The small "Ad" mark that tells a house ad from the game's own panels.
void Badge(engine::UiBatch& batch, glm::vec2 at, float height) {
    const glm::vec4 rect{at.x, at.y, height * 1.2f, height};
    batch.Rect(rect, kAccentColor);
    Text(batch, "Ad", rect, height * 0.62f, kBadgeTextColor, Align::MiddleCenter, true);
}

void DrawBanner(const BannerOverlay& banner, engine::UiBatch& batch) {
    const Rect& r = banner.rect;
    batch.Rect(Box(r), kAccentColor);
    // Laid over the accent rectangle and inset by kBorder on each side, so what stays visible of
    // the first one is a 3-unit frame.
    batch.Rect({r.x + kBorder, r.y + kBorder, r.width - 2 * kBorder, r.height - 2 * kBorder}, kBannerColor);
    const float badge = r.height * 0.4f;
    Badge(batch, {r.x + 8.0f, r.y + (r.height - badge) / 2.0f}, badge);
    // Leaves 8 units on either side of the badge: at a height of 60 the badge is 24 high and 28.8
    // wide, so the text starts 44.8 from the left edge.
    const float textLeft = r.x + 16.0f + badge * 1.2f;
    Text(batch, banner.text, {textLeft, r.y, r.x + r.width - textLeft - 8.0f, r.height}, r.height * 0.36f,
         kTextColor, Align::MiddleCenter, true);
}

void DrawCard(const CardOverlay& card, const Rect& screen, engine::UiBatch& batch) {
    batch.Rect(Box(screen), kDimColor);
    // In the middle of a screen of any shape.
    const Rect c{kCardRect.x + (screen.width - kCanvasWidth) / 2.0f,
                 kCardRect.y + (screen.height - kCanvasHeight) / 2.0f, kCardRect.width, kCardRect.height};
    batch.Rect(Box(c), kCardColor);
    batch.Rect({c.x, c.y, c.width, 8.0f}, kAccentColor);
    Badge(batch, {c.x + 20.0f, c.y + 28.0f}, 30.0f);
    Text(batch, card.title, {c.x + 40.0f, c.y + 70.0f, c.width - 80.0f, 70.0f}, 52.0f, kTextColor,
         Align::MiddleCenter, true);
    Text(batch, card.body, {c.x + 40.0f, c.y + 160.0f, c.width - 80.0f, 140.0f}, 28.0f, kBodyColor,
         Align::UpperCenter, false);
    if (const std::string countdown = CardCountdownText(card); !countdown.empty())
        Text(batch, countdown, {c.x + 40.0f, c.y + c.height - 80.0f, c.width - 80.0f, 50.0f}, 26.0f,
             kAccentColor, Align::MiddleCenter, true);

    // The button rect is used as it comes, without the card's shift, because it is already in
    // screen coordinates.
    const Rect& x = card.closeButton;
    batch.Rect(Box(x), card.closeAllowed ? kCloseColor : kCloseDisabledColor);
    Text(batch, "X", Box(x), x.height * 0.6f, card.closeAllowed ? kCloseTextColor : kCloseDisabledTextColor,
         Align::MiddleCenter, true);
}

}  // namespace

std::string CardCountdownText(const CardOverlay& card) {
    const bool rewarded = card.format != AdFormat::Interstitial;
    // Tested before the seconds, which are 0 once the reward is earned and would give an empty
    // text.
    if (rewarded && card.rewardEarned) return "Reward earned";
    if (card.secondsLeft <= 0.0) return {};
    // Rounding up means 4.2 reads as 5 s, and the last fraction of a second as 1 s, not 0 s.
    const auto seconds = static_cast<long>(std::ceil(card.secondsLeft));
    return std::string(rewarded ? "Reward in " : "Close in ") + std::to_string(seconds) + " s";
}

void DrawAdOverlay(const AdOverlay& overlay, engine::UiBatch& batch) {
    if (overlay.banner.visible) DrawBanner(overlay.banner, batch);
    // The card dims everything under it, the banner included.
    if (overlay.card.visible) DrawCard(overlay.card, overlay.screen, batch);
}

void InstallAdOverlay(engine::Renderer& renderer) {
    renderer.AddOverlay([](engine::Engine& engine, engine::UiBatch& batch) {
        // Find may give null, and then nothing is drawn; AdNetwork::Current would add a network
        // just by drawing.
        if (const auto* network = engine.Find<AdNetwork>()) DrawAdOverlay(network->Overlay(), batch);
    });
}

}  // namespace adnet
