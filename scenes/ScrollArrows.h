#pragma once
#include "engine/core/Scene.h"

namespace engine {
class Scrollbar;
}

namespace scenes {

// Up and down arrows beside a scrolling list, on `parent` (the list's panel).
void AddScrollArrows(engine::GameObject& parent, engine::Scrollbar& scrollBar);

}  // namespace scenes
