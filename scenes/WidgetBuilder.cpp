/*
 * Turns short calls into scene objects with the right components, so screens share one look and
 * one set of rules for taps. Most widgets start in `Widget`, which places an object on the UI
 * layer, and larger ones are composed from smaller ones: a button is a panel plus a label, a
 * dialog is two panels and a title. Colours and caption settings come from the theme held by the
 * builder. The builder keeps no list of what it made; the scene owns the objects, and callers get
 * references or plain pointers to them.
 */
#include "scenes/WidgetBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "game/frontend/Loading.h"
#include "game/frontend/PanelFadeIn.h"
#include "game/frontend/SceneFadeInOut.h"
#include "scenes/PaintedTextures.h"

namespace scenes::ui {

namespace {
// The scene is taken from the parent, so a widget always joins the tree its parent is in.
GameObject& Widget(GameObject& parent, std::string name, Rect rect, Anchor anchor) {
    auto& object = parent.scene().CreateObject(std::move(name), &parent);
    object.SetLayer(engine::layers::UI);
    object.AddComponent<engine::RectTransform>(rect, anchor);
    return object;
}
}  // namespace

// Does not go through `Widget`, which needs a parent, while a canvas may stand at the top of the
// scene with `style.parent` null.
GameObject& WidgetBuilder::Canvas(engine::Scene& scene, std::string name, CanvasStyle style) const {
    auto& canvas = scene.CreateObject(std::move(name), style.parent);
    canvas.SetLayer(engine::layers::UI);
    canvas.AddComponent<engine::RectTransform>(Rect{0, 0, 0, 0}, Anchor::Stretch);
    auto& root = canvas.AddComponent<engine::Canvas>();
    root.sortingOrder = style.sortingOrder;
    root.wholeScreen = style.wholeScreen;
    // Without the raycaster the canvas is for display only, whatever its widgets' own tap settings
    // say.
    if (style.takesTaps) canvas.AddComponent<engine::GraphicRaycaster>();
    return canvas;
}

GameObject& WidgetBuilder::Group(GameObject& parent, std::string name, Rect rect, Anchor anchor) const {
    return Widget(parent, std::move(name), rect, anchor);
}

GameObject& WidgetBuilder::Panel(GameObject& parent, std::string name, Rect rect, Anchor anchor,
                                 glm::vec4 colour, Taps taps) const {
    auto& panel = Widget(parent, std::move(name), rect, anchor);
    auto& image = panel.AddComponent<engine::Image>(colour);
    // `Take` and `Pass` ignore the colour; `IfDrawn` takes taps at any alpha above zero, so even a
    // faint panel blocks what lies under it. The test is made once: changing the image's colour
    // later does not change whether it takes taps.
    image.raycastTarget = taps == Taps::Take || (taps == Taps::IfDrawn && colour.a > 0.0f);
    return panel;
}

GameObject& WidgetBuilder::FullPanel(GameObject& parent, std::string name, glm::vec4 colour,
                                     Taps taps) const {
    // With `Stretch` the four numbers are margins to the parent's edges, so zeros fill the parent
    // completely.
    return Panel(parent, std::move(name), {0, 0, 0, 0}, Anchor::Stretch, colour, taps);
}

engine::Image& WidgetBuilder::Picture(GameObject& parent, std::string name, Rect rect, Anchor anchor,
                                      engine::TextureRef texture, glm::vec4 tint, bool keepAspect) const {
    auto& image =
        Widget(parent, std::move(name), rect, anchor).AddComponent<engine::Image>(tint, std::move(texture));
    image.preserveAspect = keepAspect;
    image.raycastTarget = false;
    return image;
}

engine::Text& WidgetBuilder::Label(GameObject& parent, std::string name, Rect rect, Anchor anchor,
                                   std::string text, TextStyle style) const {
    auto& label = Widget(parent, std::move(name), rect, anchor)
                      .AddComponent<engine::Text>(std::move(text), style.size, style.align);
    // A style without a colour falls back to the theme's text colour, which is why captions on
    // buttons must fill in their own colour before they come here.
    label.color = style.colour.value_or(theme_.colours.text);
    label.bold = style.bold;
    label.wrap = style.wrap;
    label.raycastTarget = false;
    return label;
}

// The press is caught by the panel's image, and the caption lets it through. `fill` therefore
// needs an alpha above zero, or the default tap rule leaves the image out of reach.
engine::Button& WidgetBuilder::Button(GameObject& parent, std::string name, Rect rect, Anchor anchor,
                                      std::string caption, glm::vec4 fill,
                                      std::optional<TextStyle> captionStyle) const {
    auto& object = Panel(parent, std::move(name), rect, anchor, fill);
    auto& button = object.AddComponent<engine::Button>();
    button.targetGraphic = object.GetComponent<engine::Image>();
    if (!caption.empty()) {
        TextStyle style = captionStyle.value_or(Caption(theme_.captions.size));
        // A caller's style may set a size and no colour. Filling it here gives the theme's caption
        // colour; left empty, `Label` would use the text colour instead.
        style.colour = style.colour.value_or(theme_.colours.caption);
        Label(object, theme_.captions.name, {0, 0, 0, 0}, Anchor::Stretch, std::move(caption), style);
    }
    return button;
}

TextStyle WidgetBuilder::Caption(float size) const {
    return {.size = size, .bold = theme_.captions.bold, .colour = theme_.colours.caption};
}

// Finds the caption by the child name the theme gives it, so it should be asked of a builder with
// the same theme as the one that made the button.
engine::Text* WidgetBuilder::CaptionOf(const engine::Button& button) const {
    auto* caption = button.gameObject().FindChild(theme_.captions.name);
    return caption ? caption->GetComponent<engine::Text>() : nullptr;
}

engine::Toggle& WidgetBuilder::Toggle(GameObject& parent, std::string name, Rect rect, Anchor anchor,
                                      glm::vec4 fill) const {
    auto& object = Panel(parent, std::move(name), rect, anchor, fill);
    auto& toggle = object.AddComponent<engine::Toggle>();
    toggle.targetGraphic = object.GetComponent<engine::Image>();
    return toggle;
}

// The caption and the box both let taps through, so a press anywhere on the row reaches the
// toggle's own image. In a row 600 wide the caption runs from 24 to 504 and the box starts at 528.
engine::Toggle& WidgetBuilder::SwitchRow(GameObject& parent, std::string name, Rect rect, Anchor anchor,
                                         std::string caption) const {
    const Palette& c = theme_.colours;
    auto& toggle = Toggle(parent, std::move(name), rect, anchor, c.secondary);
    auto& row = toggle.gameObject();
    Label(row, theme_.captions.name, {24, 0, rect.width - 120, rect.height}, Anchor::Left, std::move(caption),
          {.size = 30, .align = Align::Left});
    // `Pass` is needed here because the box is drawn in a colour, and the default would let it
    // swallow presses meant for the row.
    auto& box = Panel(row, "Box", {20, 0, 52, 52}, Anchor::Right, c.inset, Taps::Pass);
    // Margins of 8 inside the 52 box leave a mark of 36 by 36.
    toggle.checkmark = &Panel(box, "Checkmark", {8, 8, 8, 8}, Anchor::Stretch, c.primary, Taps::Pass);
    return toggle;
}

Stepper WidgetBuilder::StepperRow(GameObject& parent, std::string name, Rect rect, Anchor anchor,
                                  std::string caption) const {
    const Palette& c = theme_.colours;
    // The row itself lets taps through; only its two buttons take them.
    auto& row = Panel(parent, std::move(name), rect, anchor, c.inset, Taps::Pass);
    Label(row, theme_.captions.name, {24, 0, rect.width - 250, rect.height}, Anchor::Left, std::move(caption),
          {.size = 28, .align = Align::Left});
    // From the right: ">", the value, "<".
    const float side = rect.height - 8, valueWidth = 124;
    auto& less = Button(row, "Less", {side + valueWidth + 8, 0, side, side}, Anchor::Right, "<", c.secondary);
    // The value starts empty; the caller writes it through the returned `Stepper` and adds the
    // listeners to both buttons.
    auto& value =
        Label(row, "Value", {side + 6, 0, valueWidth, rect.height}, Anchor::Right, "", {.size = 26});
    auto& more = Button(row, "More", {4, 0, side, side}, Anchor::Right, ">", c.secondary);
    return {&less, &value, &more};
}

// The dialog is not switched off here, unlike the loading overlay, so a caller that wants it
// closed at first must hide `root`. Content belongs under `box`, below the title.
Dialog WidgetBuilder::Modal(GameObject& parent, std::string name, glm::vec2 boxSize,
                            std::string title) const {
    auto& root = FullPanel(parent, std::move(name), theme_.colours.dim);
    root.AddComponent<PanelFadeIn>();
    auto& box = Panel(root, "Box", {0, 0, boxSize.x, boxSize.y}, Anchor::Center, theme_.colours.panel);
    Label(box, "Title", {0, 24, boxSize.x - 40, 50}, Anchor::Top, std::move(title),
          {.size = 40, .bold = true});
    return {&root, &box};
}

GameObject& WidgetBuilder::LoadingOverlay(GameObject& parent, std::string name) const {
    auto& overlay = FullPanel(parent, std::move(name), theme_.colours.overlay);
    // The centres of ring and caption are 90 apart and their half heights add up to 48 + 20 = 68,
    // which leaves 22 between them.
    Spinner(overlay, {0, -30, 96, 96}, Anchor::Center);
    Label(overlay, "Caption", {0, 60, 400, 40}, Anchor::Center, "Loading...",
          {.size = 30, .colour = theme_.colours.mutedText});
    overlay.SetActive(false);
    return overlay;
}

GameObject& WidgetBuilder::Spinner(GameObject& parent, Rect rect, Anchor anchor) const {
    auto& spinner =
        Picture(parent, "Spinner", rect, anchor, paint::SpinnerRing(), theme_.colours.text).gameObject();
    spinner.AddComponent<Loading>();
    return spinner;
}

GameObject& WidgetBuilder::FadeCover(GameObject& parent) const {
    // The cover is opaque black, so `Pass` must be stated; by default it would take the taps meant
    // for the screen under it. It has to be made after the widgets it should hide, as later ones
    // draw on top.
    auto& cover = FullPanel(parent, "SceneFadeInOut", {0.0f, 0.0f, 0.0f, 1.0f}, Taps::Pass);
    cover.AddComponent<SceneFadeInOut>();
    return cover;
}

// The name is read at each press, not stored when the listener is added, so a renamed button
// passes its new name. The handler receives a view and should copy the text if it keeps it.
void PassName(engine::Button& button, std::function<void(std::string_view)> handler) {
    button.AddListener([&button, handler = std::move(handler)] { handler(button.gameObject().name()); });
}

}  // namespace scenes::ui
