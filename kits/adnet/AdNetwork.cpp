/*
 * Simulates an ad network inside the game: it answers load requests with scripted or random
 * outcomes after a set latency and tracks what is on screen. Each ad is registered under an id,
 * and load and show calls change its record and queue its events. BeginFrame drives the rest in
 * order: keys, queued actions, due deliveries, then the reward countdown. The visible banner is
 * picked from the loaded records, while a single card holds the full-screen ad. Results and events
 * of load and show calls go through Schedule, so a caller is not called back from inside its own
 * call.
 */
#include "kits/adnet/AdNetwork.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <sstream>
#include <type_traits>
#include <utility>

#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "kits/adnet/AdUnitId.h"
#include "kits/adnet/BannerView.h"
#include "kits/adnet/InterstitialAd.h"
#include "kits/adnet/RewardedAd.h"

namespace adnet {

namespace {

// Frame times are sums of 1/60; a due time that the sum misses by rounding still counts as reached.
constexpr double kEpsilon = 1e-6;
// The one reward this network hands out, the same for both rewarded formats.
const Reward kHouseReward{"Reward", 1.0};

// Streams the value so that log lines stay short: 1.5 prints as "1.5", where std::to_string would
// give "1.500000".
std::string Number(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

}  // namespace

AdNetwork::AdNetwork(engine::Engine& engine) : engine_(engine) {
    requests_.reserve(kKeptRequests);
}

AdNetwork::~AdNetwork() {
    // Ads the caller still holds turn inert instead of pointing at a dead network.
    for (auto& [id, record] : ads_)
        std::visit(
            [](auto* ad) {
                // The link is private to AdHandle, which befriends this class, so it is reached
                // through the base type. With it cleared, the ad's later Release no longer calls
                // Unregister.
                AdHandle& handle = *ad;
                handle.network_ = nullptr;
            },
            record.owner);
}

AdNetwork& AdNetwork::Current() {
    auto& engine = engine::Engine::Current();
    return engine.Ensure<AdNetwork>(engine);
}

// Reports ready after the latency in force at the time of the call; an empty completion is
// accepted.
void AdNetwork::Initialize(std::function<void(const InitializationStatus&)> completion) {
    Schedule(latency_, [completion = std::move(completion)] {
        if (completion) completion(InitializationStatus{{{kAdapterName, AdapterState::Ready}}});
    });
}

bool AdNetwork::SetFillRate(double rate) {
    // Written as a negated range so that NaN, for which every comparison is false, is refused as
    // well. A refused value leaves the old rate in place.
    if (!(rate >= 0.0 && rate <= 1.0)) {
        engine_.log.Write("adnet: fill rate must be between 0 and 1, got " + Number(rate));
        return false;
    }
    fillRate_ = rate;
    return true;
}

bool AdNetwork::SetLatency(double seconds) {
    // NaN fails the comparison and infinity fails isfinite; either would give a due time that is
    // never reached.
    if (!(seconds >= 0.0 && std::isfinite(seconds))) {
        engine_.log.Write("adnet: latency must be a number of seconds from 0, got " + Number(seconds));
        return false;
    }
    latency_ = seconds;
    return true;
}

// Replaces any outcomes still queued. Loads use them up from the front, and once they run out the
// fill rate decides again.
void AdNetwork::Script(std::vector<Outcome> outcomes) {
    script_.assign(outcomes.begin(), outcomes.end());
}

void AdNetwork::SetCreative(AdCreative creative) {
    creative_ = std::move(creative);
}

// Closes the card if there is one, otherwise the top banner, and returns false if neither is up.
// Unlike a tap or a key, it does not ask whether closing is allowed yet.
bool AdNetwork::CloseShownAd() {
    if (card_) {
        CloseCard();
        return true;
    }
    const AdRecord* top = TopBanner();
    if (!top) return false;
    const std::uint64_t id = std::get<BannerView*>(top->owner)->id();
    // The banner is only hidden, not unloaded, so SetBannerHidden can bring it back without a new
    // load.
    Find(id)->hidden = true;
    Schedule(0.0, [this, id] { Raise(id, &BannerView::OnAdClosed); });
    return true;
}

bool AdNetwork::EarnShownReward() {
    if (!card_ || !card_->rewarded || card_->earned) return false;
    // Shortens the countdown to the time already elapsed instead of granting the reward here, so
    // FinishCountdown stays the one place that grants it. Ten seconds into a 30 second countdown,
    // it becomes 10 and is met at the next check. The minimum keeps a countdown that has already
    // run out from growing.
    card_->countdown = std::min(card_->countdown, Now() - card_->shownAt);
    return true;
}

// Returns whether the ad took the tap. A card takes every tap, even one that misses its close
// button, so nothing beneath it reacts; a banner takes only those inside its rectangle.
bool AdNetwork::HandleTap(float x, float y) {
    const AdOverlay overlay = Overlay();
    if (overlay.card.visible) {
        if (overlay.card.closeAllowed && overlay.card.closeButton.Contains(x, y)) CloseCard();
        return true;
    }
    if (!overlay.banner.visible || !overlay.banner.rect.Contains(x, y)) return false;
    // A visible banner in the overlay means TopBanner found a record, so the pointer is not null
    // here.
    const std::uint64_t id = std::get<BannerView*>(TopBanner()->owner)->id();
    Schedule(0.0, [this, id] { Raise(id, &BannerView::OnAdOpening); });
    return true;
}

bool AdNetwork::HandleKeys(bool back, bool press) {
    if (!card_ || !(back || press)) return false;
    const CardOverlay card = Overlay().card;
    // Back closes as soon as closing is allowed, which for a rewarded card is at once and forfeits
    // an unearned reward. Confirm also needs the countdown to be at zero, so a stray press does
    // not lose the reward.
    if (!card.closeAllowed || (!back && card.secondsLeft > 0.0)) return false;
    CloseCard();
    return true;
}

// Works out the picture afresh from the records, the card and the clock. HandleTap and HandleKeys
// use the same result, so what they react to matches what is described for drawing.
AdOverlay AdNetwork::Overlay() const {
    AdOverlay overlay;
    const engine::Rect canvas = engine::CanvasRect();
    overlay.screen = {canvas.x, canvas.y, canvas.width, canvas.height};
    const float screenWidth = overlay.screen.width, screenHeight = overlay.screen.height;
    if (const AdRecord* top = TopBanner()) {
        const BannerView& view = *std::get<BannerView*>(top->owner);
        const auto width = static_cast<float>(view.size().width);
        const auto height = static_cast<float>(view.size().height);
        const float y = view.position() == AdPosition::Top ? 0.0f : screenHeight - height;
        // Centred across the screen: a 320 wide banner on a 1280 wide canvas starts at x = 480.
        overlay.banner = {true, {(screenWidth - width) / 2.0f, y, width, height}, creative_.bannerText};
    }
    if (card_) {
        const double elapsed = Now() - card_->shownAt;
        auto& card = overlay.card;
        card.visible = true;
        card.format = card_->format;
        card.title = creative_.title;
        card.body = creative_.body;
        card.secondsLeft = card_->earned ? 0.0 : std::max(0.0, card_->countdown - elapsed);
        // Leaves 24 units to the top and right edges: on a 1280 wide canvas the button spans x
        // from 1184 to 1256.
        card.closeButton = {screenWidth - 96.0f, 24.0f, 72.0f, 72.0f};
        // Rewarded cards may be closed at any time, at the price of the reward.
        card.closeAllowed = card_->rewarded || elapsed + kEpsilon >= card_->countdown;
        card.rewardEarned = card_->earned;
    }
    return overlay;
}

// The card wins over a banner because it covers the screen.
std::string AdNetwork::showing() const {
    if (card_) return std::string(FormatName(card_->format));
    return TopBanner() ? "banner" : "none";
}

void AdNetwork::BeginFrame(engine::Engine&) {
    // Keys come before this frame's deliveries, so a card shown further down cannot be closed by a
    // press from this same frame.
    if (const auto* input = engine_.Find<engine::Input>()) {
        const engine::InputState& raw = input->raw();
        HandleKeys(raw.GetKeyDown(engine::Key::Escape) || raw.GetButtonDown(engine::GamepadButton::B),
                   raw.GetKeyDown(engine::Key::Enter) || raw.GetButtonDown(engine::GamepadButton::A));
    }
    // Actions queued from here on wait for the next frame.
    for (auto& action : std::exchange(actions_, {}))
        if (action) action();

    const double now = Now();
    const auto frame = engine_.time.frameCount;
    const auto waiting = [&](const Pending& p) { return p.notBeforeFrame > frame || p.due > now + kEpsilon; };
    // Moves the waiting entries to the front and the due ones to the back, keeping the order
    // within each group.
    const auto split = std::stable_partition(pending_.begin(), pending_.end(), waiting);
    std::vector<Pending> due(std::make_move_iterator(split), std::make_move_iterator(pending_.end()));
    pending_.erase(split, pending_.end());
    // Earlier due times go first. The sort is stable, so entries due at the same time keep the
    // order in which they were scheduled.
    std::stable_sort(due.begin(), due.end(),
                     [](const Pending& a, const Pending& b) { return a.due < b.due; });
    // The due entries were moved to their own vector, so a callback may schedule more work in
    // pending_ without disturbing this loop.
    for (auto& p : due) p.deliver();

    FinishCountdown();
}

std::uint64_t AdNetwork::Register(BannerView& ad) {
    return Add(&ad);
}
std::uint64_t AdNetwork::Register(InterstitialAd& ad) {
    return Add(&ad);
}
std::uint64_t AdNetwork::Register(RewardedAd& ad) {
    return Add(&ad);
}
std::uint64_t AdNetwork::Register(RewardedInterstitialAd& ad) {
    return Add(&ad);
}

// Ids only count up and are not reused, so an event still queued for a removed ad cannot reach a
// newer one. The record keeps a plain pointer and does not own the ad.
std::uint64_t AdNetwork::Add(Owner owner) {
    const std::uint64_t id = nextId_++;
    ads_.emplace(id, AdRecord{owner});
    return id;
}

void AdNetwork::Unregister(std::uint64_t id) {
    ads_.erase(id);
    // An ad removed while on screen takes its card with it, and no closing event follows because
    // its receiver is gone.
    if (card_ && card_->ad == id) card_.reset();
}

void AdNetwork::Enqueue(std::function<void()> action) {
    actions_.push_back(std::move(action));
}

void AdNetwork::Load(std::uint64_t id, const AdRequest& request) {
    AdRecord* record = Find(id);
    if (!record) return;
    // Stamps the record with this load's serial and marks it unloaded. A banner that is reloading
    // therefore leaves the screen until the new answer arrives.
    const std::uint64_t load = nextSerial_++;
    record->load = load;
    record->loaded = false;
    record->failsToShow = false;
    const auto [format, adUnitId] = std::visit(
        [](auto* ad) {
            using Ad = std::remove_pointer_t<decltype(ad)>;
            // The fallback for the one type that none of the three checks below matches.
            AdFormat adFormat = AdFormat::RewardedInterstitial;
            if constexpr (std::is_same_v<Ad, BannerView>) adFormat = AdFormat::Banner;
            if constexpr (std::is_same_v<Ad, InterstitialAd>) adFormat = AdFormat::Interstitial;
            if constexpr (std::is_same_v<Ad, RewardedAd>) adFormat = AdFormat::Rewarded;
            return std::pair{adFormat, ad->adUnitId()};
        },
        record->owner);
    StartLoad(format, adUnitId, request, [this, id, load](std::optional<AdError> error, bool failsToShow) {
        AdRecord* loaded = Find(id);
        // Drops answers for a removed ad or an outdated load. If Load is called twice before the
        // first answer, that answer carries the old serial and is ignored, so only the second one
        // raises an event.
        if (!loaded || loaded->load != load) return;
        if (!error) {
            loaded->loaded = true;
            loaded->failsToShow = failsToShow;
            // A fresh load puts the banner above those loaded or shown earlier.
            loaded->raised = nextRaise_++;
        }
        std::visit(
            [&](auto* ad) {
                using Ad = std::remove_pointer_t<decltype(ad)>;
                // Rewarded interstitials have no load events; they report through the completion
                // of LoadRewardedInterstitial.
                if constexpr (!std::is_same_v<Ad, RewardedInterstitialAd>) {
                    if (error)
                        Raise(id, &Ad::OnAdFailedToLoad, *error);
                    else
                        Raise(id, &Ad::OnAdLoaded);
                }
            },
            loaded->owner);
    });
}

// Here the ad object is created only once the load has succeeded, and ownership passes to the
// completion. If the completion does not keep the pointer, the ad is destroyed and unregisters
// itself.
void AdNetwork::LoadRewardedInterstitial(std::string adUnitId, const AdRequest& request,
                                         RewardedInterstitialAd::LoadCompletion completion) {
    StartLoad(
        AdFormat::RewardedInterstitial, adUnitId, request,
        [this, adUnitId, completion = std::move(completion)](std::optional<AdError> error, bool failsToShow) {
            if (!completion) return;
            if (error) {
                completion(nullptr, std::move(error));
                return;
            }
            auto ad =
                std::make_unique<RewardedInterstitialAd>(RewardedInterstitialAd::Key{}, *this, adUnitId);
            // Dereferenced without a check, so the constructor above must have registered the ad
            // with this network.
            AdRecord& record = *Find(ad->id());
            record.loaded = true;
            record.failsToShow = failsToShow;
            completion(std::move(ad), std::nullopt);
        });
}

bool AdNetwork::IsLoaded(std::uint64_t id) const {
    const AdRecord* record = Find(id);
    return record && record->loaded;
}

void AdNetwork::SetBannerHidden(std::uint64_t id, bool hidden) {
    AdRecord* record = Find(id);
    if (!record) return;
    record->hidden = hidden;
    // Showing a banner also raises it above the others; hiding leaves its rank alone.
    if (!hidden) record->raised = nextRaise_++;
}

void AdNetwork::ShowInterstitial(std::uint64_t id) {
    AdRecord* record = Find(id);
    if (!record || !record->loaded) return;
    const std::string& unit = std::get<InterstitialAd*>(record->owner)->adUnitId();
    // Returns before loaded is cleared, so the interstitial can still be shown once the other ad
    // closes.
    if (card_) {
        engine_.log.Write("adnet: interstitial " + unit + " not shown: another ad is on screen");
        return;
    }
    record->loaded = false;
    if (record->failsToShow) {
        engine_.log.Write("adnet: interstitial " + unit + " failed to show");
        return;
    }
    Present(id, AdFormat::Interstitial, {});
    Schedule(0.0, [this, id] { Raise(id, &InterstitialAd::OnAdOpening); });
}

// Returns the reason a show must be refused, or nothing if it may go ahead. The checks run in
// order, so an ad that is not loaded reports that even while another one is showing.
std::optional<AdError> AdNetwork::RefuseShow(AdRecord& record, std::string notReadyText) const {
    std::optional<AdError> error;
    if (!record.loaded)
        error = AdError{AdErrorCode::NotReady, std::move(notReadyText)};
    else if (card_)
        error = AdError{AdErrorCode::AlreadyShowing, "Another ad is already showing"};
    else if (record.failsToShow)
        error = AdError{AdErrorCode::ShowFailed, "Ad failed to show"};
    // A failed show uses up the ad and needs a new load, but one that merely met another ad on
    // screen stays loaded for a later try.
    if (error && error->code != AdErrorCode::AlreadyShowing) record.loaded = false;
    return error;
}

void AdNetwork::ShowRewarded(std::uint64_t id) {
    AdRecord* record = Find(id);
    if (!record) return;
    if (auto error = RefuseShow(*record, "Ad not ready")) {
        Schedule(0.0, [this, id, error = *error] { Raise(id, &RewardedAd::OnAdFailedToShow, error); });
        return;
    }
    // A load is good for one showing, so a second show call reports that the ad is not ready.
    record->loaded = false;
    Present(id, AdFormat::Rewarded, {});
}

void AdNetwork::ShowRewardedInterstitial(std::uint64_t id,
                                         RewardedInterstitialAd::RewardCompletion onReward) {
    AdRecord* record = Find(id);
    if (!record) return;
    if (auto error = RefuseShow(*record, "Ad has already been shown")) {
        Schedule(0.0, [this, id, error = *error] {
            Raise(id, &RewardedInterstitialAd::OnAdFailedToPresent, error);
        });
        return;
    }
    record->loaded = false;
    Present(id, AdFormat::RewardedInterstitial, std::move(onReward));
    Schedule(0.0, [this, id] { Raise(id, &RewardedInterstitialAd::OnAdPresented); });
}

// Records the request, decides its result now and schedules done with it. The flag given to done
// marks a load that succeeds but will fail when shown.
void AdNetwork::StartLoad(AdFormat format, const std::string& adUnitId, const AdRequest& request,
                          std::function<void(std::optional<AdError>, bool)> done) {
    // A record for tests and the console: the most recent requests, not every one of a long session.
    if (requests_.size() >= kKeptRequests) requests_.erase(requests_.begin());
    requests_.push_back({format, adUnitId, request.extras()});
    if (auto problem = AdUnitIdError(adUnitId, format)) {
        engine_.log.Write("adnet: " + *problem);
        // Nothing goes over the network, so the failure comes at once: next frame.
        Schedule(0.0, [done = std::move(done), error = AdError{AdErrorCode::InvalidRequest, *problem}] {
            done(error, false);
        });
        return;
    }
    // Taken before the timeout check, so a load that times out still uses up a scripted outcome,
    // while one with a malformed unit id does not.
    const Outcome outcome = NextOutcome();
    if (latency_ > kLoadTimeoutSeconds) {
        Schedule(kLoadTimeoutSeconds, [done = std::move(done)] {
            done(AdError{AdErrorCode::Timeout, "Network latency timeout"}, false);
        });
        return;
    }
    Schedule(latency_, [done = std::move(done), outcome] {
        if (outcome == Outcome::LoadFail)
            done(AdError{AdErrorCode::NoFill, "No fill"}, false);
        else
            done(std::nullopt, outcome == Outcome::ShowFail);
    });
}

Outcome AdNetwork::NextOutcome() {
    if (!script_.empty()) {
        const Outcome outcome = script_.front();
        script_.pop_front();
        return outcome;
    }
    // Only a fill rate strictly between 0 and 1 draws from the engine's random numbers, so the
    // default network leaves the game's random sequence alone.
    if (fillRate_ >= 1.0) return Outcome::LoadOk;
    if (fillRate_ <= 0.0) return Outcome::LoadFail;
    // At a rate of 0.25, a draw of 0.1 fills and a draw of 0.6 does not.
    return engine_.random.Range(0.0f, 1.0f) < fillRate_ ? Outcome::LoadOk : Outcome::LoadFail;
}

// The frame bound makes even a delay of 0 wait for a later frame, so the caller can finish setting
// up before its callback runs.
void AdNetwork::Schedule(double delaySeconds, std::function<void()> deliver) {
    pending_.push_back(
        {Now() + delaySeconds, engine_.time.frameCount + 1, nextSerial_++, std::move(deliver)});
}

// Looks the ad up at delivery time, so an event for an ad removed since is dropped. The check
// handed to the event lets it ask whether the ad still exists, as a handler may destroy the ad.
template <typename Ad, typename... Args, typename... Values>
void AdNetwork::Raise(std::uint64_t id, Event<Args...> Ad::*event, const Values&... values) {
    const AdRecord* record = Find(id);
    if (!record) return;
    Ad* ad = std::get<Ad*>(record->owner);
    (ad->*event).Raise([this, id] { return Find(id) != nullptr; }, values...);
}

AdNetwork::AdRecord* AdNetwork::Find(std::uint64_t id) {
    auto it = ads_.find(id);
    return it == ads_.end() ? nullptr : &it->second;
}

const AdNetwork::AdRecord* AdNetwork::Find(std::uint64_t id) const {
    auto it = ads_.find(id);
    return it == ads_.end() ? nullptr : &it->second;
}

// Picks the loaded, unhidden banner with the highest raise number, or null if there is none. With
// banners raised at 3 and 7, the second shows; hiding it uncovers the first.
const AdNetwork::AdRecord* AdNetwork::TopBanner() const {
    const AdRecord* top = nullptr;
    for (const auto& [id, record] : ads_)
        if (std::holds_alternative<BannerView*>(record.owner) && record.loaded && !record.hidden &&
            (!top || record.raised > top->raised))
            top = &record;
    return top;
}

// Callers must have made sure that no card is up, since this one would replace it without a
// closing event.
void AdNetwork::Present(std::uint64_t id, AdFormat format,
                        RewardedInterstitialAd::RewardCompletion onReward) {
    const bool rewarded = format != AdFormat::Interstitial;
    card_ = Card{id,
                 format,
                 Now(),
                 engine_.time.frameCount,
                 rewarded ? kRewardSeconds : kInterstitialCloseAfterSeconds,
                 rewarded,
                 false,
                 std::move(onReward)};
}

void AdNetwork::CloseCard() {
    // Copied first, because the card is gone by the time the event is delivered.
    const std::uint64_t id = card_->ad;
    const AdFormat format = card_->format;
    card_.reset();
    Schedule(0.0, [this, id, format] {
        if (format == AdFormat::Interstitial)
            Raise(id, &InterstitialAd::OnAdClosed);
        else if (format == AdFormat::Rewarded)
            Raise(id, &RewardedAd::OnAdClosed);
        else
            Raise(id, &RewardedInterstitialAd::OnAdDismissed);
    });
}

// Grants the reward once, when the countdown has run out. A card closed earlier no longer exists
// here, so it earns nothing.
void AdNetwork::FinishCountdown() {
    if (!card_ || !card_->rewarded || card_->earned) return;
    // Keeps the reward out of the frame in which the card appeared, even if the countdown has been
    // cut to zero.
    if (engine_.time.frameCount <= card_->shownFrame) return;
    if (Now() - card_->shownAt + kEpsilon < card_->countdown) return;
    // Set before the callbacks, so the reward counts as earned if one of them calls back into the
    // network.
    card_->earned = true;
    const std::uint64_t id = card_->ad;
    if (card_->format == AdFormat::Rewarded) {
        Raise(id, &RewardedAd::OnUserEarnedReward, kHouseReward);
    } else if (auto onReward = card_->onReward; onReward) {
        onReward(kHouseReward);
    }
}

}  // namespace adnet
