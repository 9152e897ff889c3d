/*
 * Turns the network's overlay state into a list of drawing commands and inspects that list, so no
 * window or renderer is needed. Ads are loaded, shown and advanced by frames; the current state is
 * then drawn into a fresh batch and searched by exact rectangle or exact text. A batch is a
 * snapshot, so it has to be drawn again after each change. Position in the batch stands for depth,
 * since later commands cover earlier ones.
 */
#include <optional>

#include <gtest/gtest.h>

#include "kits/adnet/AdOverlayDrawing.h"
#include "kits/adnet/BannerView.h"
#include "kits/adnet/InterstitialAd.h"
#include "kits/adnet/RewardedAd.h"
#include "tests/adnet/AdNetFixture.h"

using namespace adnet;
using namespace adnet::testing;

namespace {

// Has to match the engine's fixed step, because the tests turn seconds into frame counts with it.
constexpr int kFps = 60;

// In the resulting vector z is the width and w the height, not the far corner.
glm::vec4 Box(const Rect& r) {
    return {r.x, r.y, r.width, r.height};
}

// The match is exact, without tolerance, so pass a rectangle from the overlay state or the shared
// constants. The first match in draw order is returned as a copy, which stays valid when the batch
// is replaced.
std::optional<engine::UiQuad> QuadAt(const engine::UiBatch& batch, glm::vec4 rect) {
    for (const auto& command : batch.commands())
        if (const auto* quad = std::get_if<engine::UiQuad>(&command); quad && quad->rect == rect)
            return *quad;
    return std::nullopt;
}

// The whole text must match, so a countdown is found only with its exact number.
std::optional<engine::UiText> TextOf(const engine::UiBatch& batch, const std::string& text) {
    for (const auto& command : batch.commands())
        if (const auto* t = std::get_if<engine::UiText>(&command); t && t->text == text) return *t;
    return std::nullopt;
}

// Where a command sits in the batch: later ones draw on top.
int IndexOfQuad(const engine::UiBatch& batch, glm::vec4 rect) {
    // An absent quad gives -1, which compares below every real index.
    for (size_t i = 0; i < batch.commands().size(); ++i)
        if (const auto* quad = std::get_if<engine::UiQuad>(&batch.commands()[i]); quad && quad->rect == rect)
            return static_cast<int>(i);
    return -1;
}

engine::UiBatch Draw(const AdNetwork& network) {
    engine::UiBatch batch;
    DrawAdOverlay(network.Overlay(), batch);
    return batch;
}

// With no latency an ad is ready one frame after its load. The creative's texts are, in order, the
// card's title, its body and the banner's line.
struct OverlayFixture : AdNetFixture {
    OverlayFixture() {
        network.SetLatency(0.0);
        network.SetCreative({"Huntdown", "New maps every season", "Huntdown - New maps every season"});
    }
};

}  // namespace

TEST(AdOverlayDrawing, NothingOnScreenDrawsNothing) {
    OverlayFixture f;
    EXPECT_TRUE(Draw(f.network).commands().empty());
}

TEST(AdOverlayDrawing, BannerIsAStripAtItsRectWithTheBannerText) {
    OverlayFixture f;
    BannerView banner(kBannerId, AdSize::IABBanner(), AdPosition::Bottom);
    banner.LoadAd(AdRequest::Builder().Build());
    f.Frames(1);
    const BannerOverlay shown = f.network.Overlay().banner;
    ASSERT_TRUE(shown.visible);
    // Centred at the bottom: 406 + 468 + 406 = 1280 across and 660 + 60 = 720 down.
    EXPECT_EQ(Box(shown.rect), glm::vec4(406, 660, 468, 60));

    const engine::UiBatch batch = Draw(f.network);
    const auto strip = QuadAt(batch, Box(shown.rect));
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->color, kAccentColor);
    const auto text = TextOf(batch, "Huntdown - New maps every season");
    ASSERT_TRUE(text);
    // The text stays inside the strip.
    EXPECT_GE(text->rect.x, shown.rect.x);
    // The text may be inset at the sides, but it takes the strip's full height.
    EXPECT_LE(text->rect.x + text->rect.z, shown.rect.x + shown.rect.width);
    EXPECT_EQ(text->rect.y, shown.rect.y);
    EXPECT_EQ(text->rect.w, shown.rect.height);
    EXPECT_FALSE(QuadAt(batch, {0, 0, kCanvasWidth, kCanvasHeight})) << "a banner does not dim the game";

    // Hiding needs no frame to take effect: the next drawing is already empty.
    banner.Hide();
    EXPECT_TRUE(Draw(f.network).commands().empty());
}

