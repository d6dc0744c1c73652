#pragma once

#include "Extension/RawEnum.h"

#include <array>

// Names of the service's client configurations.
enum class ConfigType { iosConfig, iosLogConfig, macFiletransfer, appViewscreenLimit, eventReportLimit };

template <> struct RawValues<ConfigType> {
    static constexpr auto cases = std::to_array<RawCase<ConfigType>>({
        {ConfigType::iosConfig, "iosConfig"},
        {ConfigType::iosLogConfig, "ios_log_config"},
        {ConfigType::macFiletransfer, "mac_filetransfer_prd"},
        {ConfigType::appViewscreenLimit, "app_viewscreen_limit"},
        {ConfigType::eventReportLimit, "event_report_limit"},
    });
};
