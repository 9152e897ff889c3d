#include "engine/input/Input.h"

#include <algorithm>
#include <type_traits>

namespace engine {

namespace {
// Hides what was held under a block until it is released, the release included.
template <size_t N>
void HidePresses(std::array<bool, N>& hidden, std::array<bool, N>& held, std::array<bool, N>& down,
                 std::type_identity_t<std::array<bool, N>>* up) {
    for (size_t i = 0; i < N; ++i) {
        if (!hidden[i]) continue;
        if (!held[i]) hidden[i] = false;
        held[i] = down[i] = false;
        if (up) (*up)[i] = false;
    }
}

template <size_t N>
void MarkHeld(std::array<bool, N>& hidden, const std::array<bool, N>& held, const std::array<bool, N>& down) {
    for (size_t i = 0; i < N; ++i) hidden[i] = hidden[i] || held[i] || down[i];
}

constexpr std::string_view kSpecialNames[] = {"Space",  "Escape", "Enter", "Tab",  "Left",      "Right",
                                              "Up",     "Down",   "Shift", "Ctrl", "Backquote", "Backspace",
                                              "Delete", "Home",   "End",   "F1"};
}  // namespace

Key KeyFromName(std::string_view name) {
    if (name.size() == 1) {
        const char c = name[0];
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
    if (key >= Key::A && key <= Key::Z)
        return kLetters.substr(static_cast<size_t>(k - static_cast<int>(Key::A)), 1);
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

bool InputState::anyKeyDown() const {
    return std::any_of(down_.begin(), down_.end(), [](bool b) { return b; });
}

void Input::ReleaseAll() {
    raw_.held_.fill(false);
    raw_.mouseHeld_.fill(false);
    raw_.padHeld_.fill(false);
    raw_.axes_.fill(0.0f);
    for (auto& t : raw_.touches_) t.phase = TouchPhase::Canceled;
    Publish();
}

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
        const bool behind =
            std::any_of(waiting.begin(), waiting.end(), [&](const Event& w) { return sameInput(w, e); });
        if (behind || ReleasesAPressOfThisFrame(e))
            waiting.push_back(std::move(e));
        else
            Apply(e);
    }
    queued_.insert(queued_.begin(), std::make_move_iterator(waiting.begin()),
                   std::make_move_iterator(waiting.end()));
}

void Input::HideKeysUntilReleased() {
    MarkHeld(hiddenKeys_, raw_.held_, raw_.down_);
    Publish();
}

void Input::Apply(const Event& e) {
    switch (e.kind) {
        case Event::Kind::Key: {
            const auto k = static_cast<size_t>(e.code);
            if (e.down && !raw_.held_[k]) raw_.down_[k] = true;
            if (!e.down && raw_.held_[k]) raw_.up_[k] = true;
            raw_.held_[k] = e.down;
            break;
        }
        case Event::Kind::Touch: {
            auto it = std::find_if(raw_.touches_.begin(), raw_.touches_.end(),
                                   [&](const Touch& t) { return t.fingerId == e.code; });
            if (e.phase == TouchPhase::Began) {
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
            raw_.mouseDelta_ += e.b;
            break;
        case Event::Kind::MouseButton: {
            const auto b = static_cast<size_t>(e.code);
            if (e.down && !raw_.mouseHeld_[b]) raw_.mouseDown_[b] = true;
            if (!e.down && raw_.mouseHeld_[b]) raw_.mouseUp_[b] = true;
            raw_.mouseHeld_[b] = e.down;
            break;
        }
        case Event::Kind::Wheel:
            raw_.wheel_ += e.value;
            break;
        case Event::Kind::Text:
            raw_.text_ += e.text;
            break;
        case Event::Kind::Axis:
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
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0, 0};
    }
    // A finger that is gone may come back as a new touch, which the game sees.
    std::erase_if(hiddenFingers_, [&](int id) {
        return std::none_of(touches.begin(), touches.end(),
                            [id](const Touch& t) { return t.fingerId == id; });
    });
    std::vector<Event> events = std::move(queued_);
    queued_ = std::move(nextFrame_);
    nextFrame_.clear();
    tookEvents_ = !events.empty();
    ApplyFrameEvents(std::move(events));
    Publish();
}

void Input::Publish() {
    InputState& shown = *this;
    if (blocked_) {
        MarkHeld(hiddenKeys_, raw_.held_, raw_.down_);
        MarkHeld(hiddenMouse_, raw_.mouseHeld_, raw_.mouseDown_);
        MarkHeld(hiddenPad_, raw_.padHeld_, raw_.padDown_);
        for (size_t i = 0; i < hiddenAxes_.size(); ++i)
            hiddenAxes_[i] = hiddenAxes_[i] || raw_.axes_[i] != 0.0f;
        for (const Touch& t : raw_.touches_)
            if (std::find(hiddenFingers_.begin(), hiddenFingers_.end(), t.fingerId) == hiddenFingers_.end())
                hiddenFingers_.push_back(t.fingerId);
        shown = InputState{};
        shown.mousePosition_ = raw_.mousePosition_;
        return;
    }
    shown = raw_;
    HidePresses(hiddenKeys_, shown.held_, shown.down_, &shown.up_);
    HidePresses(hiddenMouse_, shown.mouseHeld_, shown.mouseDown_, &shown.mouseUp_);
    HidePresses(hiddenPad_, shown.padHeld_, shown.padDown_, nullptr);
    for (size_t i = 0; i < hiddenAxes_.size(); ++i) {
        if (raw_.axes_[i] == 0.0f) hiddenAxes_[i] = false;
        if (hiddenAxes_[i]) shown.axes_[i] = 0.0f;
    }
    std::erase_if(shown.touches_, [&](const Touch& t) {
        return std::find(hiddenFingers_.begin(), hiddenFingers_.end(), t.fingerId) != hiddenFingers_.end();
    });
}

Input& GetInput() {
    return Engine::Current().Get<Input>();
}

}  // namespace engine
