/*
 * Tells the player, in a panel drawn over the game, when the settings store is not simply saving.
 * Each drawn frame the overlay passes the store's status and the unscaled time to the timer, which
 * words the notice through NoticeFor and works out its opacity, and Draw paints the result. The
 * timer restarts whenever the status differs from the one it last saw.
 */
#include "app/SaveNotice.h"

#include <algorithm>
#include <cctype>

#include "engine/render/Renderer.h"

namespace app {

namespace {

using State = engine::StoreStatus::State;

// Low in the middle, where the menus, the splash and the mission's controls leave room.
constexpr glm::vec4 kPanel{290.0f, 510.0f, 700.0f, 86.0f};
constexpr glm::vec4 kPanelColor{0.16f, 0.13f, 0.07f, 0.94f};
constexpr glm::vec4 kWarningColor{1.0f, 0.78f, 0.25f, 1.0f};
constexpr glm::vec4 kDetailColor{0.92f, 0.92f, 0.92f, 1.0f};
constexpr double kFadeSeconds = 0.5;

// Makes "disk is full" into "Disk is full." An empty reason returns early because it has no first
// or last character to touch, and the unsigned char cast is there because toupper is undefined for
// negative values.
std::string Sentence(std::string reason) {
    if (reason.empty()) return reason;
    reason[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(reason[0])));
    if (reason.back() != '.') reason += '.';
    return reason;
}

void Draw(engine::UiBatch& batch, const SaveNotice& notice, float alpha) {
    // Scales only the alpha: at half opacity the panel's 0.94 becomes 0.47.
    auto faded = [alpha](glm::vec4 color) { return glm::vec4(glm::vec3(color), color.a * alpha); };
    batch.Rect(kPanel, faded(kPanelColor));
    batch.Rect({kPanel.x, kPanel.y, 6.0f, kPanel.w}, faded(kWarningColor));
    const float left = kPanel.x + 24.0f, width = kPanel.z - 36.0f;
    batch.Add(engine::UiText{notice.headline,
                             {left, kPanel.y + 6.0f, width, 34.0f},
                             26.0f,
                             faded(kWarningColor),
                             engine::UiText::Align::MiddleLeft,
                             true,
                             nullptr});
    batch.Add(engine::UiText{notice.detail,
                             {left, kPanel.y + 40.0f, width, 32.0f},
                             21.0f,
                             faded(kDetailColor),
                             engine::UiText::Align::MiddleLeft,
                             false,
                             nullptr});
}

}  // namespace

std::optional<SaveNotice> NoticeFor(const engine::StoreStatus& status) {
    switch (status.state) {
        case State::Saving:
            return std::nullopt;
        case State::ReadOnly:
        case State::Unsaved:
            return SaveNotice{"Progress is not being saved", Sentence(status.reason)};
        case State::Restored:
            return SaveNotice{"Saved progress restored", Sentence(status.reason)};
        case State::Reset:
            return SaveNotice{"Saved progress could not be kept", Sentence(status.reason)};
    }
    return std::nullopt;
}

std::optional<SaveNoticeTimer::Shown> SaveNoticeTimer::Update(const engine::StoreStatus& status, double now) {
    // status_ starts out empty, so the first call counts as a change and starts the clock.
    if (status_ != status) {
        status_ = status;
        since_ = now;
    }
    auto notice = NoticeFor(status);
    const double left = kSaveNoticeSeconds - (now - since_);
    if (!notice || left <= 0.0) return std::nullopt;
    // Stays at full opacity until the last half second: 9.75 s after a change 0.25 s is left, and
    // 0.25 / 0.5 gives 0.5.
    return Shown{std::move(*notice), static_cast<float>(std::clamp(left / kFadeSeconds, 0.0, 1.0))};
}

void InstallSaveNotice(engine::Renderer& renderer) {
    // The timer lives inside the callback, which is mutable so its state carries from frame to
    // frame. The store is looked up on every draw because the overlay is installed before the
    // engine is sure to have one; until then the timer doesn't start.
    renderer.AddOverlay([timer = SaveNoticeTimer()](engine::Engine& engine, engine::UiBatch& batch) mutable {
        if (const auto* store = engine.Find<engine::SettingsStore>())
            if (const auto shown = timer.Update(store->status(), engine.time.unscaledTime))
                Draw(batch, shown->notice, shown->opacity);
    });
}

}  // namespace app
