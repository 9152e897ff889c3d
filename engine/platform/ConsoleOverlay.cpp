/*
 * Runs a drop-down text console over the game. BeginFrame edits the typed line from raw input,
 * Submit passes it to the runner and stores the echo and reply in a short history, and Draw paints
 * both while open. In web builds the page can call the same Run directly, which leaves the history
 * untouched.
 */
#include "engine/platform/ConsoleOverlay.h"

#include <sstream>
#include <utility>

#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

EM_JS(void, ReplyToPage, (const char* reply), { Module["consoleReply"] = UTF8ToString(reply); });

// The page's way into the running game's console: the reply is left in Module.consoleReply.
extern "C" EMSCRIPTEN_KEEPALIVE void huntdown_console(const char* line) {
    engine::ConsoleOverlay* console =
        engine::Engine::HasCurrent() ? engine::Engine::Current().Find<engine::ConsoleOverlay>() : nullptr;
    // The temporary string from Run lives until this call ends, by which time the script has
    // copied it.
    ReplyToPage(console ? console->Run(line).c_str() : "The game is not running");
}
#endif

namespace engine {

namespace {
constexpr size_t kShownLines = 14;
constexpr float kLineHeight = 22.0f;
}  // namespace

void ConsoleOverlay::BeginFrame(Engine& engine) {
    Input* found = engine.Find<Input>();
    if (!found) return;
    // The console works over anything that blocks the game's input.
    const InputState* input = &found->raw();
    const bool wasOpen = open_;
    if (input->GetKeyDown(Key::Backquote)) open_ = !open_;
    // Also covers the frame that closes the console, so that key press does not reach the game.
    if (open_ || wasOpen) found->HideKeysUntilReleased();
    // Text is taken only from the frame after opening.
    if (!open_ || !wasOpen) return;
    for (char c : input->textInput())
        if (c != '`' && c != '\n' && c != '\r') line_ += c;
    if (input->GetKeyDown(Key::Backspace) && !line_.empty()) {
        // Remove one whole UTF-8 character.
        size_t cut = line_.size() - 1;
        while (cut > 0 && (static_cast<unsigned char>(line_[cut]) & 0xc0) == 0x80) --cut;
        // For a two-byte character such as C3 A9, cut steps back from A9 to C3 and both go.
        line_.erase(cut);
    }
    // Closing keeps the unfinished line for the next opening.
    if (input->GetKeyDown(Key::Escape)) open_ = false;
    if (input->GetKeyDown(Key::Enter)) Submit();
}

void ConsoleOverlay::Submit() {
    if (line_.empty()) return;
    const std::string line = std::exchange(line_, {});
    Show("> " + line);
    Show(Run(line));
}

std::string ConsoleOverlay::Run(const std::string& line) const {
    return runner_ ? runner_(line) : "No console commands in this build";
}

void ConsoleOverlay::Show(const std::string& text) {
    std::istringstream lines(text);
    // A reply with several lines takes one history row for each.
    for (std::string l; std::getline(lines, l);) history_.push_back(l);
    while (history_.size() > kShownLines) history_.pop_front();
}

void ConsoleOverlay::Draw(Engine&, UiBatch& batch) const {
    if (!open_) return;
    // 22 * 15 + 16 = 346: history fills 8 to 316 and the input row starts at 316.
    const float height = kLineHeight * static_cast<float>(kShownLines + 1) + 16.0f;
    const float width = CanvasRect().width;
    batch.Rect({0, 0, width, height}, {0.0f, 0.0f, 0.0f, 0.78f});
    float y = 8.0f;
    for (const std::string& l : history_) {
        batch.Text(l, {12, y, width - 24, kLineHeight}, 17.0f, {0.85f, 0.9f, 0.85f, 1.0f});
        y += kLineHeight;
    }
    batch.Text("] " + line_ + "_", {12, height - kLineHeight - 8.0f, width - 24, kLineHeight}, 17.0f,
               {1.0f, 1.0f, 0.6f, 1.0f});
}

}  // namespace engine
