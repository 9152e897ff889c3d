/*
 * Adds a fixed negative z rotation on every update, without scaling by elapsed time.
 */
#include "game/frontend/Loading.h"

#include "engine/core/Transform.h"

void Loading::OnUpdate() {
    transform().Rotate({0.0f, 0.0f, -1.0f});
}
