#include "Common/Log/LogTextFormatter.h"

#include <chrono>
#include <cstdio>

namespace {

bool isIdentifierChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

void append(spdlog::memory_buf_t& destination, std::string_view text) {
    destination.append(text.data(), text.data() + text.size());
}

} // namespace

std::string_view LogTextFormatter::fileName(std::string_view path) {
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string LogTextFormatter::shortFunctionName(std::string_view signature) {
    constexpr std::string_view kAnonymous = "(anonymous namespace)";
    constexpr std::string_view kOperator = "operator";
    size_t depth = 0;
    size_t end = std::string_view::npos;
    for (size_t i = 0; i < signature.size() && end == std::string_view::npos; ++i) {
        const std::string_view rest = signature.substr(i);
        if (rest.starts_with(kAnonymous)) {
            i += kAnonymous.size() - 1;
            continue;
        }
        if (rest.starts_with(kOperator) && (i == 0 || !isIdentifierChar(signature[i - 1])) &&
            (rest.size() == kOperator.size() || !isIdentifierChar(rest[kOperator.size()]))) {
            // The operator's own symbol may hold "(" or "<"; its parameter list starts after it.
            size_t j = i + kOperator.size();
            if (signature.substr(j).starts_with("()"))
                j += 2;
            while (j < signature.size() && signature[j] != '(')
                ++j;
            end = j;
            break;
        }
        const char c = signature[i];
        if (c == '<')
            ++depth;
        else if (c == '>' && depth > 0)
            --depth;
        else if (c == '(' && depth == 0)
            end = i;
    }
    if (end == std::string_view::npos)
        return std::string(signature);

    size_t start = 0;
    depth = 0;
    for (size_t k = 0; k < end; ++k) {
        const char c = signature[k];
        if (signature.substr(k).starts_with(kOperator) && (k == 0 || !isIdentifierChar(signature[k - 1])))
            break;
        if (c == '<')
            ++depth;
        else if (c == '>' && depth > 0)
            --depth;
        else if (depth == 0 && (c == ' ' || c == '*' || c == '&'))
            start = k + 1;
        else if (depth == 0 && c == ':' && k + 1 < end && signature[k + 1] == ':')
            start = k + 2;
    }
    if (signature.substr(start).starts_with(kAnonymous))
        start += kAnonymous.size() + 2;
    const std::string_view name = start < end ? signature.substr(start, end - start) : std::string_view();
    if (name.empty())
        return std::string(signature);
    return std::string(name) + "()";
}

std::string_view LogTextFormatter::levelWord(spdlog::level::level_enum level) {
    switch (level) {
    case spdlog::level::err:
        return "error";
    case spdlog::level::warn:
        return "warning";
    case spdlog::level::info:
        return "info";
    case spdlog::level::debug:
        return "debug";
    case spdlog::level::trace:
        return "verbose";
    default:
        return {};
    }
}

void LogTextFormatter::format(const spdlog::details::log_msg& message, spdlog::memory_buf_t& destination) {
    using namespace std::chrono;
    const auto sinceEpoch = message.time.time_since_epoch();
    const auto whole = duration_cast<seconds>(sinceEpoch);
    auto milliseconds = duration_cast<std::chrono::milliseconds>(sinceEpoch - whole).count();
    std::time_t second = static_cast<std::time_t>(whole.count());
    if (milliseconds < 0) {
        milliseconds += 1000;
        --second;
    }
    if (second != cachedSecond_) {
        std::tm local{};
        localtime_r(&second, &local);
        std::snprintf(cachedText_, sizeof(cachedText_), "%04d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900,
                      local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
        cachedSecond_ = second;
    }
    char millis[8];
    std::snprintf(millis, sizeof(millis), ".%03d", static_cast<int>(milliseconds));

    destination.push_back('[');
    append(destination, cachedText_);
    append(destination, millis);
    append(destination, "] [");
    append(destination, levelWord(message.level));
    append(destination, "] ");
    append(destination, fileName(message.source.filename ? message.source.filename : ""));
    destination.push_back(' ');
    append(destination, message.source.funcname ? message.source.funcname : "");
    destination.push_back(':');
    append(destination, std::to_string(message.source.line));
    destination.push_back(' ');
    append(destination, std::string_view(message.payload.data(), message.payload.size()));
    destination.push_back('\n');
}

std::unique_ptr<spdlog::formatter> LogTextFormatter::clone() const {
    return std::make_unique<LogTextFormatter>();
}
