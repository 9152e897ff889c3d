#pragma once
#include <optional>
#include <string>

#include "engine/store/SettingsStore.h"

namespace engine {
class GlRenderer;
}

namespace app {

// What the player is told when their progress is not simply being saved.
struct SaveNotice {
    std::string headline;  // "Progress is not being saved", ...
    std::string detail;    // the store's reason, as a sentence
};
std::optional<SaveNotice> NoticeFor(const engine::StoreStatus& status);

// How long the notice stays up after the store's status changes (and after the start).
inline constexpr double kSaveNoticeSeconds = 10.0;

// Draws the notice near the bottom of the screen, over the game and its ads and under the console.
void InstallSaveNotice(engine::GlRenderer& renderer);

}  // namespace app
