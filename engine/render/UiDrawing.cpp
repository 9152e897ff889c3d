/*
 * Translates the retained widgets and the immediate-mode GUI list into UiBatch commands; no
 * drawing happens here. DrawWidgets walks each active canvas's graphics, asks ControlOf whose
 * state tint applies, and adds an image or a text, with an image followed by its focus frame and
 * scrollbar handle where it has them. DrawGuiList copies its commands across one to one. The batch
 * keeps the order of adding, so that order decides what covers what.
 */
#include "engine/render/UiDrawing.h"

#include <algorithm>

#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Selectable.h"

namespace engine {

namespace {

// A light frame with a dark edge outside it, seen on light and dark controls and backgrounds alike.
constexpr glm::vec4 kFocusFrameColor{1.0f, 0.97f, 0.85f, 1.0f};
constexpr glm::vec4 kFocusEdgeColor{0.02f, 0.02f, 0.03f, 0.85f};
// In canvas units. Both bands lie outside the control, so together they reach 4 + 2 = 6 units past
// each side.
constexpr float kFocusFrameWidth = 4.0f;
constexpr float kFocusEdgeWidth = 2.0f;

// The control whose look this graphic shows, if any.
const Selectable* ControlOf(const Graphic& graphic) {
    GameObject& object = graphic.gameObject();
    // The graphic's own object is asked before its parent, and the search goes no higher.
    for (GameObject* o : {&object, object.parent()}) {
        if (!o) continue;
        for (Selectable* s : o->GetComponents<Selectable>()) {
            // A control with a target claims that graphic alone; one without claims only graphics
            // on its own object, so a label on a child object is not tinted by it.
            const bool target = s->targetGraphic ? s->targetGraphic == &graphic : o == &object;
            if (target) return s;
        }
    }
    return nullptr;
}

// A frame of `w` around a rectangle.
void DrawFrame(const Rect& r, float w, glm::vec4 color, UiBatch& batch) {
    // The top and bottom strips take the corners and the side strips fit between them. An overlap
    // would show as darker corners with the translucent edge colour.
    batch.Rect({r.x - w, r.y - w, r.width + 2 * w, w}, color);
    batch.Rect({r.x - w, r.y + r.height, r.width + 2 * w, w}, color);
    batch.Rect({r.x - w, r.y, w, r.height}, color);
    batch.Rect({r.x + r.width, r.y, w, r.height}, color);
}

// A frame around the control that has the keyboard's and the gamepad's focus.
void DrawFocusFrame(const Rect& r, UiBatch& batch) {
    const float w = kFocusFrameWidth;
    // Grown by the bright frame's width so the dark edge starts where that ends: for a control at
    // x = 100 the frame covers 96 to 100 and the edge 94 to 96.
    DrawFrame({r.x - w, r.y - w, r.width + 2 * w, r.height + 2 * w}, kFocusEdgeWidth, kFocusEdgeColor, batch);
    DrawFrame(r, w, kFocusFrameColor, batch);
}

glm::vec4 ToVec(const Rect& r) {
    return {r.x, r.y, r.width, r.height};
}

UiQuad::Fill FillOf(const Image& image) {
    // With None the geometry step ignores the fill amount, so DrawImage can set it for every
    // image.
    if (image.type != Image::Type::Filled) return UiQuad::Fill::None;
    switch (image.fillMethod) {
        case Image::FillMethod::Horizontal:
            return UiQuad::Fill::Horizontal;
        case Image::FillMethod::Vertical:
            return UiQuad::Fill::Vertical;
        case Image::FillMethod::Radial360:
            return UiQuad::Fill::Radial360;
    }
    return UiQuad::Fill::None;
}

// The image's object turned in the screen's plane (a spinner), as a turn of its rectangle about its
// centre; y points down on the canvas, so a turn the object makes counter-clockwise shows so.
glm::mat3 TurnOf(const Image& image, const glm::vec4& rect) {
    // Only the direction of the object's x axis within the screen plane counts; a tilt out of the
    // plane does not narrow the image.
    const glm::vec3 right = image.transform().rotation() * glm::vec3(1.0f, 0.0f, 0.0f);
    const glm::vec2 along = glm::vec2(right.x, right.y);
    // An axis pointing straight into the screen has no direction in the plane, and normalizing it
    // would divide by zero.
    if (glm::length(along) < 1e-6f || (right.x == 1.0f && right.y == 0.0f)) return glm::mat3(1.0f);
    const glm::vec2 d = glm::normalize(along);
    const glm::vec2 centre(rect.x + rect.z * 0.5f, rect.y + rect.w * 0.5f);
    glm::mat3 turn(1.0f);
    turn[0] = {d.x, -d.y, 0.0f};
    turn[1] = {d.y, d.x, 0.0f};
    // The translation keeps the centre in place. A quarter turn, d = (0, 1), about (100, 50) gives
    // (50, 150), which takes (110, 50) to (100, 40): right of the centre becomes above it.
    turn[2] = {centre.x - (d.x * centre.x + d.y * centre.y), centre.y - (-d.y * centre.x + d.x * centre.y),
               1.0f};
    return turn;
}

void DrawImage(const Image& image, glm::vec4 color, UiBatch& batch) {
    UiQuad quad;
    quad.rect = ToVec(image.WorldRect());
    quad.color = color;
    quad.texture = image.sprite;
    quad.fill = FillOf(image);
    quad.fillAmount = image.fillAmount();
    // The height checks guard the two divisions below.
    if (image.preserveAspect && image.sprite && image.sprite->height > 0 && quad.rect.w > 0.0f) {
        const float aspect =
            static_cast<float>(image.sprite->width) / static_cast<float>(image.sprite->height);
        // The largest size of the sprite's shape that fits, centred afterwards: a 200 x 100 sprite
        // in a 100 x 100 rectangle becomes 100 x 50, moved down by 25.
        const glm::vec2 fitted = aspect > quad.rect.z / quad.rect.w
                                     ? glm::vec2(quad.rect.z, quad.rect.z / aspect)
                                     : glm::vec2(quad.rect.w * aspect, quad.rect.w);
        quad.rect = {quad.rect.x + (quad.rect.z - fitted.x) * 0.5f,
                     quad.rect.y + (quad.rect.w - fitted.y) * 0.5f, fitted.x, fitted.y};
    }
    quad.matrix = TurnOf(image, quad.rect);
    batch.Add(std::move(quad));
}

void DrawScrollbarHandle(const Scrollbar& bar, const Rect& track, glm::vec4 color, UiBatch& batch) {
    // The lower bound keeps a handle visible however long the content is.
    const float size = std::clamp(bar.handleSize, 0.05f, 1.0f), v = bar.value();
    glm::vec4 handle{track.x, track.y, track.width, track.height};
    switch (bar.direction) {
        case Scrollbar::Direction::BottomToTop:
            handle.w = track.height * size;
            // y points down, hence 1 - v: on a track 200 high with size 0.25 the handle is 50 high
            // and sits 150 down at value 0, at the top at value 1.
            handle.y = track.y + (track.height - handle.w) * (1.0f - v);
            break;
        case Scrollbar::Direction::TopToBottom:
            handle.w = track.height * size;
            handle.y = track.y + (track.height - handle.w) * v;
            break;
        case Scrollbar::Direction::LeftToRight:
            handle.z = track.width * size;
            handle.x = track.x + (track.width - handle.z) * v;
            break;
    }
    // Lightened towards white to stand out from the track, which has the same colour: 0 becomes
    // 0.4 and 1 stays 1.
    batch.Rect(handle, glm::vec4(glm::vec3(color) * 0.6f + 0.4f, color.a));
}

}  // namespace

void DrawWidgets(Engine&, UiBatch& batch) {
    std::vector<Graphic*> graphics;
    for (Canvas* canvas : ActiveCanvases()) {
        graphics.clear();
        CollectGraphics(canvas->gameObject(), graphics);
        for (Graphic* g : graphics) {
            const Selectable* control = ControlOf(*g);
            glm::vec4 color = g->color * (control ? control->tint() : glm::vec4(1.0f));
            // Fading scales the alpha left after the tint, so a translucent tint and a fade
            // combine.
            color.a *= g->drawnAlpha();
            if (auto* image = dynamic_cast<Image*>(g)) {
                DrawImage(*image, color, batch);
                if (control && control->highlighted()) DrawFocusFrame(image->WorldRect(), batch);
                // The handle is drawn only for a scrollbar on the image's own object, whose
                // rectangle serves as the track.
                if (auto* bar = g->gameObject().GetComponent<Scrollbar>())
                    DrawScrollbarHandle(*bar, image->WorldRect(), color, batch);
            } else if (auto* text = dynamic_cast<Text*>(g)) {
                UiText t;
                t.text = text->text();
                t.rect = ToVec(text->WorldRect());
                auto* rect = text->rectTransform();
                t.fontSize = text->fontSize * (rect ? rect->drawScale() : 1.0f);
                t.color = color;
                t.bold = text->bold;
                t.wrap = text->wrap;
                // Widget text chooses only its horizontal place; vertically it is centred in its
                // rectangle.
                t.align = text->align == Text::Align::Left    ? UiText::Align::MiddleLeft
                          : text->align == Text::Align::Right ? UiText::Align::MiddleRight
                                                              : UiText::Align::MiddleCenter;
                batch.Add(std::move(t));
            }
        }
    }
}

void DrawGuiList(Engine& engine, UiBatch& batch) {
    const auto* gui = engine.Find<GuiDrawList>();
    // An engine without this list adds nothing.
    if (!gui) return;
    for (const GuiCommand& c : gui->commands()) {
        UiQuad quad;
        quad.rect = ToVec(c.rect);
        quad.texture = c.texture;
        quad.color = c.color;
        quad.matrix = c.matrix;
        batch.Add(std::move(quad));
    }
}

void InstallUiPasses(Renderer& renderer) {
    renderer.AddUiPass(DrawWidgets);
    renderer.AddUiPass(DrawGuiList);
}

}  // namespace engine
