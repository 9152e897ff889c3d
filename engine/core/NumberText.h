#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Numbers as text the same way on every platform, with std::from_chars and std::to_chars where the
// standard library has them for floating point and the portable forms below where it does not (the
// browser build's libc++ 13).

// The whole text as a finite number: digits with an optional '-', point and exponent, read as
// std::from_chars reads them (no '+', no spaces, no hexadecimal); none for anything else.
std::optional<double> ReadDouble(std::string_view text);
std::optional<float> ReadFloat(std::string_view text);
// The shortest text that reads back as the value, fixed or scientific as std::to_chars picks.
std::string ShortestText(double value);

// The forms built on the C library, for standard libraries without floating-point charconv; the
// functions above use them there.
namespace portable {
std::optional<double> ReadDouble(std::string_view text);
std::optional<float> ReadFloat(std::string_view text);
std::string ShortestText(double value);
}  // namespace portable

}  // namespace engine
