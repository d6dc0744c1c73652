#pragma once

#include <ctime>
#include <spdlog/formatter.h>
#include <string>
#include <string_view>

// Gives every file line its fixed shape:
// "[yyyy-MM-dd HH:mm:ss.SSS] [level] File.cpp function:line message\n", the time local.
class LogTextFormatter final : public spdlog::formatter {
public:
    LogTextFormatter() = default;

    void format(const spdlog::details::log_msg& message, spdlog::memory_buf_t& destination) override;
    [[nodiscard]] std::unique_ptr<spdlog::formatter> clone() const override;

    // The text after the last "/" of a path, or the whole path without one.
    [[nodiscard]] static std::string_view fileName(std::string_view path);
    // "bar()" from a compiler signature such as "void ns::Foo<T>::bar(int) [with T = int]".
    [[nodiscard]] static std::string shortFunctionName(std::string_view signature);
    // Only the level words of the facade's five levels; anything else is empty.
    [[nodiscard]] static std::string_view levelWord(spdlog::level::level_enum level);

private:
    // Local date and time are worked out once per second, not per line.
    std::time_t cachedSecond_ = -1;
    char cachedText_[80] = {};
};
