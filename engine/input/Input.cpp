#include "engine/input/Input.h"

#include <algorithm>

namespace engine {

namespace {
constexpr std::string_view kSpecialNames[] = {"Space", "Escape", "Enter", "Tab",       "Left",      "Right",
                                              "Up",    "Down",   "Shift", "Ctrl",      "Backquote", "Backspace",
                                              "Delete", "Home",  "End",   "F1"};
}

Key KeyFromName(std::string_view name) {
    if (name.size() == 1) {
        const char c = name[0];
        if (c >= 'A' && c <= 'Z') return static_cast<Key>(static_cast<int>(Key::A) + (c - 'A'));
        if (c >= '0' && c <= '9') return static_cast<Key>(static_cast<int>(Key::Num0) + (c - '0'));
    }
    for (size_t i = 0; i < std::size(kSpecialNames); ++i)
        if (kSpecialNames[i] == name) return static_cast<Key>(static_cast<int>(Key::Space) + static_cast<int>(i));
    return Key::Unknown;
}

std::string_view KeyName(Key key) {
    static constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    static constexpr std::string_view kDigits = "0123456789";
    const int k = static_cast<int>(key);
    if (key >= Key::A && key <= Key::Z) return kLetters.substr(static_cast<size_t>(k - static_cast<int>(Key::A)), 1);
    if (key >= Key::Num0 && key <= Key::Num9)
        return kDigits.substr(static_cast<size_t>(k - static_cast<int>(Key::Num0)), 1);
    if (key >= Key::Space && key < Key::Count) return kSpecialNames[k - static_cast<int>(Key::Space)];
    return "Unknown";
}

void Input::QueueKey(Key key, bool down) {
    if (key == Key::Unknown || key == Key::Count) return;
    queued_.push_back(Make(Event::Kind::Key, static_cast<int>(key), down));
}

void Input::QueueTouch(int fingerId, glm::vec2 position, TouchPhase phase) {
    Event e = Make(Event::Kind::Touch, fingerId);
    e.a = position;
    e.phase = phase;
    queued_.push_back(e);
}

void Input::QueueTap(glm::vec2 position) {
    // Finger ids of taps stay clear of real fingers, which start at 0.
    constexpr int kTapFinger = 1000;
    QueueTouch(kTapFinger, position, TouchPhase::Began);
    Event end = Make(Event::Kind::Touch, kTapFinger);
    end.a = position;
    end.phase = TouchPhase::Ended;
    nextFrame_.push_back(end);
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
    queued_.push_back(Make(Event::Kind::PadButton, static_cast<int>(button), down));
}

bool Input::anyKeyDown() const { return std::any_of(down_.begin(), down_.end(), [](bool b) { return b; }); }

void Input::ReleaseAll() {
    held_.fill(false);
    mouseHeld_.fill(false);
    padHeld_.fill(false);
    axes_.fill(0.0f);
    for (auto& t : touches_) t.phase = TouchPhase::Canceled;
}

void Input::Apply(const Event& e) {
    switch (e.kind) {
        case Event::Kind::Key: {
            const auto k = static_cast<size_t>(e.code);
            if (e.down && !held_[k]) down_[k] = true;
            if (!e.down && held_[k]) up_[k] = true;
            held_[k] = e.down;
            break;
        }
        case Event::Kind::Touch: {
            auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == e.code; });
            if (e.phase == TouchPhase::Began) {
                if (it == touches_.end()) it = touches_.insert(touches_.end(), Touch{e.code, {}, {}, TouchPhase::Began});
                it->position = e.a;
                it->deltaPosition = {0, 0};
                it->phase = TouchPhase::Began;
            } else if (it != touches_.end()) {
                it->deltaPosition = e.a - it->position;
                it->position = e.a;
                // A touch that began in this frame keeps its began phase until the frame after.
                if (it->phase != TouchPhase::Began || e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled)
                    it->phase = e.phase;
            }
            break;
        }
        case Event::Kind::MouseMove:
            mousePosition_ = e.a;
            mouseDelta_ += e.b;
            break;
        case Event::Kind::MouseButton: {
            const auto b = static_cast<size_t>(e.code);
            if (e.down && !mouseHeld_[b]) mouseDown_[b] = true;
            if (!e.down && mouseHeld_[b]) mouseUp_[b] = true;
            mouseHeld_[b] = e.down;
            break;
        }
        case Event::Kind::Wheel:
            wheel_ += e.value;
            break;
        case Event::Kind::Text:
            text_ += e.text;
            break;
        case Event::Kind::Axis:
            axes_[static_cast<size_t>(e.code)] = e.value;
            break;
        case Event::Kind::PadButton: {
            const auto b = static_cast<size_t>(e.code);
            if (e.down && !padHeld_[b]) padDown_[b] = true;
            padHeld_[b] = e.down;
            break;
        }
    }
}

void Input::BeginFrame(Engine&) {
    down_.fill(false);
    up_.fill(false);
    mouseDown_.fill(false);
    mouseUp_.fill(false);
    padDown_.fill(false);
    mouseDelta_ = {0, 0};
    wheel_ = 0.0f;
    text_.clear();
    // Touches that ended last frame are gone; the rest stand still unless an event moves them.
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                  [](const Touch& t) {
                                      return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                                  }),
                   touches_.end());
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0, 0};
    }
    std::vector<Event> events = std::move(queued_);
    queued_ = std::move(nextFrame_);
    nextFrame_.clear();
    for (const auto& e : events) Apply(e);
}

Input& GetInput() { return Engine::Current().Get<Input>(); }

}  // namespace engine
