#pragma once
#include <functional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

// Building blocks of the front end's layouts on the 1280 x 720 canvas.
namespace scenes::ui {

using Anchor = engine::RectTransform::Anchor;
using engine::Rect;

namespace colors {
inline constexpr glm::vec4 Background{0.07f, 0.09f, 0.11f, 1.0f};
inline constexpr glm::vec4 PanelFill{0.13f, 0.16f, 0.19f, 0.96f};
inline constexpr glm::vec4 Dim{0.0f, 0.0f, 0.0f, 0.7f};
inline constexpr glm::vec4 Primary{0.27f, 0.62f, 0.25f, 1.0f};    // go on: play, start, next
inline constexpr glm::vec4 Secondary{0.22f, 0.36f, 0.52f, 1.0f};  // other choices
inline constexpr glm::vec4 Accent{0.89f, 0.55f, 0.13f, 1.0f};     // coins and purchases
inline constexpr glm::vec4 Danger{0.70f, 0.20f, 0.18f, 1.0f};
inline constexpr glm::vec4 Text{0.95f, 0.95f, 0.92f, 1.0f};
inline constexpr glm::vec4 MutedText{0.70f, 0.74f, 0.78f, 1.0f};
inline constexpr glm::vec4 Clear{1.0f, 1.0f, 1.0f, 0.0f};
}  // namespace colors

// The root of a scene's UI: a canvas over the whole screen.
engine::GameObject& MakeCanvas(engine::Scene& scene, std::string name = "Canvas");
// An object with a rectangle and an image; a clear image is a panel that only groups.
engine::GameObject& Panel(engine::GameObject& parent, std::string name, Rect rect, Anchor anchor,
                          glm::vec4 color);
engine::GameObject& FullPanel(engine::GameObject& parent, std::string name, glm::vec4 color = colors::Clear);
// A label that lets taps through to what lies under it.
engine::Text& Label(engine::GameObject& parent, std::string name, std::string text, Rect rect, Anchor anchor,
                    float size = 28.0f, engine::Text::Align align = engine::Text::Align::Center,
                    glm::vec4 color = colors::Text);
// A button with a caption child "Label"; its look is the image on the button object.
engine::Button& MakeButton(engine::GameObject& parent, std::string name, std::string caption, Rect rect,
                           Anchor anchor, glm::vec4 color, float captionSize = 30.0f);
// Calls `handler` with the button's own object name, so the name and the value passed never differ.
void PassName(engine::Button& button, std::function<void(std::string_view)> handler);
// A row that switches on and off as a whole, with its caption and a check box.
engine::Toggle& MakeToggle(engine::GameObject& parent, std::string name, std::string caption, Rect rect,
                           Anchor anchor);
// A modal dialog: a dim layer that takes every tap, and a box in the middle. Returns the box.
struct Modal {
    engine::GameObject* root;
    engine::GameObject* box;
};
Modal MakeModal(engine::GameObject& parent, std::string name, std::string title, float width, float height);
// The loading overlay with its spinner; hidden until a screen shows it.
engine::GameObject& LoadingOverlay(engine::GameObject& parent, std::string name);
// A spinning loading ring.
engine::GameObject& Spinner(engine::GameObject& parent, Rect rect, Anchor anchor);
// The cover that fades the scene in when it starts; it lets taps through.
engine::GameObject& FadeCover(engine::GameObject& parent);
// A click sound on its own object under `parent`.
engine::AudioSource& ClickSound(engine::GameObject& parent);

}  // namespace scenes::ui
