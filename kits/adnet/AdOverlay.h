#pragma once
#include <string>

#include "kits/adnet/AdTypes.h"

namespace adnet {

// The reference canvas the overlay is laid out for; origin top left, y down, like taps. On a window of
// another shape the canvas is wider or taller (AdOverlay::screen): the banner and the close button keep
// to its edges and the card to its middle.
inline constexpr float kCanvasWidth = 1280.0f;
inline constexpr float kCanvasHeight = 720.0f;

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    bool Contains(float px, float py) const {
        return px >= x && px < x + width && py >= y && py < y + height;
    }
};

struct BannerOverlay {
    bool visible = false;
    Rect rect;
    std::string text;
};

// A full-screen card (interstitial, rewarded or rewarded interstitial).
struct CardOverlay {
    bool visible = false;
    AdFormat format = AdFormat::Interstitial;
    std::string title;
    std::string body;
    // Until close is allowed (interstitial) or the reward is earned (rewarded formats); 0 after that.
    double secondsLeft = 0.0;
    Rect closeButton;
    bool closeAllowed = false;
    bool rewardEarned = false;
};

// What the network draws over the game; the card, when visible, covers the banner.
struct AdOverlay {
    BannerOverlay banner;
    CardOverlay card;
    Rect screen{0.0f, 0.0f, kCanvasWidth, kCanvasHeight};  // the whole canvas
};

}  // namespace adnet
