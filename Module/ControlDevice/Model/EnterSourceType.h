#pragma once

#include <optional>
#include <string_view>

// Where a session was asked for; its text is the analytics parameter "source".
enum class EnterSourceType {
    desktop,
    shortcut,
    appList,
    assistance,
};

[[nodiscard]] constexpr std::string_view rawValue(EnterSourceType source) {
    switch (source) {
    case EnterSourceType::desktop:
        return "desktop";
    case EnterSourceType::shortcut:
        return "shortcut";
    case EnterSourceType::appList:
        return "appList";
    case EnterSourceType::assistance:
        return "assistance";
    }
    return "desktop";
}

// Exact texts only: another spelling or case gives nothing.
[[nodiscard]] constexpr std::optional<EnterSourceType> enterSourceType(std::string_view text) {
    for (auto source :
         {EnterSourceType::desktop, EnterSourceType::shortcut, EnterSourceType::appList, EnterSourceType::assistance}) {
        if (rawValue(source) == text)
            return source;
    }
    return std::nullopt;
}
