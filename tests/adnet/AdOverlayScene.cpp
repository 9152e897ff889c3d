// A small windowed program: a white game screen under a bottom banner and an interstitial card one
// second into its countdown; writes a screenshot and quits.
//   ad_overlay_scene --screenshot FILE [--width N] [--height N]
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/platform/WindowedRuntime.h"
#include "engine/render/Renderer.h"
#include "kits/adnet/AdNetwork.h"
#include "kits/adnet/AdOverlayDrawing.h"
#include "kits/adnet/BannerView.h"
#include "kits/adnet/InterstitialAd.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string screenshot;
    for (size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == "--screenshot") screenshot = args[i + 1];
    if (screenshot.empty()) return 2;

    engine::Engine engine;
    engine.log.SetEcho(true);
    const engine::WindowedRuntime runtime =
        engine::CreateWindowedRuntime(engine, engine::ParseWindowOptions(args, engine.log));
    if (!runtime.platform) return 3;
    auto& network = engine.Add(std::make_unique<adnet::AdNetwork>(engine));
    network.SetLatency(0.0);
    network.SetCreative({"Huntdown", "New maps every season", "Huntdown - New maps every season"});
    // The game's screen: plain white, so the dimming shows.
    runtime.renderer->AddUiPass([](engine::Engine&, engine::UiBatch& batch) {
        batch.Rect({0, 0, adnet::kCanvasWidth, adnet::kCanvasHeight}, glm::vec4(1.0f));
    });
    adnet::InstallAdOverlay(*runtime.renderer);

    adnet::BannerView banner("hdn-app-7a31f0/banner/0001", adnet::AdSize::IABBanner(),
                             adnet::AdPosition::Bottom);
    adnet::InterstitialAd ad("hdn-app-7a31f0/interstitial/0001");
    banner.LoadAd(adnet::AdRequest::Builder().Build());
    ad.LoadAd(adnet::AdRequest::Builder().Build());
    engine.RunFixedFrames(1);
    ad.Show();
    engine.RunFixedFrames(60);
    return runtime.platform->Screenshot(screenshot) ? 0 : 4;
}
