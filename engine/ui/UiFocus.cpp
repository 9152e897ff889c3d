/*
 * Keeps one focused control and turns each frame's keys, buttons and stick into moves, presses and
 * steps back. BeginFrame drives it: it reads the input, calls Move, Step, Press or Back, and sets
 * the highlight last, when the focus for the frame is settled. These calls, except Back, go
 * through Current, which replaces a focus that can no longer be reached, so a control that was
 * hidden or covered is not pressed. What can be reached is worked out afresh at each call by
 * asking UiEventSystem what a tap would hit.
 */
#include "engine/ui/UiFocus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"

namespace engine {

namespace {

// The stick moves the focus once past half its travel, and again every quarter second while held.
constexpr float kStickPush = 0.5f;
constexpr double kStickRepeatSeconds = 0.25;

// Limits what the arrows and Tab can land on. Back and PressHotkeys do not ask this, so they can
// submit other kinds of Selectable as well.
bool Focusable(const Selectable& s) {
    return dynamic_cast<const Button*>(&s) || dynamic_cast<const Toggle*>(&s);
}

Rect RectOf(const Selectable& s) {
    auto* rect = s.gameObject().GetComponent<RectTransform>();
    return rect ? rect->WorldRect() : Rect{};
}

glm::vec2 CentreOf(const Selectable& s) {
    return RectOf(s).center();
}

// How far `there` starts past the far edge of `here` along the axis `d`, one of the four unit
// directions or a positive axis (negative: they overlap along it).
float Gap(const Rect& here, const Rect& there, glm::vec2 d) {
    // Moving right from a control spanning x 0 to 100 to one spanning 130 to 200 gives 130 - 100 =
    // 30; one starting at 80 gives -20, an overlap.
    const int axis = d.x != 0.0f ? 0 : 1;
    return d[axis] > 0 ? there.min()[axis] - here.max()[axis] : here.min()[axis] - there.max()[axis];
}

// Tests the centre point only: a control whose centre is covered is out of reach even if its edges
// show. The RectTransform test must come before CentreOf, which would otherwise work on an empty
// default Rect.
bool Reaches(Selectable& s) {
    return s.interactable() && s.enabled() && s.gameObject().activeInHierarchy() &&
           s.gameObject().GetComponent<RectTransform>() && UiEventSystem::ControlAt(CentreOf(s)) == &s;
}

glm::vec2 LeftStick(const InputState& input) {
    return {input.GetAxis(GamepadAxis::LeftX), input.GetAxis(GamepadAxis::LeftY)};
}

// Each axis is tested alone, so a diagonal of 0.4 and 0.4 does not count as a push.
bool StickPushed(glm::vec2 stick) {
    return std::max(std::abs(stick.x), std::abs(stick.y)) > kStickPush;
}

bool AnyWentDown(const InputState& input) {
    for (size_t b = 0; b < static_cast<size_t>(GamepadButton::Count); ++b)
        if (input.GetButtonDown(static_cast<GamepadButton>(b))) return true;
    return input.anyKeyDown();
}

// Screen y grows downwards, so Up is negative; Reachable's order, smaller y first, relies on the
// same axis.
glm::vec2 Unit(UiFocus::Direction d) {
    switch (d) {
        case UiFocus::Direction::Up:
            return {0, -1};
        case UiFocus::Direction::Down:
            return {0, 1};
        case UiFocus::Direction::Left:
            return {-1, 0};
        case UiFocus::Direction::Right:
            break;
    }
    return {1, 0};
}

}  // namespace

std::vector<Selectable*> UiFocus::Reachable() {
    auto& engine = Engine::Current();
    std::vector<Selectable*> out;
    for (const Scene* scene : {&engine.persistentScene(), &engine.activeScene()})
        for (auto* s : scene->FindObjectsOfType<Selectable>())
            if (Focusable(*s) && Reaches(*s)) out.push_back(s);
    // Rows of about the same height read left to right.
    std::stable_sort(out.begin(), out.end(), [](Selectable* a, Selectable* b) {
        const glm::vec2 pa = CentreOf(*a), pb = CentreOf(*b);
        if (std::abs(pa.y - pb.y) > 8.0f) return pa.y < pb.y;
        return pa.x < pb.x;
    });
    return out;
}

void UiFocus::SetFocus(Selectable* control) {
    if (focus_.get() == control) return;
    if (auto* old = focus_.get()) old->SetHighlighted(false);
    // The new control is not highlighted here; BeginFrame does that at its end, if the highlight
    // is to show at all.
    focus_ = control ? control->HandleAs<Selectable>() : Handle<Selectable>{};
}

// Can change the focus as well as read it. When the old one is out of reach, the first control in
// reading order marked focusFirst takes over, or the very first if none is marked; with nothing
// reachable the focus is cleared and callers get null.
Selectable* UiFocus::Current() {
    if (auto* f = focus_.get(); f && Reaches(*f)) return f;
    const auto reachable = Reachable();
    if (reachable.empty()) {
        SetFocus(nullptr);
        return nullptr;
    }
    const auto first =
        std::find_if(reachable.begin(), reachable.end(), [](Selectable* s) { return s->focusFirst; });
    SetFocus(first != reachable.end() ? *first : reachable.front());
    return focus_.get();
}

void UiFocus::Move(Direction direction) {
    Selectable* from = Current();
    if (!from) return;
    // The absolute values keep `side` a positive axis, as Gap expects: Left is (-1, 0), and its
    // side is (0, 1).
    const glm::vec2 d = Unit(direction), side{std::abs(d.y), std::abs(d.x)};
    const Rect here = RectOf(*from);
    // A control in line with this one (overlapping it across the move) beats one off to the side; then
    // the nearest wins, edge to edge, a control off to the side paying more for how far off it is.
    struct Choice {
        bool inLine;
        float score;
        bool operator<(const Choice& o) const { return inLine != o.inLine ? inLine : score < o.score; }
    };
    Selectable* best = nullptr;
    // The starting choice is out of line with an infinite score, so the first real candidate beats
    // it.
    Choice bestChoice{false, std::numeric_limits<float>::infinity()};
    for (Selectable* s : Reachable()) {
        if (s == from) continue;
        const Rect there = RectOf(*s);
        const glm::vec2 to = there.center() - here.center();
        // Only controls whose centre lies more than one unit ahead count, which leaves out those
        // behind or level with this one.
        if (glm::dot(to, d) <= 1.0f) continue;
        const float gap = Gap(here, there, d);
        // At most one of the two gaps is positive, depending on which side the other control lies;
        // zero or less means they overlap or touch across the move.
        const float across = std::max(Gap(here, there, side), Gap(there, here, side));
        const float aside = std::abs(glm::dot(to, side));
        // Moving right from x 0 to 100, y 0 to 40: a control at x 300 to 400, y 0 to 40 is in line
        // and scores 200. One at x 110 to 210, y 60 to 100 scores 10 + 6 * 20 + 0.25 * 60 = 145,
        // yet loses because it is not in line.
        const Choice choice{across <= 0.0f, std::abs(gap) + 6.0f * std::max(across, 0.0f) + 0.25f * aside};
        if (choice < bestChoice) best = s, bestChoice = choice;
    }
    if (best) SetFocus(best);
}

void UiFocus::Step(int by) {
    // Current comes first because it may pick a focus; with none before, Tab then moves on from
    // that pick.
    Selectable* from = Current();
    const auto reachable = Reachable();
    if (!from || reachable.empty()) return;
    const auto it = std::find(reachable.begin(), reachable.end(), from);
    const auto n = static_cast<std::ptrdiff_t>(reachable.size());
    const std::ptrdiff_t i = it == reachable.end() ? 0 : it - reachable.begin();
    // Adding n before the second remainder keeps the index positive: with three controls, -1 from
    // index 0 gives (-1 + 3) % 3 = 2, so the order wraps round both ways.
    SetFocus(reachable[static_cast<size_t>(((i + by) % n + n) % n)]);
}

void UiFocus::Press() {
    if (Selectable* s = Current()) s->Submit();
}

void UiFocus::Back() {
    // The latest made is the one in front: a dialog's way back before its screen's.
    auto& engine = Engine::Current();
    // The active scene is searched before the persistent one, the reverse of Reachable, and the
    // search ends at the first match, so one press goes back one step.
    for (const Scene* scene : {&engine.activeScene(), &engine.persistentScene()}) {
        const auto controls = scene->FindObjectsOfType<Selectable>();
        for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
            if ((*it)->goesBack && Reaches(**it)) {
                (*it)->Submit();
                return;
            }
        }
    }
}

