#include "Extension/Double+Text.h"

#include <charconv>
#include <system_error>

namespace {

std::string converted(double value, std::chars_format format, int precision) {
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format, precision);
    return result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string("0");
}

} // namespace

std::string fixedText(double value, int decimals) {
    return converted(value, std::chars_format::fixed, decimals < 0 ? 0 : decimals);
}

std::string shortestText(double value) {
    return converted(value, std::chars_format::general, 6);
}
