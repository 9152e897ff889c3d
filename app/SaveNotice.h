#pragma once
#include <optional>
#include <string>

#include "engine/store/SettingsStore.h"

namespace engine {
class Renderer;
}

namespace app {

// What the player is told when their progress is not simply being saved.
struct SaveNotice {
    std::string headline;  // "Progress is not being saved", ...
    std::string detail;    // the store's reason, as a sentence
};
std::optional<SaveNotice> NoticeFor(const engine::StoreStatus& status);

// How long the notice stays up after the store's status changes (and after the start); it fades out
// over its last half second.
inline constexpr double kSaveNoticeSeconds = 10.0;

// What to draw as the store's status changes over unscaled time.
class SaveNoticeTimer {
public:
    struct Shown {
        SaveNotice notice;
        float opacity = 1.0f;
    };
    std::optional<Shown> Update(const engine::StoreStatus& status, double now);

private:
    std::optional<engine::StoreStatus> status_;
    double since_ = 0.0;
};

// Draws the notice near the bottom of the screen, over the game and its ads and under the console.
void InstallSaveNotice(engine::Renderer& renderer);

}  // namespace app
