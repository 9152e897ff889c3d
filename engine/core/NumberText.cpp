#include "engine/core/NumberText.h"

#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {

namespace portable {

namespace {

// Texts std::from_chars would not read whole, though strtod would: a leading sign other than
// '-', leading spaces, hexadecimal ("0x1p3").
bool StrtodOnlyForm(std::string_view text) {
    if (text.empty() || text.front() == '+' || std::isspace(static_cast<unsigned char>(text.front())))
        return true;
    return text.find_first_of("xX") != std::string_view::npos;
}

template <typename T, typename Convert>
std::optional<T> Read(std::string_view text, Convert convert) {
    if (StrtodOnlyForm(text)) return std::nullopt;
    const std::string copy(text);  // the C library needs the terminating zero
    char* end = nullptr;
    errno = 0;
    const T value = convert(copy.c_str(), &end);
    // Out of range, as std::from_chars has it: beyond the largest value, or too small to be anything but
    // zero.
    const bool outOfRange = !std::isfinite(value) || (errno == ERANGE && value == 0);
    if (end != copy.c_str() + copy.size() || outOfRange) return std::nullopt;
    return value;
}

}  // namespace

std::optional<double> ReadDouble(std::string_view text) {
    return Read<double>(text, [](const char* s, char** end) { return std::strtod(s, end); });
}

std::optional<float> ReadFloat(std::string_view text) {
    return Read<float>(text, [](const char* s, char** end) { return std::strtof(s, end); });
}

namespace {

// digits[0].digits[1..] x 10^exponent
struct Decimal {
    std::string digits;
    int exponent = 0;
};

Decimal Rounded(double value, int precision) {
    std::array<char, 40> text{};
    std::snprintf(text.data(), text.size(), "%.*e", precision, value);
    const std::string_view written(text.data());
    const size_t e = written.find('e');
    Decimal d;
    for (char c : written.substr(0, e))
        if (c != '.') d.digits += c;
    d.exponent = std::atoi(text.data() + e + 1);
    return d;
}

std::string Exponential(const Decimal& d) {
    std::string text = d.digits.substr(0, 1);
    if (d.digits.size() > 1) text += "." + d.digits.substr(1);
    // At least two exponent digits, as printf writes them.
    std::array<char, 16> power{};
    std::snprintf(power.data(), power.size(), "e%c%02d", d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
    return text + power.data();
}

// A whole number is written with all its digits, the value's own rather than the shortest digits
// padded with zeros: as long, and nearer (std::to_chars takes the nearer of equally short texts).
// A shortest decimal that is whole is the value itself, so %.0f writes it exactly.
std::string Fixed(const Decimal& d, double value) {
    const int count = static_cast<int>(d.digits.size());
    if (d.exponent >= count - 1) {
        std::array<char, 400> text{};
        std::snprintf(text.data(), text.size(), "%.0f", value);
        return text.data();
    }
    if (d.exponent >= 0) {
        const auto point = static_cast<size_t>(d.exponent + 1);
        return d.digits.substr(0, point) + "." + d.digits.substr(point);
    }
    return "0." + std::string(static_cast<size_t>(-d.exponent - 1), '0') + d.digits;
}

double ValueOf(const Decimal& d) {
    return std::strtod(Exponential(d).c_str(), nullptr);
}

// The same number of digits, one unit up in the last place.
Decimal NextUp(Decimal d) {
    size_t i = d.digits.size();
    while (i > 0 && d.digits[i - 1] == '9') d.digits[--i] = '0';
    if (i > 0) {
        ++d.digits[i - 1];
    } else {
        d.digits = "1" + d.digits.substr(0, d.digits.size() - 1);
        ++d.exponent;
    }
    return d;
}

// The fewest significant digits that read back as the value, the nearest such when several do.
// Just above a power of two the gap below is half the gap above, so when the nearest decimal falls
// short below, the one above may still read back.
Decimal Shortest(double value) {
    for (int precision = 0; precision < 16; ++precision) {
        const Decimal nearest = Rounded(value, precision);
        const double read = ValueOf(nearest);
        if (read == value) return nearest;
        if (read < value) {
            const Decimal up = NextUp(nearest);
            if (ValueOf(up) == value) return up;
        }
    }
    return Rounded(value, 16);  // 17 digits always read back
}

}  // namespace

std::string ShortestText(double value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    const std::string sign = std::signbit(value) ? "-" : "";
    if (value == 0) return sign + "0";
    value = std::fabs(value);
    const Decimal d = Shortest(value);
    // The shorter form; fixed on a tie, as std::to_chars does.
    const std::string exponential = Exponential(d), fixed = Fixed(d, value);
    return sign + (exponential.size() < fixed.size() ? exponential : fixed);
}

}  // namespace portable

#if defined(__cpp_lib_to_chars)
namespace {
template <typename T>
std::optional<T> FromChars(std::string_view text) {
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}
}  // namespace

std::optional<double> ReadDouble(std::string_view text) {
    return FromChars<double>(text);
}

std::optional<float> ReadFloat(std::string_view text) {
    return FromChars<float>(text);
}

std::string ShortestText(double value) {
    std::array<char, 64> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return ec == std::errc() ? std::string(buffer.data(), end) : portable::ShortestText(value);
}
#else
std::optional<double> ReadDouble(std::string_view text) {
    return portable::ReadDouble(text);
}

std::optional<float> ReadFloat(std::string_view text) {
    return portable::ReadFloat(text);
}

std::string ShortestText(double value) {
    return portable::ShortestText(value);
}
#endif

}  // namespace engine
