/*
 * Checks that a full-screen ad cuts the game off from its input while the ad itself and the
 * console keep theirs, and that a banner cuts off nothing. The tests run the game's engine
 * headless, queue raw events, step a frame so that they take effect, and then read the input as
 * the game would. The block ends in stages: the ad closes, whatever is still held stays hidden
 * until it is released, and only new presses get through.
 */
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/App.h"
#include "engine/input/Input.h"
#include "engine/platform/ConsoleOverlay.h"
#include "kits/adnet/AdNetwork.h"
#include "kits/adnet/BannerView.h"
#include "kits/adnet/InterstitialAd.h"

namespace {

using engine::GamepadAxis;
using engine::GamepadButton;
using engine::Key;
using engine::MouseButton;

// Turns seconds into frames for waits.
constexpr int kFps = 60;

// The game's own headless engine, its store in a directory of its own.
struct GameEngine {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's data.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("huntdown-adblock-" + std::to_string(getpid()));
    std::unique_ptr<engine::Engine> engine;
    engine::Input* input = nullptr;
    adnet::AdNetwork* network = nullptr;

    GameEngine() {
        app::Options options;
        options.headless = true;
        options.dataDir = dir;
        engine = app::CreateEngine(options);
        input = &engine->Get<engine::Input>();
        network = &engine->Get<adnet::AdNetwork>();
        // With no latency and a full fill rate, a requested ad is certain to be loaded after one
        // frame.
        network->SetLatency(0.0);
        network->SetFillRate(1.0);
    }
    ~GameEngine() {
        // The engine goes first, because its store lives in the directory removed next.
        engine.reset();
        std::filesystem::remove_all(dir);
    }
    void Frames(int n) { engine->RunFixedFrames(n); }
};

// True when the game reads any of what the test feeds in.
bool ReadsAnything(const engine::InputState& in) {
    // Mixes held state with things that last a single frame, such as the press of Space, the wheel
    // and the text, so it is meant to be asked right after the frame that took the events in. The
    // mouse position is left out on purpose, as it stays readable under an ad.
    return in.GetKey(Key::W) || in.GetKeyDown(Key::Space) || in.GetMouseButton(MouseButton::Left) ||
           in.mouseDelta() != glm::vec2(0.0f) || in.mouseWheel() != 0.0f || in.touchCount() > 0 ||
           !in.textInput().empty() || in.GetButton(GamepadButton::A) ||
           in.GetAxis(GamepadAxis::LeftX) != 0.0f;
}

// Events are only queued here and take effect with the next frame. W is not among them; the test
// presses it itself, earlier.
void FeedEverything(engine::Input& input) {
    input.QueueKey(Key::Space, true);
    input.QueueMouseButton(MouseButton::Left, true);
    input.QueueMouseMove({640, 360}, {12, -4});
    input.QueueWheel(1.0f);
    input.QueueTouch(0, {200, 300}, engine::TouchPhase::Began);
    input.QueueText("w");
    input.QueueGamepadButton(GamepadButton::A, true);
    input.QueueGamepadAxis(GamepadAxis::LeftX, 0.8f);
}

// Undoes just what stays held. Mouse movement, wheel and text are over after their frame and need
// no release.
void ReleaseEverything(engine::Input& input) {
    input.QueueKey(Key::Space, false);
    input.QueueMouseButton(MouseButton::Left, false);
    input.QueueTouch(0, {200, 300}, engine::TouchPhase::Ended);
    input.QueueGamepadButton(GamepadButton::A, false);
    input.QueueGamepadAxis(GamepadAxis::LeftX, 0.0f);
}

}  // namespace

