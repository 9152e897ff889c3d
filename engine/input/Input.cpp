/*
 * Turns queued device events into the state the game reads for one frame. The Queue functions
 * store events; BeginFrame clears the one-frame values, applies the events to raw_, and Publish
 * copies raw_ into the InputState base with hidden presses masked out. raw_ keeps following the
 * devices while input is blocked, which is how a key held through a block can stay hidden until it
 * is let go. A release that arrives in the same frame as its press is put back in the queue for
 * the next frame.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace engine {

namespace {
// Hides what was held under a block until it is released, the release included.
template <size_t N>
void HidePresses(std::array<bool, N>& hidden, std::array<bool, N>& held, std::array<bool, N>& down,
                 std::type_identity_t<std::array<bool, N>>* up) {
    for (size_t i = 0; i < N; ++i) {
        if (!hidden[i]) continue;
        // Unhidden here but still masked below, so the frame of the release shows nothing and the
        // next press counts as a new one.
        if (!held[i]) hidden[i] = false;
        held[i] = down[i] = false;
        if (up) (*up)[i] = false;
    }
}

template <size_t N>
void MarkHeld(std::array<bool, N>& hidden, const std::array<bool, N>& held, const std::array<bool, N>& down) {
    // down is checked as well because ReleaseAll clears held but leaves the down flags of the
    // current frame standing.
    for (size_t i = 0; i < N; ++i) hidden[i] = hidden[i] || held[i] || down[i];
}

// From Key::Space on, in the enumeration's order.
constexpr std::string_view kSpecialNames[] = {
    "Space",     "Escape",    "Enter",      "Tab",       "Left",      "Right",       "Up",
    "Down",      "Shift",     "Ctrl",       "Backquote", "Backspace", "Delete",      "Home",
    "End",       "F1",        "Alt",        "Minus",     "Equals",    "LeftBracket", "RightBracket",
    "Backslash", "Semicolon", "Apostrophe", "Comma",     "Period",    "Slash",       "Insert",
    "PageUp",    "PageDown",  "F2",         "F3",        "F4",        "F5",          "F6",
    "F7",        "F8",        "F9",         "F10",       "F11",       "F12"};
// Stops the build when a key is added without a name. It checks the number of names, not their
// order, which must follow the enumeration by hand.
static_assert(std::size(kSpecialNames) == static_cast<size_t>(Key::Count) - static_cast<size_t>(Key::Space));

constexpr std::string_view kPadButtonNames[] = {"A",     "B",  "X",  "Y",  "LB",   "RB",   "Back",
                                                "Start", "LS", "RS", "Up", "Down", "Left", "Right"};
static_assert(std::size(kPadButtonNames) == static_cast<size_t>(GamepadButton::Count));

// The mouse's touch id, clear of the platform's finger ids and of the console's taps.
constexpr int kMouseFinger = 1001;
// A stick counts as used past a third of its travel, so a resting stick's drift switches nothing.
constexpr float kStickInUse = 0.35f;

// Queues what it is set to, as a real pad's events would arrive.
class QueuedGamepad final : public VirtualGamepad {
public:
    // The Input passed in owns this pad through queuedPad_, so the reference stays valid for the
    // pad's whole life.
    explicit QueuedGamepad(Input& input) : input_(input) {}
    void SetButton(GamepadButton button, bool down) override { input_.QueueGamepadButton(button, down); }
    void SetAxis(GamepadAxis axis, float value) override { input_.QueueGamepadAxis(axis, value); }

private:
    Input& input_;
};
}  // namespace

std::string_view DeviceName(InputDevice device) {
    switch (device) {
        case InputDevice::Gamepad:
            return "gamepad";
        case InputDevice::Touch:
            return "touch";
        case InputDevice::Keyboard:
            break;
    }
    return "keyboard";
}

// Names match exactly, case included. An unknown name gives Count, which QueueGamepadButton
// ignores, so the result can be queued without a check.
GamepadButton GamepadButtonFromName(std::string_view name) {
    for (size_t i = 0; i < std::size(kPadButtonNames); ++i)
        if (kPadButtonNames[i] == name) return static_cast<GamepadButton>(i);
    return GamepadButton::Count;
}

std::string_view GamepadButtonName(GamepadButton button) {
    const auto i = static_cast<size_t>(button);
    return i < std::size(kPadButtonNames) ? kPadButtonNames[i] : "Unknown";
}

Key KeyFromName(std::string_view name) {
    if (name.size() == 1) {
        const char c = name[0];
        // Relies on A to Z being consecutive in the enumeration: 'C' is Key::A plus 2. A
        // lower-case letter matches nothing here or below and ends as Unknown.
        if (c >= 'A' && c <= 'Z') return static_cast<Key>(static_cast<int>(Key::A) + (c - 'A'));
        if (c >= '0' && c <= '9') return static_cast<Key>(static_cast<int>(Key::Num0) + (c - '0'));
    }
    for (size_t i = 0; i < std::size(kSpecialNames); ++i)
        if (kSpecialNames[i] == name)
            return static_cast<Key>(static_cast<int>(Key::Space) + static_cast<int>(i));
    return Key::Unknown;
}

std::string_view KeyName(Key key) {
    static constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    static constexpr std::string_view kDigits = "0123456789";
    const int k = static_cast<int>(key);
    // The view covers one character inside the longer literal and has no terminator after it, so
    // callers must respect its length.
    if (key >= Key::A && key <= Key::Z)
        return kLetters.substr(static_cast<size_t>(k - static_cast<int>(Key::A)), 1);
    if (key >= Key::Num0 && key <= Key::Num9)
        return kDigits.substr(static_cast<size_t>(k - static_cast<int>(Key::Num0)), 1);
    if (key >= Key::Space && key < Key::Count) return kSpecialNames[k - static_cast<int>(Key::Space)];
    return "Unknown";
}

void Input::QueueKey(Key key, bool down) {
    // The code is later used as an array index, so the values that stand for no key are dropped
    // here.
    if (key == Key::Unknown || key == Key::Count) return;
    queued_.push_back(Make(Event::Kind::Key, static_cast<int>(key), down));
}

Input::Event Input::TouchEvent(int fingerId, glm::vec2 position, TouchPhase phase) {
    Event e = Make(Event::Kind::Touch, fingerId);
    e.a = position;
    e.phase = phase;
    return e;
}

void Input::QueueTouch(int fingerId, glm::vec2 position, TouchPhase phase) {
    queued_.push_back(TouchEvent(fingerId, position, phase));
}

void Input::QueueTap(glm::vec2 position) {
    // Finger ids of taps stay clear of real fingers, which start at 0.
    constexpr int kTapFinger = 1000;
    QueueTouch(kTapFinger, position, TouchPhase::Began);
    // BeginFrame moves nextFrame_ into the queue after taking the current events, so the tap
    // begins in one frame and ends in the following one.
    nextFrame_.push_back(TouchEvent(kTapFinger, position, TouchPhase::Ended));
}

void Input::QueueMouseMove(glm::vec2 position, glm::vec2 delta) {
    Event e = Make(Event::Kind::MouseMove);
    e.a = position;
    e.b = delta;
    queued_.push_back(e);
}

void Input::QueueMouseButton(MouseButton button, bool down) {
    queued_.push_back(Make(Event::Kind::MouseButton, static_cast<int>(button), down));
}

void Input::QueueWheel(float steps) {
    Event e = Make(Event::Kind::Wheel);
    e.value = steps;
    queued_.push_back(e);
}

void Input::QueueText(std::string text) {
    Event e = Make(Event::Kind::Text);
    e.text = std::move(text);
    queued_.push_back(std::move(e));
}

void Input::QueueGamepadAxis(GamepadAxis axis, float value) {
    Event e = Make(Event::Kind::Axis, static_cast<int>(axis));
    e.value = value;
    queued_.push_back(e);
}

void Input::QueueGamepadButton(GamepadButton button, bool down) {
    if (button == GamepadButton::Count) return;
    queued_.push_back(Make(Event::Kind::PadButton, static_cast<int>(button), down));
}

void Input::QueuePointerMove(glm::vec2 position, glm::vec2 delta) {
    QueueMouseMove(position, delta);
    // Marks the event just queued. Apply hands marked events on to ApplyPointerTouch, so moves
    // from plain QueueMouseMove drag no touch.
    queued_.back().pointer = true;
}

void Input::QueuePointerButton(MouseButton button, bool down, glm::vec2 position) {
    Event e = Make(Event::Kind::MouseButton, static_cast<int>(button), down);
    e.pointer = true;
    e.a = position;
    queued_.push_back(e);
}

void Input::SetRelativeMouse(bool on) {
    relativeMouse_ = on;
    // A click that took the mouse lets go of what it touched.
    if (on && mouseTouching_) {
        // Cleared at once although the cancel is only queued: moves still waiting in the queue no
        // longer drag the touch, and the button's later release does not end it a second time.
        mouseTouching_ = false;
        QueueTouch(kMouseFinger, raw_.mousePosition_, TouchPhase::Canceled);
    }
}

VirtualGamepad& Input::virtualGamepad() {
    if (virtualPad_) return *virtualPad_;
    // Made on first use and kept, so callers get the same pad again as long as no virtualPad_ is
    // set.
    if (!queuedPad_) queuedPad_ = std::make_unique<QueuedGamepad>(*this);
    return *queuedPad_;
}
bool InputState::anyKeyDown() const {
    return std::any_of(down_.begin(), down_.end(), [](bool b) { return b; });
}

// Lets go of everything without raising up flags, so the game sees keys no longer held but no
// release. Touches stay listed as canceled until the next BeginFrame removes them. Publishing here
// makes the change visible within the current frame.
void Input::ReleaseAll() {
    raw_.held_.fill(false);
    raw_.mouseHeld_.fill(false);
    raw_.padHeld_.fill(false);
    raw_.axes_.fill(0.0f);
    for (auto& t : raw_.touches_) t.phase = TouchPhase::Canceled;
    mouseTouching_ = false;
    Publish();
}

// Has to be asked before the event is applied, as it looks at the down flags and began phases that
// earlier events of this frame have left in raw_.
bool Input::ReleasesAPressOfThisFrame(const Event& e) const {
    const auto i = static_cast<size_t>(e.code);
    switch (e.kind) {
        case Event::Kind::Key:
            return !e.down && raw_.down_[i];
        case Event::Kind::MouseButton:
            return !e.down && raw_.mouseDown_[i];
        case Event::Kind::PadButton:
            return !e.down && raw_.padDown_[i];
        case Event::Kind::Touch: {
            if (e.phase != TouchPhase::Ended && e.phase != TouchPhase::Canceled) return false;
            const auto it = std::find_if(raw_.touches_.begin(), raw_.touches_.end(),
                                         [&](const Touch& t) { return t.fingerId == e.code; });
            return it != raw_.touches_.end() && it->phase == TouchPhase::Began;
        }
        default:
            return false;
    }
}

void Input::ApplyFrameEvents(std::vector<Event> events) {
    // A press and its release in one frame (a quick click or tap between two frames) is seen as a press
    // in this frame and a release in the next, as if the frame had come between them; whatever else
    // that key, button or finger did in this frame waits with its release.
    std::vector<Event> waiting;
    const auto sameInput = [](const Event& a, const Event& b) {
        return a.kind == b.kind && a.code == b.code;
    };
    for (auto& e : events) {
        // Later events of a waiting input must wait too. For press, release, press in one frame,
        // the first press applies now and the other two next frame; applied now, the second press
        // would be lost on a key still held, and the release would then leave it up.
        const bool behind =
            std::any_of(waiting.begin(), waiting.end(), [&](const Event& w) { return sameInput(w, e); });
        if (behind || ReleasesAPressOfThisFrame(e))
            waiting.push_back(std::move(e));
        else
            Apply(e);
    }
    // Put in front of events already queued for the next frame, so that each input's events keep
    // their order.
    queued_.insert(queued_.begin(), std::make_move_iterator(waiting.begin()),
                   std::make_move_iterator(waiting.end()));
}

void Input::HideKeysUntilReleased() {
    // Covers keys alone, not mouse or pad. Publishing again hides them in the current frame
    // already.
    MarkHeld(hiddenKeys_, raw_.held_, raw_.down_);
    Publish();
}

void Input::NoteDevice(const Event& e) {
    switch (e.kind) {
        case Event::Kind::Key:
        case Event::Kind::MouseButton:
        case Event::Kind::Wheel:
            // A release does not switch the device, so letting go of a key after picking up the
            // pad changes nothing. A wheel event carries no down flag and is tested by its kind.
            if (e.down || e.kind == Event::Kind::Wheel) device_ = InputDevice::Keyboard;
            break;
        case Event::Kind::MouseMove:
            if (e.b != glm::vec2(0.0f)) device_ = InputDevice::Keyboard;
            break;
        case Event::Kind::Touch:
            // Touches made from the mouse are left out, or each click would report the device as a
            // touch screen.
            if (e.phase == TouchPhase::Began && e.code != kMouseFinger) device_ = InputDevice::Touch;
            break;
        case Event::Kind::PadButton:
            if (e.down) device_ = InputDevice::Gamepad;
            break;
        case Event::Kind::Axis:
            if (std::abs(e.value) > kStickInUse) device_ = InputDevice::Gamepad;
            break;
        case Event::Kind::Text:
            break;
    }
}

// With the cursor free, the left button presses the UI like a finger and the motion drags it.
void Input::ApplyPointerTouch(const Event& e) {
    if (e.kind == Event::Kind::MouseMove) {
        // Applied directly rather than queued, so the touch moves in the same frame as the mouse.
        // The nested call ends there, since touch events do not come back to this method.
        if (mouseTouching_) Apply(TouchEvent(kMouseFinger, e.a, TouchPhase::Moved));
        return;
    }
    if (static_cast<MouseButton>(e.code) != MouseButton::Left || relativeMouse_) return;
    // A release without a touch happens when the button went down while the mouse was relative;
    // there is nothing to end.
    if (!e.down && !mouseTouching_) return;
    mouseTouching_ = e.down;
    Apply(TouchEvent(kMouseFinger, e.a, e.down ? TouchPhase::Began : TouchPhase::Ended));
}

void Input::Apply(const Event& e) {
    NoteDevice(e);
    switch (e.kind) {
        case Event::Kind::Key: {
            const auto k = static_cast<size_t>(e.code);
            // Only a change raises a flag, so repeated down events from a held key do not count as
            // new presses.
            if (e.down && !raw_.held_[k]) raw_.down_[k] = true;
            if (!e.down && raw_.held_[k]) raw_.up_[k] = true;
            raw_.held_[k] = e.down;
            break;
        }
        case Event::Kind::Touch: {
            auto it = std::find_if(raw_.touches_.begin(), raw_.touches_.end(),
                                   [&](const Touch& t) { return t.fingerId == e.code; });
            if (e.phase == TouchPhase::Began) {
                // A finger already in the list is restarted in place, which keeps one entry for
                // each id.
                if (it == raw_.touches_.end())
                    it = raw_.touches_.insert(raw_.touches_.end(), Touch{e.code, {}, {}, TouchPhase::Began});
                it->position = e.a;
                it->deltaPosition = {0, 0};
                it->phase = TouchPhase::Began;
            } else if (it != raw_.touches_.end()) {
                it->deltaPosition = e.a - it->position;
                it->position = e.a;
                // A touch that began in this frame keeps its began phase until the frame after.
                if (it->phase != TouchPhase::Began) it->phase = e.phase;
            }
            break;
        }
        case Event::Kind::MouseMove:
            raw_.mousePosition_ = e.a;
            // Motion adds up over the frame: moves of 3 and 4 read as 7, and BeginFrame sets it
            // back to zero.
            raw_.mouseDelta_ += e.b;
            if (e.pointer) ApplyPointerTouch(e);
            break;
        case Event::Kind::MouseButton: {
            const auto b = static_cast<size_t>(e.code);
            // Pointer clicks carry their own position, so the press lands in the right place even
            // when no move came before it.
            if (e.pointer) raw_.mousePosition_ = e.a;
            if (e.down && !raw_.mouseHeld_[b]) raw_.mouseDown_[b] = true;
            if (!e.down && raw_.mouseHeld_[b]) raw_.mouseUp_[b] = true;
            raw_.mouseHeld_[b] = e.down;
            if (e.pointer) ApplyPointerTouch(e);
            break;
        }
        case Event::Kind::Wheel:
            raw_.wheel_ += e.value;
            break;
        case Event::Kind::Text:
            raw_.text_ += e.text;
            break;
        case Event::Kind::Axis:
            // The last value of the frame wins and stays until another event, as BeginFrame does
            // not reset axes.
            raw_.axes_[static_cast<size_t>(e.code)] = e.value;
            break;
        case Event::Kind::PadButton: {
            const auto b = static_cast<size_t>(e.code);
            if (e.down && !raw_.padHeld_[b]) raw_.padDown_[b] = true;
            raw_.padHeld_[b] = e.down;
            break;
        }
    }
}

void Input::BeginFrame(Engine&) {
    // Asked once a frame, before any event is applied; later calls to Publish in the same frame
    // use this answer.
    blocked_ = blocker_ && blocker_();
    raw_.down_.fill(false);
    raw_.up_.fill(false);
    raw_.mouseDown_.fill(false);
    raw_.mouseUp_.fill(false);
    raw_.padDown_.fill(false);
    raw_.mouseDelta_ = {0, 0};
    raw_.wheel_ = 0.0f;
    raw_.text_.clear();
    // Touches that ended last frame are gone; the rest stand still unless an event moves them.
    auto& touches = raw_.touches_;
    touches.erase(std::remove_if(touches.begin(), touches.end(),
                                 [](const Touch& t) {
                                     return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                                 }),
                  touches.end());
    for (auto& t : touches) {
        // Must come before the new events: Apply leaves a began phase alone, so without this reset
        // a touch would stay at began.
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0, 0};
    }
    // A finger that is gone may come back as a new touch, which the game sees.
    std::erase_if(hiddenFingers_, [&](int id) {
        return std::none_of(touches.begin(), touches.end(),
                            [id](const Touch& t) { return t.fingerId == id; });
    });
    std::vector<Event> events = std::move(queued_);
    // Done before ApplyFrameEvents, which puts postponed events into queued_; moving nextFrame_ in
    // afterwards would overwrite them.
    queued_ = std::move(nextFrame_);
    nextFrame_.clear();
    tookEvents_ = !events.empty();
    ApplyFrameEvents(std::move(events));
    Publish();
}

void Input::Publish() {
    // Assigning through the base reference replaces the state the game reads and leaves the
    // queues, raw_ and hidden lists alone.
    InputState& shown = *this;
    if (blocked_) {
        // Everything in use during the block is noted, so it does not show up as held the moment
        // the block ends.
        MarkHeld(hiddenKeys_, raw_.held_, raw_.down_);
        MarkHeld(hiddenMouse_, raw_.mouseHeld_, raw_.mouseDown_);
        MarkHeld(hiddenPad_, raw_.padHeld_, raw_.padDown_);
        for (size_t i = 0; i < hiddenAxes_.size(); ++i)
            hiddenAxes_[i] = hiddenAxes_[i] || raw_.axes_[i] != 0.0f;
        for (const Touch& t : raw_.touches_)
            if (std::find(hiddenFingers_.begin(), hiddenFingers_.end(), t.fingerId) == hiddenFingers_.end())
                hiddenFingers_.push_back(t.fingerId);
        // A blocked frame shows the default state; the mouse position alone still comes through.
        shown = InputState{};
        shown.mousePosition_ = raw_.mousePosition_;
        return;
    }
    shown = raw_;
    HidePresses(hiddenKeys_, shown.held_, shown.down_, &shown.up_);
    HidePresses(hiddenMouse_, shown.mouseHeld_, shown.mouseDown_, &shown.mouseUp_);
    // Gamepad buttons have no up flags, hence the null.
    HidePresses(hiddenPad_, shown.padHeld_, shown.padDown_, nullptr);
    for (size_t i = 0; i < hiddenAxes_.size(); ++i) {
        // A stick pushed to 0.8 under a block reads 0 afterwards until its raw value has been
        // exactly 0 once.
        if (raw_.axes_[i] == 0.0f) hiddenAxes_[i] = false;
        if (hiddenAxes_[i]) shown.axes_[i] = 0.0f;
    }
    std::erase_if(shown.touches_, [&](const Touch& t) {
        return std::find(hiddenFingers_.begin(), hiddenFingers_.end(), t.fingerId) != hiddenFingers_.end();
    });
}

// Looks the input up in the current engine on each call, so the result follows whichever engine is
// current.
Input& GetInput() {
    return Engine::Current().Get<Input>();
}

}  // namespace engine
