#pragma once
#include <functional>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/ui/Selectable.h"

namespace engine {

// Menus without a pointer: a focus that the keyboard and the gamepad move between the buttons and
// switches on screen, and press. The arrows, the D-pad and the left stick move it towards their
// direction, Tab and Shift+Tab to the next and previous in reading order; Enter or A press the focused
// control exactly as a tap would (Selectable::Submit); Escape or B press the screen's way back (the
// reachable control marked `goesBack`). Only controls a tap could reach take the focus, so a dialog
// keeps it inside. The focused control is highlighted while the gamepad is in use, or once the
// keyboard has moved the focus (until the next touch or click). While the game is played
// (SuspendWhile) the keys and buttons belong to the game; only hotkeys work, and only then.
class UiFocus final : public Subsystem {
public:
    enum class Direction { Up, Down, Left, Right };

    void SuspendWhile(std::function<bool()> suspended) { suspended_ = std::move(suspended); }
    // While held, the focus takes no keys or buttons at all (a screen reads the next one itself).
    void Hold(bool on) { held_ = on; }
    // While this holds, Escape belongs to the game (it pauses and resumes) and goes back nowhere.
    void LeaveEscapeWhile(std::function<bool()> taken) { escapeTaken_ = std::move(taken); }

    Selectable* focused() const { return focus_.get(); }
    bool highlightShown() const { return shown_; }
    // Every control a tap could reach now, in reading order (top to bottom, left to right).
    static std::vector<Selectable*> Reachable();

    // What the keys and buttons do, for the frame's input and for tests.
    void Move(Direction direction);
    void Step(int by);  // Tab: +1, Shift+Tab: -1
    void Press();
    void Back();

    void BeginFrame(Engine& engine) override;
    void SceneUnloading(Engine&, Scene&) override { SetFocus(nullptr); }

private:
    void SetFocus(Selectable* control);
    // The focus when it can still be reached, else the screen's first choice.
    Selectable* Current();
    void PressHotkeys(const InputState& input);
    std::optional<Direction> StickDirection(const InputState& input, double now);

    std::function<bool()> suspended_;
    std::function<bool()> escapeTaken_;
    Handle<Selectable> focus_;
    bool held_ = false;
    bool keysShowFocus_ = false;
    bool shown_ = false;
    std::optional<Direction> stickHeld_;
    double stickRepeatAt_ = 0.0;
};

}  // namespace engine
