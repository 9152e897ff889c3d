#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Texture.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// The screen in pixels, as immediate-mode GUI code sees it. Headless runs have 1280 x 720.
struct Screen final : Subsystem {
    int width = 1280;
    int height = 720;
};

// One textured rectangle of the immediate-mode GUI, in screen pixels, with the GUI matrix in force
// when it was drawn (rotations about pivots).
struct GuiCommand {
    TextureRef texture;
    Rect rect;
    glm::mat3 matrix{1.0f};
    glm::vec4 color{1.0f};
};

// The immediate-mode GUI: OnGui passes record draw commands; the renderer draws them over the UI.
class GuiDrawList final : public Subsystem {
public:
    void DrawTexture(const Rect& rect, TextureRef texture, glm::vec4 color = glm::vec4(1.0f));
    // Rotates everything drawn afterwards by `degrees` (clockwise on screen) about `pivot`.
    void RotateAroundPivot(float degrees, glm::vec2 pivot);
    const glm::mat3& matrix() const { return matrix_; }
    void SetMatrix(const glm::mat3& m) { matrix_ = m; }

    const std::vector<GuiCommand>& commands() const { return commands_; }
    void BeginGui(Engine&) override {
        commands_.clear();
        matrix_ = glm::mat3(1.0f);
    }

private:
    std::vector<GuiCommand> commands_;
    glm::mat3 matrix_{1.0f};
};

// The current engine's GUI draw list and screen.
GuiDrawList& GetGui();
const Screen& GetScreen();

}  // namespace engine
