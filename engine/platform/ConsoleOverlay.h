#pragma once
#include <deque>
#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/UiBatch.h"

namespace engine {

// The in-game console: the backquote key opens and closes it; a typed line runs through the
// command runner on Enter and its reply is shown above the prompt. While it is open it has the
// keyboard: the keys typed into it, and the Escape that closes it, never reach the game.
class ConsoleOverlay final : public Subsystem {
public:
    // Runs one console line and returns what to show (may be several lines, may be empty).
    using Runner = std::function<std::string(const std::string& line)>;

    void SetRunner(Runner runner) { runner_ = std::move(runner); }
    // Runs a line as if typed, without showing it; the reply. In the browser the page can do the same
    // (huntdown_console, web/page.js).
    std::string Run(const std::string& line) const;
    bool open() const { return open_; }
    void SetOpen(bool open) { open_ = open; }
    const std::string& inputLine() const { return line_; }
    const std::deque<std::string>& history() const { return history_; }

    // Reads this frame's keys and typed text, before the game's own updates.
    void BeginFrame(Engine& engine) override;
    void Draw(Engine& engine, UiBatch& batch) const;

private:
    void Submit();
    void Show(const std::string& text);

    Runner runner_;
    bool open_ = false;
    std::string line_;
    std::deque<std::string> history_;
};

}  // namespace engine