TEST(AdOverlayDrawing, InterstitialCardDimsTheGameOverTheBannerAndEnablesCloseAfterItsCountdown) {
    OverlayFixture f;
    BannerView banner(kBannerId, AdSize::IABBanner(), AdPosition::Top);
    InterstitialAd ad(kInterstitialId);
    banner.LoadAd(AdRequest::Builder().Build());
    ad.LoadAd(AdRequest::Builder().Build());
    f.Frames(1);
    ad.Show();
    f.Frames(kFps);  // one second of the five

    engine::UiBatch batch = Draw(f.network);
    // This copy is used to the end of the test for the button's place, which does not move as the
    // countdown runs.
    const CardOverlay card = f.network.Overlay().card;
    const glm::vec4 screen{0, 0, kCanvasWidth, kCanvasHeight};
    // Fatal, because the next line reads through the result.
    ASSERT_TRUE(QuadAt(batch, screen));
    EXPECT_EQ(QuadAt(batch, screen)->color, kDimColor);
    // The order is banner, dimming, card: the banner is darkened with the game while the card
    // stays bright.
    EXPECT_LT(IndexOfQuad(batch, Box(f.network.Overlay().banner.rect)), IndexOfQuad(batch, screen));
    EXPECT_LT(IndexOfQuad(batch, screen), IndexOfQuad(batch, Box(kCardRect)));
    EXPECT_EQ(QuadAt(batch, Box(kCardRect))->color, kCardColor);
    EXPECT_TRUE(TextOf(batch, "Huntdown"));
    EXPECT_TRUE(TextOf(batch, "New maps every season"));
    EXPECT_TRUE(TextOf(batch, "Close in 4 s"));
    ASSERT_TRUE(QuadAt(batch, Box(card.closeButton)));
    EXPECT_EQ(QuadAt(batch, Box(card.closeButton))->color, kCloseDisabledColor);
    const auto x = TextOf(batch, "X");
    ASSERT_TRUE(x);
    EXPECT_EQ(x->rect, Box(card.closeButton));
    // The close button is drawn last, so nothing covers it.
    EXPECT_EQ(IndexOfQuad(batch, Box(card.closeButton)), static_cast<int>(batch.commands().size()) - 2);

    // 60 + 240 frames make the full five seconds, at which the button turns active and the
    // countdown text disappears instead of reading 0.
    f.Frames(4 * kFps);
    batch = Draw(f.network);
    EXPECT_EQ(QuadAt(batch, Box(card.closeButton))->color, kCloseColor);
    EXPECT_FALSE(TextOf(batch, "Close in 0 s"));
    EXPECT_EQ(TextOf(batch, "X")->color.a, 1.0f);

    EXPECT_TRUE(f.network.HandleTap(card.closeButton.x + 10, card.closeButton.y + 10));
    batch = Draw(f.network);
    EXPECT_FALSE(QuadAt(batch, screen)) << "the card is gone, the banner stays";
    EXPECT_TRUE(QuadAt(batch, Box(f.network.Overlay().banner.rect)));
}

TEST(AdOverlayDrawing, RewardedCardCountsDownToTheReward) {
    OverlayFixture f;
    RewardedAd ad(kRewardedId);
    ad.LoadAd(AdRequest::Builder().Build());
    f.Frames(1);
    ad.Show();
    // Drawn before any frame has passed, so the countdown still has its full 15 seconds.
    EXPECT_TRUE(TextOf(Draw(f.network), "Reward in 15 s"));
    // Rewarded ads may be closed at once, for nothing.
    EXPECT_EQ(QuadAt(Draw(f.network), Box(f.network.Overlay().card.closeButton))->color, kCloseColor);
    f.Frames(15 * kFps + 1);
    EXPECT_TRUE(TextOf(Draw(f.network), "Reward earned"));
}

TEST(AdOverlayDrawing, CountdownTextRoundsUpAndNamesWhatItCountsTo) {
    struct Case {
        AdFormat format;
        double secondsLeft;
        bool earned;
        const char* text;
    };
    // Rounding up keeps a 0 from showing while time is left: 4.01 reads as 5 and 0.2 as 1. At zero
    // an interstitial has no text, while a rewarded card tells of the reward.
    for (auto [format, secondsLeft, earned, text] :
         {Case{AdFormat::Interstitial, 5.0, false, "Close in 5 s"},
          {AdFormat::Interstitial, 4.01, false, "Close in 5 s"},
          {AdFormat::Interstitial, 0.0, false, ""},
          {AdFormat::Rewarded, 14.5, false, "Reward in 15 s"},
          {AdFormat::RewardedInterstitial, 0.2, false, "Reward in 1 s"},
          {AdFormat::Rewarded, 0.0, true, "Reward earned"}}) {
        // Filled in by hand, since the text depends on these fields alone and needs no network.
        CardOverlay card;
        card.visible = true;
        card.format = format;
        card.secondsLeft = secondsLeft;
        card.rewardEarned = earned;
        EXPECT_EQ(CardCountdownText(card), text) << secondsLeft;
    }
}
