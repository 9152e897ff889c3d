/*
 * Builds the basic widgets of a screen as scene objects on the UI layer. Panel is the base of most
 * of them: it adds a rect and an image, and buttons, toggles, dialogs, overlays and spinners
 * attach their components and children to what it returns. Whether a widget takes touches follows
 * from its image's raycastTarget, which Panel sets from the colour and several builders switch off
 * afterwards. Objects belong to the scene; callers get references or pointers to them.
 */
#include "scenes/Ui.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/ui/Canvas.h"
#include "game/frontend/Loading.h"
#include "game/frontend/PanelFadeIn.h"
#include "game/frontend/SceneFadeInOut.h"
#include "scenes/Sounds.h"

namespace scenes::ui {

namespace {
// A ring with a gap, white, for tinting: the spinner's look.
engine::TextureRef SpinnerTexture() {
    // Painted once, on first use, and shared by all spinners.
    static const engine::TextureRef texture = [] {
        auto t = engine::Texture::Solid("spinner", 64, 64, 0x00000000);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                // 31.5 is the middle of pixels 0 to 63, so the ring is centred and does not wobble
                // as it turns.
                const float dx = static_cast<float>(x) - 31.5f, dy = static_cast<float>(y) - 31.5f;
                const float r = std::sqrt(dx * dx + dy * dy);
                // Shifts atan2's range to 0 to 2 pi, so that the gap and the fade can both be
                // measured from one end.
                const float angle = std::atan2(dy, dx) + std::numbers::pi_v<float>;
                // Keeps a band 8 pixels thick and leaves the first 1.2 radians, about 69 degrees,
                // empty as the gap.
                if (r < 22.0f || r > 30.0f || angle < 1.2f) continue;
                const size_t i = (static_cast<size_t>(y) * 64 + static_cast<size_t>(x)) * 4;
                t->rgba[i] = t->rgba[i + 1] = t->rgba[i + 2] = 255;
                // Opacity grows along the ring from 0.2 (alpha 51) beside the gap to nearly full;
                // half way round, at pi, alpha is 127.
                t->rgba[i + 3] = static_cast<std::uint8_t>(std::clamp(angle / 6.3f, 0.2f, 1.0f) * 255.0f);
            }
        return engine::TextureRef(t);
    }();
    return texture;
}
}  // namespace

engine::GameObject& MakeCanvas(engine::Scene& scene, std::string name) {
    auto& canvas = scene.CreateObject(std::move(name));
    canvas.SetLayer(engine::layers::UI);
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<engine::GraphicRaycaster>();
    canvas.AddComponent<engine::RectTransform>(Rect{0, 0, 0, 0}, Anchor::Stretch);
    return canvas;
}

engine::GameObject& Panel(engine::GameObject& parent, std::string name, Rect rect, Anchor anchor,
                          glm::vec4 color) {
    auto& panel = parent.scene().CreateObject(std::move(name), &parent);
    panel.SetLayer(engine::layers::UI);
    panel.AddComponent<engine::RectTransform>(rect, anchor);
    auto& image = panel.AddComponent<engine::Image>(color);
    // A fully transparent panel lets touches through, so it can group widgets without blocking
    // what lies behind. To catch touches with an invisible panel, set raycastTarget after this
    // call.
    image.raycastTarget = color.a > 0.0f;
    return panel;
}

engine::GameObject& FullPanel(engine::GameObject& parent, std::string name, glm::vec4 color) {
    return Panel(parent, std::move(name), {0, 0, 0, 0}, Anchor::Stretch, color);
}

engine::Text& Label(engine::GameObject& parent, std::string name, std::string text, Rect rect, Anchor anchor,
                    float size, engine::Text::Align align, glm::vec4 color) {
    auto& object = parent.scene().CreateObject(std::move(name), &parent);
    object.SetLayer(engine::layers::UI);
    object.AddComponent<engine::RectTransform>(rect, anchor);
    auto& label = object.AddComponent<engine::Text>(std::move(text), size, align);
    label.color = color;
    // Text would otherwise catch the touch meant for the button or row beneath it.
    label.raycastTarget = false;
    return label;
}

