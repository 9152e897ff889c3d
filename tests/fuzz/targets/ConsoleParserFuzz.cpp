// The console's line parser, as scenario files and the in-game console reach it: every line of the
// input is split into words and checked against the registered commands. Besides not crashing, a
// word must read back unchanged from its quoted form, and a whole number must read as that number.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "engine/console/CommandLine.h"
#include "engine/console/Console.h"

namespace {

void Require(bool holds) {
    if (!holds) std::abort();
}

engine::Console& TheConsole() {
    static const auto engine = std::make_unique<engine::Engine>();
    static engine::Console& console = engine->Add(std::make_unique<engine::Console>(*engine));
    return console;
}

void CheckLine(std::string_view line) {
    engine::IsBlankOrComment(line);
    const engine::Tokens tokens = engine::Tokenize(line);
    if (tokens.ok()) {
        for (const auto& word : tokens.words) {
            const engine::Tokens again = engine::Tokenize(engine::Quote(word));
            Require(again.ok() && again.words.size() == 1 && again.words[0] == word);
            if (const auto whole = engine::ParseInt(word)) {
                const auto number = engine::ParseNumber(word);
                Require(number && *number == static_cast<double>(*whole));
            }
        }
    }
    const auto parsed = TheConsole().Parse(line);
    Require(parsed.ok() || !parsed.invocation);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        CheckLine(text.substr(start, end - start));
        start = end + 1;
    }
    return 0;
}
