#pragma once

#include "Module/NowDevice/ViewModel/CustomViewState.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

class DeviceModel;

// The texts, looks and analytics of the being-controlled bar, without Qt.
class NowDeviceControllingMiniStateModel final {
public:
    // Layer corner masks: all four corners, or only the top two while the list hangs below.
    static constexpr int kCornersAll = 15;
    static constexpr int kCornersTop = 12;
    static constexpr double kAnimationDuration = 0.3;

    // The description with the run to set in bold (byte offsets into the UTF-8 text), when there is one.
    struct Description {
        std::string text;
        std::optional<std::size_t> boldStart;
        std::size_t boldLength = 0;
        friend bool operator==(const Description&, const Description&) = default;
    };

    // A colour of the bar: an asset name, or a hexadecimal colour text; with its opacity.
    struct Color {
        std::string_view asset;
        std::string_view hex;
        double alpha = 1;
        friend bool operator==(const Color&, const Color&) = default;
    };

    struct Look {
        double borderWidth = 1;
        Color borderColor;
        Color background;
        friend bool operator==(const Look&, const Look&) = default;
    };

    NowDeviceControllingMiniStateModel() = delete;

    // Who is connected, by count; nothing without a device. `thisDeviceId`: this computer's device id, empty when
    // not known yet.
    [[nodiscard]] static std::optional<Description> description(const DeviceModel* device,
                                                                const std::string& thisDeviceId);
    // The card's look in a pointer state; nothing for `disabled`, which keeps the look it has.
    [[nodiscard]] static std::optional<Look> look(CustomViewState state, bool isExpand);
    [[nodiscard]] static int cornerMask(bool isExpand) { return isExpand ? kCornersTop : kCornersAll; }
    // The page calls it after each expand or collapse: expanding is reported.
    static void didChangeExpandState(bool isExpand);
};
