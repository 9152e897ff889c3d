#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/Scene.h"
#include "engine/core/Texture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "scenes/Themes.h"

// Every widget of the game's screens is made here, on the 1280 x 720 canvas, in one theme's colours.
// Every call takes the parent, the object's name, its rectangle and anchor, then what it shows, then
// optional styling. Widgets are made in call order, which is the scene's lookup and drawing order.
namespace scenes::ui {

using Anchor = engine::RectTransform::Anchor;
using Align = engine::Text::Align;
using engine::GameObject;
using engine::Rect;

// Whether a widget's image takes taps. By default what is drawn takes them and what is clear lets
// them through to what lies under it.
enum class Taps { IfDrawn, Pass, Take };

struct TextStyle {
    float size = 28.0f;
    bool bold = false;
    Align align = Align::Center;
    std::optional<glm::vec4> colour = std::nullopt;  // the theme's text colour when not given
    bool wrap = false;
};

struct CanvasStyle {
    GameObject* parent = nullptr;  // a canvas that goes with its parent's object
    int sortingOrder = 0;
    bool takesTaps = true;  // carries a raycaster, so its widgets can be pressed
    // Laid out over the whole window (the in-play display, the mission's panels), not over the 1280 x 720
    // reference area in its middle (menus).
    bool wholeScreen = false;
};

// A settings row with a value between a "Less" and a "More" button.
struct Stepper {
    engine::Button* less;
    engine::Text* value;
    engine::Button* more;
};

// A modal dialog: a dim layer that takes every tap, and a box in the middle.
struct Dialog {
    GameObject* root;
    GameObject* box;
};

class WidgetBuilder {
public:
    explicit WidgetBuilder(const Theme& theme) : theme_(theme) {}

    const Palette& colours() const { return theme_.colours; }

    // The root of a UI tree: a canvas over the whole screen.
    GameObject& Canvas(engine::Scene& scene, std::string name, CanvasStyle style = {}) const;
    // A rectangle that only places and groups its children.
    GameObject& Group(GameObject& parent, std::string name, Rect rect, Anchor anchor) const;
    // A rectangle filled with a colour.
    GameObject& Panel(GameObject& parent, std::string name, Rect rect, Anchor anchor, glm::vec4 colour,
                      Taps taps = Taps::IfDrawn) const;
    GameObject& FullPanel(GameObject& parent, std::string name, glm::vec4 colour = kClear,
                          Taps taps = Taps::IfDrawn) const;
    // A texture, tinted; pictures never take taps. `keepAspect` fits it into the rectangle unstretched.
    engine::Image& Picture(GameObject& parent, std::string name, Rect rect, Anchor anchor,
                           engine::TextureRef texture, glm::vec4 tint = kUntinted,
                           bool keepAspect = false) const;
    // A text that lets taps through to what lies under it.
    engine::Text& Label(GameObject& parent, std::string name, Rect rect, Anchor anchor, std::string text,
                        TextStyle style = {}) const;
    // A button filled with `fill`, with the theme's caption over it unless `caption` is empty.
    engine::Button& Button(GameObject& parent, std::string name, Rect rect, Anchor anchor,
                           std::string caption, glm::vec4 fill,
                           std::optional<TextStyle> captionStyle = {}) const;
    // The theme's caption style at another size.
    TextStyle Caption(float size) const;
    // The caption of a button made here; null for one made without.
    engine::Text* CaptionOf(const engine::Button& button) const;
    // A panel that switches on and off when pressed; its caller adds the caption and the checkmark.
    engine::Toggle& Toggle(GameObject& parent, std::string name, Rect rect, Anchor anchor,
                           glm::vec4 fill) const;

    // A settings row that switches on and off as a whole, with its caption and a check box.
    engine::Toggle& SwitchRow(GameObject& parent, std::string name, Rect rect, Anchor anchor,
                              std::string caption) const;
    // A settings row "name" with its caption, and its value between "<" ("Less") and ">" ("More").
    Stepper StepperRow(GameObject& parent, std::string name, Rect rect, Anchor anchor,
                       std::string caption) const;
    // A dim layer "name" over the whole screen, and its "Box" of `boxSize` in the middle with a title.
    Dialog Modal(GameObject& parent, std::string name, glm::vec2 boxSize, std::string title) const;
    // The loading overlay with its spinner; hidden until a screen shows it.
    GameObject& LoadingOverlay(GameObject& parent, std::string name) const;
    // A spinning loading ring, "Spinner".
    GameObject& Spinner(GameObject& parent, Rect rect, Anchor anchor) const;
    // The cover "SceneFadeInOut" that fades the scene in from black when it starts; it lets taps through.
    GameObject& FadeCover(GameObject& parent) const;

private:
    Theme theme_;
};

// Calls `handler` with the button's own object name, so the name and the value passed never differ.
void PassName(engine::Button& button, std::function<void(std::string_view)> handler);

}  // namespace scenes::ui
