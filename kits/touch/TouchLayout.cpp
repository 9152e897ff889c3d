#include "kits/touch/TouchLayout.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "kits/touch/TouchButton.h"
#include "kits/touch/TouchStick.h"

namespace touch {

using engine::Rect;
using engine::RectTransform;

engine::GameObject* TouchLayout::operator[](std::string_view name) const {
    auto it = controls.find(name);
    return it == controls.end() ? nullptr : it->second;
}

namespace {

struct ButtonPlace {
    const char* name;
    Control control;
    Rect rect;  // from the bottom-right corner
    bool latching;
};

// Right-hand cluster around the thumb; the fire button is the largest.
constexpr ButtonPlace kButtons[] = {
    {"shoot", Control::Fire, {150, 170, 130, 130}, false},
    {"zoom", Control::Zoom, {300, 60, 90, 90}, false},
    {"reload", Control::Reload, {40, 330, 90, 90}, false},
    {"grenade", Control::Grenade, {160, 330, 90, 90}, false},
    {"pick", Control::Pick, {280, 330, 90, 90}, false},
    {"switch", Control::Switch, {40, 450, 90, 90}, false},
    {"run", Control::Run, {420, 60, 90, 90}, true},
    {"cronch", Control::Crouch, {40, 190, 90, 90}, true},
    {"jump", Control::Jump, {40, 60, 100, 100}, false},
};

}  // namespace

TouchLayout BuildTouchLayout(engine::Scene& scene, engine::GameObject* parent, int sortingOrder) {
    TouchLayout layout;
    auto& root = scene.CreateObject("TouchControls", parent);
    root.AddComponent<engine::Canvas>().sortingOrder = sortingOrder;
    root.AddComponent<RectTransform>(Rect{0, 0, 0, 0}, RectTransform::Anchor::Stretch);
    root.AddComponent<engine::GraphicRaycaster>();
    layout.root = &root;

    // The look pad covers the right half behind the buttons.
    auto& look = scene.CreateObject("Rotate", &root);
    look.AddComponent<RectTransform>(Rect{640, 0, 0, 0}, RectTransform::Anchor::Stretch);
    look.AddComponent<engine::Image>(glm::vec4(1.0f, 1.0f, 1.0f, 0.02f));
    look.AddComponent<TouchStick>(TouchStick::Kind::Look);
    layout.controls["Rotate"] = &look;

    auto& move = scene.CreateObject("Move", &root);
    move.AddComponent<RectTransform>(Rect{60, 60, 220, 220}, RectTransform::Anchor::BottomLeft);
    move.AddComponent<engine::Image>(glm::vec4(1.0f, 1.0f, 1.0f, 0.25f));
    move.AddComponent<TouchStick>(TouchStick::Kind::Move).radius = 110.0f;
    layout.controls["Move"] = &move;

    for (const auto& place : kButtons) {
        auto& button = scene.CreateObject(place.name, &root);
        button.AddComponent<RectTransform>(place.rect, RectTransform::Anchor::BottomRight);
        button.AddComponent<engine::Image>(glm::vec4(1.0f, 1.0f, 1.0f, 0.35f));
        auto& label = scene.CreateObject("Label", &button);
        label.AddComponent<RectTransform>(Rect{0, 0, 0, 0}, RectTransform::Anchor::Stretch);
        label.AddComponent<engine::Text>(place.name, 20.0f).raycastTarget = false;
        button.AddComponent<TouchButton>(place.control).latching = place.latching;
        layout.controls[place.name] = &button;
    }
    return layout;
}

}  // namespace touch
