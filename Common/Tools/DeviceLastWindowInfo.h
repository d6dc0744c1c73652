#pragma once

#include "Common/Tools/ScreenRect.h"

#include <optional>
#include <string>
#include <string_view>

// What a window remembers of its last placement for one device.
struct DeviceLastWindowInfo {
    // The remote picture's size when the window closed (origin 0, 0); zero for the message-centre window.
    ScreenRect videoRect;
    // The window's frame when it was saved.
    ScreenRect windowRect;
    // Written empty, never read.
    std::string screenTitle;
    // The frame of the screen the window stood on.
    ScreenRect screenRect;

    friend bool operator==(const DeviceLastWindowInfo&, const DeviceLastWindowInfo&) = default;

    // {"videoRect":[[x,y],[w,h]],"windowRect":…,"screenTitle":"…","screenRect":…}; nothing when a value cannot be
    // written as JSON.
    [[nodiscard]] std::optional<std::string> encode() const;
    // All four members are required; others are ignored. Nothing for anything that does not decode.
    [[nodiscard]] static std::optional<DeviceLastWindowInfo> decode(std::string_view json);
};
