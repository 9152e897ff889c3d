#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Texture.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// How the UI's canvas fits a screen: the 1280 x 720 reference, widened or heightened to the screen's
// shape (1280 x 960 at 4:3, 1707 x 720 at 21:9), scaled to its pixels.
struct CanvasFit {
    static constexpr float kReferenceWidth = 1280.0f;
    static constexpr float kReferenceHeight = 720.0f;
    float scale = 1.0f;  // pixels per canvas unit
    glm::vec2 size{kReferenceWidth, kReferenceHeight};

    static CanvasFit Of(glm::vec2 pixels);
};

// The screen as the UI and immediate-mode GUI code see it: `width` and `height` are the canvas in
// whole canvas units (the GUI's pixels), `pixels` the drawable. Headless runs have 1280 x 720 of both.
struct Screen final : Subsystem {
    int width = 1280;
    int height = 720;
    glm::vec2 canvas{1280.0f, 720.0f};
    glm::ivec2 pixels{1280, 720};

    void SetPixels(int pixelWidth, int pixelHeight);
};

// One textured rectangle of the immediate-mode GUI, in the GUI's pixels (canvas units), with the GUI
// matrix in force when it was drawn (rotations about pivots).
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