TEST(AdInputBlock, TheGameReadsNoInputUnderAFullScreenAdAndAgainOnceItIsClosed) {
    GameEngine g;
    auto& console = g.engine->Add(std::make_unique<engine::ConsoleOverlay>());
    adnet::InterstitialAd ad("hdn-app-7a31f0/interstitial/0001");
    ad.LoadAd(adnet::AdRequest::Builder().Build());
    // Pressed a frame before the ad shows, so it covers a key the game has already seen go down,
    // unlike those fed in later.
    g.input->QueueKey(Key::W, true);  // walking when the ad comes up
    g.Frames(1);
    ASSERT_TRUE(ad.IsLoaded());
    EXPECT_TRUE(g.input->GetKey(Key::W));

    ad.Show();
    // Holds at once, before any frame runs, so the events queued next fall entirely under the ad.
    ASSERT_TRUE(g.network->IsCoveringScreen());
    FeedEverything(*g.input);
    g.Frames(1);
    EXPECT_TRUE(g.input->blocked());
    EXPECT_FALSE(ReadsAnything(*g.input));
    EXPECT_EQ(g.input->mousePosition(), glm::vec2(640, 360)) << "where the pointer is is no input";
    // The raw state bypasses the block, which is what lets the console and the ad's button work.
    EXPECT_TRUE(g.input->raw().GetKeyDown(Key::Space)) << "events still arrive";
    EXPECT_EQ(g.input->raw().touchCount(), 1);

    // The console works over the ad (and, open, it has the keyboard: it is closed again).
    g.input->QueueKey(Key::Backquote, true);
    g.Frames(1);
    EXPECT_TRUE(console.open());
    g.input->QueueKey(Key::Backquote, false);
    g.Frames(1);
    // The console toggles on a press, so the key has to be released in between for this to count
    // as a second one.
    g.input->QueueKey(Key::Backquote, true);
    g.Frames(1);
    EXPECT_FALSE(console.open());
    g.input->QueueKey(Key::Backquote, false);

    // Taps still reach the ad's close button once it may be pressed.
    g.Frames(5 * kFps);
    const adnet::Rect close = g.network->Overlay().card.closeButton;
    // Aims at the middle of the button, taken from the overlay's current layout and not from fixed
    // coordinates.
    g.input->QueueTap({close.x + close.width / 2, close.y + close.height / 2});
    g.Frames(1);
    EXPECT_FALSE(g.network->IsCoveringScreen());
    EXPECT_FALSE(ReadsAnything(*g.input)) << "the frame that closed the ad is still the ad's";

    // What was held under the ad stays hidden until released, its release included.
    g.Frames(1);
    // The block is lifted, but W, Space, the mouse button, the touch and the gamepad are still
    // held from before and read as nothing.
    EXPECT_FALSE(g.input->blocked());
    EXPECT_FALSE(ReadsAnything(*g.input));
    ReleaseEverything(*g.input);
    g.input->QueueKey(Key::W, false);
    g.Frames(1);
    // Even W, whose press the game did see, gives no key-up. Code that waits for a release cannot
    // count on one when an ad comes in between.
    EXPECT_FALSE(g.input->GetKeyUp(Key::W));
    EXPECT_FALSE(g.input->GetKeyUp(Key::Space));
    EXPECT_FALSE(g.input->GetMouseButtonUp(MouseButton::Left));
    EXPECT_EQ(g.input->touchCount(), 0);

    // Then input flows again.
    g.input->QueueKey(Key::W, true);
    FeedEverything(*g.input);
    g.Frames(1);
    // A key-down needs a fresh press, so this also proves that the releases above were taken in
    // although they were hidden.
    EXPECT_TRUE(g.input->GetKeyDown(Key::W));
    EXPECT_TRUE(g.input->GetKeyDown(Key::Space));
    EXPECT_TRUE(g.input->GetMouseButtonDown(MouseButton::Left));
    EXPECT_EQ(g.input->mouseDelta(), glm::vec2(12, -4));
    EXPECT_EQ(g.input->mouseWheel(), 1.0f);
    ASSERT_EQ(g.input->touchCount(), 1);
    EXPECT_EQ(g.input->GetTouch(0).phase, engine::TouchPhase::Began);
    EXPECT_EQ(g.input->textInput(), "w");
    EXPECT_TRUE(g.input->GetButtonDown(GamepadButton::A));
    EXPECT_EQ(g.input->GetAxis(GamepadAxis::LeftX), 0.8f);
}

TEST(AdInputBlock, ABannerBlocksNothing) {
    GameEngine g;
    adnet::BannerView banner("hdn-app-7a31f0/banner/0001", adnet::AdSize::IABBanner(),
                             adnet::AdPosition::Top);
    banner.LoadAd(adnet::AdRequest::Builder().Build());
    g.Frames(1);
    // Makes sure that the banner really is on screen; otherwise the checks below would pass
    // without testing anything.
    ASSERT_TRUE(g.network->Overlay().banner.visible);
    FeedEverything(*g.input);
    g.Frames(1);
    EXPECT_FALSE(g.input->blocked());
    EXPECT_TRUE(ReadsAnything(*g.input));
}