void UiFocus::PressHotkeys(const InputState& input) {
    auto& engine = Engine::Current();
    for (const Scene* scene : {&engine.persistentScene(), &engine.activeScene()})
        for (auto* s : scene->FindObjectsOfType<Selectable>()) {
            // Key::Unknown and GamepadButton::Count mark a control without a hotkey and must not
            // be looked up as input.
            const bool key = s->hotkey != Key::Unknown && input.GetKeyDown(s->hotkey);
            const bool pad = s->padHotkey != GamepadButton::Count && input.GetButtonDown(s->padHotkey);
            if ((key || pad) && Reaches(*s)) {
                s->Submit();
                // At most one hotkey fires in a frame, and the list is not walked further once
                // Submit may have changed the scene.
                return;
            }
        }
}

std::optional<UiFocus::Direction> UiFocus::StickDirection(const InputState& input, double now) {
    const glm::vec2 stick = LeftStick(input);
    std::optional<Direction> pushed;
    if (StickPushed(stick)) {
        // On an exact diagonal the vertical direction wins.
        if (std::abs(stick.x) > std::abs(stick.y))
            pushed = stick.x > 0 ? Direction::Right : Direction::Left;
        else
            pushed = stick.y > 0 ? Direction::Down : Direction::Up;  // pads report up as negative
    }
    // Any change counts here, also a return to the centre, which gives no direction and so no
    // move. The first repeat waits 0.25 * 1.6 = 0.4 seconds: a stick pushed at 10.0 and held moves
    // the focus at 10.0, about 10.4, then about 10.65.
    if (pushed != stickHeld_) {
        stickHeld_ = pushed;
        stickRepeatAt_ = now + kStickRepeatSeconds * 1.6;
        return pushed;
    }
    if (pushed && now >= stickRepeatAt_) {
        stickRepeatAt_ = now + kStickRepeatSeconds;
        return pushed;
    }
    return std::nullopt;
}

