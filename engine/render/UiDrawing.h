#pragma once
#include "engine/core/Engine.h"
#include "engine/render/UiBatch.h"

namespace engine {

class Renderer;

// The retained widgets of every active canvas, back to front: images (sprite, colour, fill,
// cross-faded opacity), texts, the state tints of buttons, toggles and scrollbars, and each
// scrollbar's handle.
void DrawWidgets(Engine& engine, UiBatch& batch);
// The immediate-mode GUI's draw list of this frame, in window pixels with its rotations.
void DrawGuiList(Engine& engine, UiBatch& batch);
// Installs both as the renderer's UI passes, widgets first.
void InstallUiPasses(Renderer& renderer);

}  // namespace engine
