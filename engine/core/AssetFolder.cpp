/*
 * Joins a relative file name to the current engine's asset root, or to a default AssetFolder's.
 */
#include "engine/core/AssetFolder.h"

#include "engine/core/Engine.h"

namespace engine {

std::string AssetPath(std::string_view relative) {
    if (Engine::HasCurrent()) return Engine::Current().assets.Path(relative);
    return AssetFolder().Path(relative);
}

}  // namespace engine
