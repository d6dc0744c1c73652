#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// A parameter key. A key ending in "_string", "_num" or "_bool" carries a text, a number or a Boolean.
struct StatisticParamKey {
    std::string rawValue;

    StatisticParamKey(std::string_view raw) : rawValue(raw) {}
    StatisticParamKey(const char* raw) : rawValue(raw) {}
    friend bool operator==(const StatisticParamKey&, const StatisticParamKey&) = default;

    static constexpr std::string_view title = "$title";
    static constexpr std::string_view collect_id = "collect_id";
    static constexpr std::string_view connect_id = "connect_id";
    static constexpr std::string_view content_num = "content_num";
    static constexpr std::string_view content_string = "content_string";
    static constexpr std::string_view content2_num = "content2_num";
    static constexpr std::string_view content3_num = "content3_num";
    static constexpr std::string_view content3_string = "content3_string";
    static constexpr std::string_view content4_num = "content4_num";
    static constexpr std::string_view content4_string = "content4_string";
    static constexpr std::string_view content5_num = "content5_num";
    static constexpr std::string_view content5_string = "content5_string";
    static constexpr std::string_view count_num = "count_num";
    static constexpr std::string_view device_id = "device_id";
    static constexpr std::string_view duration = "duration";
    static constexpr std::string_view duration_string = "duration_string";
    static constexpr std::string_view enable = "enable";
    static constexpr std::string_view end_time = "end_time";
    static constexpr std::string_view share_id = "share_id";
    static constexpr std::string_view source = "source";
    static constexpr std::string_view start_time = "start_time";
    static constexpr std::string_view state = "state";
    static constexpr std::string_view state_bool = "state_bool";
    static constexpr std::string_view state_num = "state_num";
    static constexpr std::string_view state_string = "state_string";
    static constexpr std::string_view type_bool = "type_bool";
    static constexpr std::string_view type_num = "type_num";
    static constexpr std::string_view type_string = "type_string";
    static constexpr std::string_view url = "url";
    static constexpr std::string_view user_device_id = "user_device_id";
    static constexpr std::string_view user_id = "user_id";
};

template <> struct std::hash<StatisticParamKey> {
    size_t operator()(const StatisticParamKey& key) const noexcept { return std::hash<std::string>{}(key.rawValue); }
};
