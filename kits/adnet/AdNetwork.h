#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Engine.h"
#include "kits/adnet/AdOverlay.h"
#include "kits/adnet/AdRequest.h"
#include "kits/adnet/AdTypes.h"
#include "kits/adnet/RewardedInterstitialAd.h"

namespace adnet {

class BannerView;
class InterstitialAd;
class RewardedAd;

// The texts of the house ads the network serves.
struct AdCreative {
    std::string title = "House Ad";
    std::string body = "Thanks for playing!";
    std::string bannerText = "House Ad";
};

// One load request as the network saw it.
struct RequestRecord {
    AdFormat format = AdFormat::Banner;
    std::string adUnitId;
    std::map<std::string, std::string> extras;
};

// The local ad network: loads house ads after a latency in unscaled time, fills them by a fill rate
// or a script of outcomes, draws shown ads as its own overlay (exposed as data) and delivers every
// event and completion at the start of the first frame after it is due.
class AdNetwork final : public engine::Subsystem {
public:
    static constexpr double kDefaultLatencySeconds = 0.5;
    static constexpr double kLoadTimeoutSeconds = 30.0;
    static constexpr double kInterstitialCloseAfterSeconds = 5.0;
    static constexpr double kRewardSeconds = 15.0;
    static constexpr const char* kAdapterName = "HouseAds";

    explicit AdNetwork(engine::Engine& engine);
    ~AdNetwork() override;
    AdNetwork(const AdNetwork&) = delete;
    AdNetwork& operator=(const AdNetwork&) = delete;

    // The current engine's network; added to the engine on first use.
    static AdNetwork& Current();

    // The completion gets every adapter's state after the latency.
    void Initialize(std::function<void(const InitializationStatus&)> completion);

    // Configuration. Out-of-range values are refused with a log line and change nothing.
    bool SetFillRate(double rate);
    bool SetLatency(double seconds);
    // Outcomes for the next load requests, taken in order before the fill rate decides again;
    // replaces what was left of an earlier script.
    void Script(std::vector<Outcome> outcomes);
    void SetCreative(AdCreative creative);
    double fillRate() const { return fillRate_; }
    double latency() const { return latency_; }
    std::size_t scriptedLeft() const { return script_.size(); }

    // What the player does with the ad on screen.
    // Closes the full-screen ad (a rewarded one early earns nothing), or else the visible banner.
    bool CloseShownAd();
    // Ends the countdown of the rewarded ad on screen; the reward arrives next frame.
    bool EarnShownReward();
    // True when the tap hit the overlay or a full-screen ad covers the screen: the game ignores it.
    bool HandleTap(float x, float y);
    // The keys and gamepad buttons on a full-screen ad (read every frame from the raw input, which the
    // ad blocks for the game): Escape or B close it whenever its close button would, Enter or A only
    // once its countdown has run (an interstitial free to close, a reward earned).
    bool HandleKeys(bool back, bool press);
    bool IsCoveringScreen() const { return card_.has_value(); }
    AdOverlay Overlay() const;
    // "none", "banner" or the format of the full-screen ad on screen.
    std::string showing() const;
    // The load requests seen, oldest first: the most recent kKeptRequests of them, held in room set
    // aside once, so a long session's loads do not make it grow.
    static constexpr std::size_t kKeptRequests = 32;
    const std::vector<RequestRecord>& requests() const { return requests_; }

    void BeginFrame(engine::Engine&) override;

private:
    friend class AdHandle;
    friend class BannerView;
    friend class InterstitialAd;
    friend class RewardedAd;
    friend class RewardedInterstitialAd;
    friend class MainLoopExecutor;

    using Owner = std::variant<BannerView*, InterstitialAd*, RewardedAd*, RewardedInterstitialAd*>;
    struct AdRecord {
        Owner owner;
        std::uint64_t load = 0;  // serial of the current load; the result of an older one is dropped
        bool loaded = false;
        bool failsToShow = false;
        bool hidden = false;       // banners
        std::uint64_t raised = 0;  // banners: the latest shown one is on top
    };
    struct Pending {
        double due = 0.0;
        std::int64_t notBeforeFrame = 0;
        std::uint64_t serial = 0;
        std::function<void()> deliver;
    };
    struct Card {
        std::uint64_t ad = 0;
        AdFormat format = AdFormat::Interstitial;
        double shownAt = 0.0;
        std::int64_t shownFrame = 0;
        double countdown = 0.0;
        bool rewarded = false;
        bool earned = false;
        RewardedInterstitialAd::RewardCompletion onReward;
    };

    std::uint64_t Register(BannerView& ad);
    std::uint64_t Register(InterstitialAd& ad);
    std::uint64_t Register(RewardedAd& ad);
    std::uint64_t Register(RewardedInterstitialAd& ad);
    std::uint64_t Add(Owner owner);
    void Unregister(std::uint64_t id);
    void Enqueue(std::function<void()> action);

    void Load(std::uint64_t id, const AdRequest& request);
    void LoadRewardedInterstitial(std::string adUnitId, const AdRequest& request,
                                  RewardedInterstitialAd::LoadCompletion completion);
    bool IsLoaded(std::uint64_t id) const;
    void SetBannerHidden(std::uint64_t id, bool hidden);
    void ShowInterstitial(std::uint64_t id);
    void ShowRewarded(std::uint64_t id);
    void ShowRewardedInterstitial(std::uint64_t id, RewardedInterstitialAd::RewardCompletion onReward);

    // Decides a load of `format` for `adUnitId`: records it, then calls `done` when it is due with the
    // error, or with nothing and whether the ad will fail to show.
    void StartLoad(AdFormat format, const std::string& adUnitId, const AdRequest& request,
                   std::function<void(std::optional<AdError>, bool failsToShow)> done);
    Outcome NextOutcome();
    void Schedule(double delaySeconds, std::function<void()> deliver);
    template <typename Ad, typename... Args, typename... Values>
    void Raise(std::uint64_t id, Event<Args...> Ad::*event, const Values&... values);
    AdRecord* Find(std::uint64_t id);
    const AdRecord* Find(std::uint64_t id) const;
    const AdRecord* TopBanner() const;
    void Present(std::uint64_t id, AdFormat format, RewardedInterstitialAd::RewardCompletion onReward);
    // Why the ad can't be shown now, if it can't; every reason but another ad on screen uses it up.
    std::optional<AdError> RefuseShow(AdRecord& record, std::string notReadyText) const;
    void CloseCard();
    void FinishCountdown();
    double Now() const { return engine_.time.unscaledTime; }

    engine::Engine& engine_;
    double fillRate_ = 1.0;
    double latency_ = kDefaultLatencySeconds;
    std::deque<Outcome> script_;
    AdCreative creative_;
    std::map<std::uint64_t, AdRecord> ads_;
    std::uint64_t nextId_ = 1;
    std::uint64_t nextSerial_ = 1;
    std::uint64_t nextRaise_ = 1;
    std::vector<Pending> pending_;
    std::vector<std::function<void()>> actions_;
    std::optional<Card> card_;
    std::vector<RequestRecord> requests_;
};

}  // namespace adnet
