/*
 * Converts a message argument to the type its receiver asks for: bools, ints and floats convert
 * among themselves, while text converts to no number and reads as false or zero.
 */
#include "engine/core/Message.h"

namespace engine {

bool MessageArg::AsBool() const {
    if (auto* b = std::get_if<bool>(&value)) return *b;
    if (auto* i = std::get_if<int>(&value)) return *i != 0;
    if (auto* f = std::get_if<float>(&value)) return *f != 0.0f;
    return false;
}

int MessageArg::AsInt() const {
    if (auto* b = std::get_if<bool>(&value)) return *b ? 1 : 0;
    if (auto* i = std::get_if<int>(&value)) return *i;
    // The cast truncates toward zero: 2.9 gives 2 and -2.9 gives -2.
    if (auto* f = std::get_if<float>(&value)) return static_cast<int>(*f);
    return 0;
}

float MessageArg::AsFloat() const {
    if (auto* f = std::get_if<float>(&value)) return *f;
    return static_cast<float>(AsInt());
}

std::string MessageArg::AsString() const {
    if (auto* s = std::get_if<std::string>(&value)) return *s;
    return {};
}

}  // namespace engine
