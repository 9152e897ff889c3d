#pragma once
#include <string>
#include <variant>

namespace engine {

// The argument of a message sent by name; empty, bool, int, float or text.
struct MessageArg {
    std::variant<std::monostate, bool, int, float, std::string> value;

    MessageArg() = default;
    MessageArg(bool b) : value(b) {}
    MessageArg(int i) : value(i) {}
    MessageArg(float f) : value(f) {}
    MessageArg(const char* s) : value(std::string(s)) {}
    MessageArg(std::string s) : value(std::move(s)) {}

    bool AsBool() const;
    int AsInt() const;
    float AsFloat() const;
    std::string AsString() const;
};

}  // namespace engine
