#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A console line split into words. Words are separated by spaces or tabs; a word in double quotes
// may hold spaces, with \" and \\ standing for a quote and a backslash.
struct Tokens {
    std::vector<std::string> words;
    std::string error;  // set when the line can't be split (an open quote, an unknown escape)
    bool ok() const { return error.empty(); }
};

Tokens Tokenize(std::string_view line);
// True for a line with nothing to run: blank, or a comment starting with '#'.
bool IsBlankOrComment(std::string_view line);
// The text in double quotes, escaped so that Tokenize reads it back as one word.
std::string Quote(std::string_view text);

// A whole word read as a finite number / a 32-bit whole number; none when any of it is not.
std::optional<double> ParseNumber(std::string_view word);
std::optional<int> ParseInt(std::string_view word);

}  // namespace engine
