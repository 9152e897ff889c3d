#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {

// A rectangle in reference-canvas units (1280 x 720, origin top left, y down).
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool Contains(glm::vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
};

// Where a UI object sits: a rectangle relative to the nearest parent with a RectTransform.
// Anchoring to the parent's right or bottom edge lets layouts keep their corners on any canvas.
class RectTransform final : public Component {
public:
    enum class Anchor {
        TopLeft,
        Top,
        TopRight,
        Left,
        Center,
        Right,
        BottomLeft,
        Bottom,
        BottomRight,
        Stretch
    };

    RectTransform() = default;
    RectTransform(Rect r, Anchor a = Anchor::TopLeft) : rect(r), anchor(a) {}

    Rect rect;  // offset and size; with Stretch, x/y/width/height are insets
    Anchor anchor = Anchor::TopLeft;
    // A widget centred on another one wherever that one goes (a sign on a control of another canvas);
    // its own rectangle gives only its size then.
    Handle<RectTransform> centredOn;
    // A part of the in-play display: it and everything in it grow and shrink with the player's HUD
    // size, about their anchors.
    bool hudScaled = false;
    // The size this widget is drawn at, times its rectangle (the HUD size, or 1).
    float drawScale() const;

    // The rectangle in canvas coordinates.
    Rect WorldRect() const;

private:
    struct Placed {
        Rect rect;
        bool hud;
    };
    Placed Place() const;
};

// The whole canvas, the window's shape (see CanvasFit): canvases that fill the screen place their
// widgets in it.
Rect CanvasRect();
// The 1280 x 720 reference area in the middle of the canvas, where screens laid out for it are placed.
Rect ReferenceArea();

}  // namespace engine
