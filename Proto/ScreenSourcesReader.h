#pragma once

#include "Proto/SavedVideoSettings.h"
#include "Proto/VexoPbFwd.h"

#include <cstddef>
#include <optional>

// Reading the controlled device's screen list as a control session does.
class ScreenSourcesReader final {
public:
    struct Selection {
        // Index of the current screen in the list; absent for an empty list, which clears the tabs.
        std::optional<std::size_t> current;
        // The listed current id names no screen: the first one becomes current and the device is asked to switch.
        bool askSwitch = false;
    };

    [[nodiscard]] static Selection select(const VexoPb_ScreenSources& sources);
    // A screen type the schema does not name counts as a physical screen.
    [[nodiscard]] static vexo_pb::ScreenType screenType(const VexoPb_Screen& screen);
    // An absent size reads as 0x0.
    [[nodiscard]] static PixelSize currentResolution(const VexoPb_Screen& screen);
    [[nodiscard]] static PixelSize initResolution(const VexoPb_Screen& screen);
};