engine::Button& MakeButton(engine::GameObject& parent, std::string name, std::string caption, Rect rect,
                           Anchor anchor, glm::vec4 color, float captionSize) {
    auto& object = Panel(parent, std::move(name), rect, anchor, color);
    auto& button = object.AddComponent<engine::Button>();
    button.targetGraphic = object.GetComponent<engine::Image>();
    // Without a caption there is no "Label" child, so code that looks it up must allow for that.
    if (!caption.empty()) {
        auto& label = Label(object, "Label", std::move(caption), {0, 0, 0, 0}, Anchor::Stretch, captionSize);
        label.bold = true;
    }
    return button;
}

void PassName(engine::Button& button, std::function<void(std::string_view)> handler) {
    // The name is read at click time, so a renamed button passes its new name. The handler gets
    // only a view and must copy it to keep it. The button is captured by reference and must
    // outlive the listener.
    button.AddListener([&button, handler = std::move(handler)] { handler(button.gameObject().name()); });
}

engine::Toggle& MakeToggle(engine::GameObject& parent, std::string name, std::string caption, Rect rect,
                           Anchor anchor) {
    auto& row = Panel(parent, std::move(name), rect, anchor, colors::Secondary);
    // The 120 taken off the width is 24 on the left and 96 for the box: 52 wide, 20 from the edge,
    // with a gap of 24.
    Label(row, "Label", std::move(caption), {24, 0, rect.width - 120, rect.height}, Anchor::Left, 30,
          engine::Text::Align::Left);
    auto& box = Panel(row, "Box", {20, 0, 52, 52}, Anchor::Right, {0.05f, 0.07f, 0.09f, 1.0f});
    // Box and check mark ignore touches so that the whole row acts as the toggle.
    box.GetComponent<engine::Image>()->raycastTarget = false;
    auto& check = Panel(box, "Checkmark", {8, 8, 8, 8}, Anchor::Stretch, colors::Primary);
    check.GetComponent<engine::Image>()->raycastTarget = false;
    auto& toggle = row.AddComponent<engine::Toggle>();
    toggle.targetGraphic = row.GetComponent<engine::Image>();
    toggle.checkmark = &check;
    return toggle;
}

Modal MakeModal(engine::GameObject& parent, std::string name, std::string title, float width, float height) {
    auto& root = FullPanel(parent, std::move(name), colors::Dim);
    root.AddComponent<PanelFadeIn>();
    auto& box = Panel(root, "Box", {0, 0, width, height}, Anchor::Center, colors::PanelFill);
    auto& heading = Label(box, "Title", std::move(title), {0, 24, width - 40, 50}, Anchor::Top, 40);
    heading.bold = true;
    // Content goes into the box; the root is what to show or hide, since it holds the dimmed
    // backdrop too. It is left active here.
    return {&root, &box};
}

engine::GameObject& LoadingOverlay(engine::GameObject& parent, std::string name) {
    auto& overlay = FullPanel(parent, std::move(name), {0.0f, 0.0f, 0.0f, 0.8f});
    Spinner(overlay, {0, -30, 96, 96}, Anchor::Center);
    Label(overlay, "Caption", "Loading...", {0, 60, 400, 40}, Anchor::Center, 30, engine::Text::Align::Center,
          colors::MutedText);
    // Starts hidden; whoever begins a load has to activate it. Its visible backdrop then also
    // takes the touches.
    overlay.SetActive(false);
    return overlay;
}

engine::GameObject& Spinner(engine::GameObject& parent, Rect rect, Anchor anchor) {
    auto& spinner = Panel(parent, "Spinner", rect, anchor, colors::Text);
    auto* image = spinner.GetComponent<engine::Image>();
    // The sprite is white, so the panel's colour tints it.
    image->sprite = SpinnerTexture();
    image->raycastTarget = false;
    spinner.AddComponent<Loading>();
    return spinner;
}

engine::GameObject& FadeCover(engine::GameObject& parent) {
    auto& cover = FullPanel(parent, "SceneFadeInOut", {0.0f, 0.0f, 0.0f, 1.0f});
    // Panel made this opaque cover a touch target; switching that off lets the widgets beneath
    // respond even while it is drawn.
    cover.GetComponent<engine::Image>()->raycastTarget = false;
    cover.AddComponent<SceneFadeInOut>();
    return cover;
}

engine::AudioSource& ClickSound(engine::GameObject& parent) {
    auto& object = parent.scene().CreateObject("btnSound", &parent);
    return object.AddComponent<engine::AudioSource>(sounds::Click());
}

}  // namespace scenes::ui
