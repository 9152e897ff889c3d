#pragma once
#include "engine/core/GameObject.h"

namespace frontend {

// Shows or hides a panel that the scene may have left unwired.
inline void Show(engine::GameObject* panel, bool shown) {
    if (panel) panel->SetActive(shown);
}

}  // namespace frontend
