#include "engine/platform/PageSaves.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <array>

EM_JS(int, PageSavesKept, (), { return Module["saves"] ? 1 : 0; });
EM_JS(int, PageSavesRefusal, (char* buffer, int size), {
    const why = Module["saves"] && Module["saves"].refusal;
    if (!why) return 0;
    stringToUTF8(why, buffer, size);
    return 1;
});
EM_JS(void, PushPageSaves, (), { Module["saves"].push(); });
#endif

namespace engine {

std::optional<std::string> PageRefusesSaves() {
#ifdef __EMSCRIPTEN__
    std::array<char, 256> why{};
    if (PageSavesRefusal(why.data(), static_cast<int>(why.size()))) return std::string(why.data());
#endif
    return std::nullopt;
}

void KeepInPage([[maybe_unused]] SettingsStore& store) {
#ifdef __EMSCRIPTEN__
    if (!PageSavesKept()) return;
    store.OnFilesWritten([] { PushPageSaves(); });
    // Opening may have changed them: a new store, a restored copy, a format brought up to date.
    PushPageSaves();
#endif
}

}  // namespace engine
