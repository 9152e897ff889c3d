#include "kits/touch/TouchLayout.h"

#include <iterator>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "kits/touch/TouchButton.h"
#include "kits/touch/TouchControls.h"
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
    const char* name;  // the object's name, which the tutorial's steps look for
    const char* caption;
    Control control;
    Rect rect;  // from the bottom-right corner
    bool latching;
};

// Right-hand cluster around the fire spot in the bottom-right corner, clear of it so a mission's own
// fire button can take that spot instead; its lowest row as high above the bottom edge.
constexpr float kAboveReadouts = kFireSpot.y;
constexpr ButtonPlace kFire = {"shoot", "fire", Control::Fire, kFireSpot, false};
constexpr ButtonPlace kButtons[] = {
    {"jump", "jump", Control::Jump, {230, kAboveReadouts, 100, 100}, false},
    {"cronch", "crouch", Control::Crouch, {350, kAboveReadouts, 90, 90}, true},
    {"run", "run", Control::Run, {460, kAboveReadouts, 90, 90}, true},
    {"reload", "reload", Control::Reload, {230, kAboveReadouts + 122, 90, 90}, false},
    {"zoom", "zoom", Control::Zoom, {340, kAboveReadouts + 122, 90, 90}, false},
    {"grenade", "grenade", Control::Grenade, {230, kAboveReadouts + 242, 90, 90}, false},
    {"pick", "pick", Control::Pick, {340, kAboveReadouts + 242, 90, 90}, false},
    {"switch", "switch", Control::Switch, {48, kAboveReadouts + 262, 90, 90}, false},
};

// The hint a player with a free mouse sees in play, on a canvas of its own over the controls.
void BuildMouseHint(engine::Scene& scene, int sortingOrder) {
    auto& root = scene.CreateObject("ControlHints");
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.sortingOrder = sortingOrder;
    canvas.wholeScreen = true;
    canvas.shownWhile = [] {
        auto* controls = FindControls();
        return controls && controls->mouseHintShown();
    };
    root.AddComponent<RectTransform>(Rect{0, 0, 0, 0}, RectTransform::Anchor::Stretch);
    auto& back = scene.CreateObject("MouseHint", &root);
    back.AddComponent<RectTransform>(Rect{0, 150, 620, 44}, RectTransform::Anchor::Bottom);
    back.AddComponent<engine::Image>(glm::vec4(0.0f, 0.0f, 0.0f, 0.55f)).raycastTarget = false;
    auto& text = scene.CreateObject("Text", &back);
    text.AddComponent<RectTransform>(Rect{0, 0, 0, 0}, RectTransform::Anchor::Stretch);
    text.AddComponent<engine::Text>(kMouseHint, 22.0f).raycastTarget = false;
}

}  // namespace

void ShowWithTouchControls(engine::GameObject& widget) {
    auto* canvas = widget.GetComponent<engine::Canvas>();
    if (!canvas) canvas = &widget.AddComponent<engine::Canvas>();
    canvas->shownWhile = [] {
        auto* controls = FindControls();
        return !controls || controls->touchShown();
    };
}

bool OnScreenControlsIn(const engine::Scene& scene) {
    for (auto* stick : scene.FindObjectsOfType<TouchStick>())
        if (stick->gameObject().activeInHierarchy()) return true;
    return false;
}

TouchLayout BuildTouchLayout(engine::Scene& scene, bool withFireButton, int sortingOrder) {
    TouchLayout layout;
    auto& root = scene.CreateObject("OnScreenControls");
    // Drawn and touched only while the player uses touch (or the setting says always).
    ShowWithTouchControls(root);
    auto& canvas = *root.GetComponent<engine::Canvas>();
    canvas.sortingOrder = sortingOrder;
    // In the window's own corners, at the player's HUD size.
    canvas.wholeScreen = true;
    root.AddComponent<RectTransform>(Rect{0, 0, 0, 0}, RectTransform::Anchor::Stretch).hudScaled = true;
    root.AddComponent<engine::GraphicRaycaster>();
    layout.root = &root;

    // The look pad covers the right half behind the buttons and draws nothing.
    auto& look = scene.CreateObject("Rotate", &root);
    look.AddComponent<RectTransform>(Rect{640, 0, 0, 0}, RectTransform::Anchor::Stretch);
    look.AddComponent<engine::Image>(glm::vec4(0.0f));
    look.AddComponent<TouchStick>(TouchStick::Kind::Look);
    layout.controls["Rotate"] = &look;

    // Between the health read-out under it and the mini-map over it.
    auto& move = scene.CreateObject("Move", &root);
    move.AddComponent<RectTransform>(Rect{70, 70, 200, 200}, RectTransform::Anchor::BottomLeft);
    move.AddComponent<engine::Image>(glm::vec4(0.08f, 0.08f, 0.1f, 0.35f));
    move.AddComponent<TouchStick>(TouchStick::Kind::Move).radius = 110.0f;
    layout.controls["Move"] = &move;

    std::vector<ButtonPlace> places(std::begin(kButtons), std::end(kButtons));
    if (withFireButton) places.push_back(kFire);
    for (const auto& place : places) {
        auto& button = scene.CreateObject(place.name, &root);
        button.AddComponent<RectTransform>(place.rect, RectTransform::Anchor::BottomRight);
        button.AddComponent<engine::Image>(glm::vec4(0.08f, 0.08f, 0.1f, 0.45f));
        auto& label = scene.CreateObject("Label", &button);
        label.AddComponent<RectTransform>(Rect{0, 0, 0, 0}, RectTransform::Anchor::Stretch);
        label.AddComponent<engine::Text>(place.caption, 20.0f).raycastTarget = false;
        button.AddComponent<TouchButton>(place.control).latching = place.latching;
        layout.controls[place.name] = &button;
    }
    BuildMouseHint(scene, sortingOrder + 1);
    return layout;
}

}  // namespace touch
