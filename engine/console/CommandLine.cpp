/*
 * Turns a console line into words and single words into values. Tokenize makes one pass and stops
 * at the first malformed spot with the reason in `error`, so the words gathered by then count only
 * when ok() holds. Quote writes the form Tokenize reads back, and the number readers take one word
 * at a time.
 */
#include "engine/console/CommandLine.h"

#include <charconv>

#include "engine/core/NumberText.h"

namespace engine {

namespace {
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}
}  // namespace

Tokens Tokenize(std::string_view line) {
    Tokens out;
    size_t i = 0;
    while (i < line.size()) {
        if (IsSpace(line[i])) {
            ++i;
            continue;
        }
        std::string word;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\') {
                    // The length test comes first, so a backslash that ends the line is an error
                    // and nothing is read past the end.
                    if (i == line.size() || (line[i] != '"' && line[i] != '\\')) {
                        out.error = "unknown escape in quoted text (only \\\" and \\\\)";
                        return out;
                    }
                    word += line[i++];
                    continue;
                }
                word += c;
            }
            if (!closed) {
                out.error = "quoted text is not closed";
                return out;
            }
            // Without this test `"a"b` would quietly become two words. An empty pair of quotes
            // passes and yields an empty word.
            if (i < line.size() && !IsSpace(line[i])) {
                out.error = "text follows a closing quote without a space";
                return out;
            }
        } else {
            while (i < line.size() && !IsSpace(line[i])) {
                if (line[i] == '"') {
                    out.error = "a quote inside a word";
                    return out;
                }
                word += line[i++];
            }
        }
        out.words.push_back(std::move(word));
    }
    return out;
}

bool IsBlankOrComment(std::string_view line) {
    for (char c : line) {
        if (IsSpace(c)) continue;
        return c == '#';
    }
    return true;
}

std::string Quote(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

std::optional<double> ParseNumber(std::string_view word) {
    if (word.starts_with('+') && !word.starts_with("+-")) word.remove_prefix(1);
    return ReadDouble(word);
}

std::optional<int> ParseInt(std::string_view word) {
    // std::from_chars accepts no leading plus, so "+5" is stripped to "5"; "+-5" keeps its plus
    // and is refused instead of being read as -5.
    if (word.starts_with('+') && !word.starts_with("+-")) word.remove_prefix(1);
    int value = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // Reading "12x" stops at the x, so `end` falls short of the word's end; a number too large for
    // int sets `ec`.
    if (word.empty() || ec != std::errc() || end != word.data() + word.size()) return std::nullopt;
    return value;
}

}  // namespace engine