void UiFocus::BeginFrame(Engine& engine) {
    auto* input = engine.Find<Input>();
    if (!input) return;
    const InputState& in = *input;
    // A touch or a click points for itself; the keys show the focus again from their next use.
    if (std::any_of(in.touches().begin(), in.touches().end(),
                    [](const Touch& t) { return t.phase == TouchPhase::Began; }))
        keysShowFocus_ = false;
    // Comes after the touch test, so a touch still turns the keyboard highlight off for later
    // frames while the focus is held.
    if (held_) return;
    // Whether the game is being played looks through the widgets shown, so it is asked only in a frame
    // whose keys, buttons, stick or highlight depend on it.
    std::optional<bool> suspendedNow;
    // The first answer is kept for the whole frame. A press that starts play is therefore not read
    // again below as a hotkey.
    const auto suspended = [&] {
        if (!suspendedNow) suspendedNow = suspended_ && suspended_();
        return *suspendedNow;
    };
    const bool wentDown = AnyWentDown(in);
    // stickHeld_ lets the frame in which the stick returns to the centre through, so that
    // StickDirection can forget the old push; otherwise the next push the same way would not count
    // as a new one.
    if ((wentDown || stickHeld_ || StickPushed(LeftStick(in))) && !suspended()) {
        const bool shift = in.GetKey(Key::LeftShift);
        std::optional<Direction> direction = StickDirection(in, engine.time.unscaledTime);
        const std::pair<Key, Direction> arrows[] = {{Key::Up, Direction::Up},
                                                    {Key::Down, Direction::Down},
                                                    {Key::Left, Direction::Left},
                                                    {Key::Right, Direction::Right}};
        const std::pair<GamepadButton, Direction> dpad[] = {{GamepadButton::DpadUp, Direction::Up},
                                                            {GamepadButton::DpadDown, Direction::Down},
                                                            {GamepadButton::DpadLeft, Direction::Left},
                                                            {GamepadButton::DpadRight, Direction::Right}};
        // Later sources overwrite earlier ones: the D-pad beats the arrows, which beat the stick,
        // so the focus moves at most one step by direction in a frame.
        bool keyMoved = false;
        for (auto [key, d] : arrows)
            if (in.GetKeyDown(key)) direction = d, keyMoved = true;
        for (auto [button, d] : dpad)
            if (in.GetButtonDown(button)) direction = d;
        const bool tab = in.GetKeyDown(Key::Tab);
        const bool enter = in.GetKeyDown(Key::Enter);
        // The first key a player uses only shows where the focus is.
        const bool wasShown = keysShowFocus_;
        if (keyMoved || tab || enter) keysShowFocus_ = true;
        const bool gamepad = input->device() == InputDevice::Gamepad;
        // The gamepad moves the focus at once, while a keyboard's first arrow or Tab only turns
        // the highlight on.
        if (gamepad || wasShown) {
            if (direction) Move(*direction);
            if (tab) Step(shift ? -1 : 1);
        }
        if ((enter && wasShown) || in.GetButtonDown(GamepadButton::A)) {
            Press();
        } else if ((in.GetKeyDown(Key::Escape) && !(escapeTaken_ && escapeTaken_())) ||
                   in.GetButtonDown(GamepadButton::B)) {
            Back();
        }
    }
    // The other side of the split: while play suspends the menus, the block above is skipped and
    // only hotkeys are read.
    if (wentDown && suspended()) PressHotkeys(in);
    const bool gamepad = input->device() == InputDevice::Gamepad;
    shown_ = (gamepad || (keysShowFocus_ && input->device() == InputDevice::Keyboard)) && !suspended();
    // With the highlight off, the old focus is only dimmed; Current is not called, so no new focus
    // is chosen that nobody would see.
    Selectable* focus = shown_ ? Current() : focus_.get();
    if (focus) focus->SetHighlighted(shown_);
}

}  // namespace engine
