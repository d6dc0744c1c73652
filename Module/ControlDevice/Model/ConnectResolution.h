#pragma once

#include "Module/ControlDevice/Model/VideoSettingTypes.h"
#include "Module/UIStyleSheet/UIAdaptor.h"

#include <optional>
#include <vector>

// The resolution rules of a session: what following this computer's screen means in pixels, which size a capture
// configuration asks for, which offered sizes a menu shows and how big a new virtual display starts. Stateless;
// the menu-bar height comes from the screen adaptor's memory.
class ConnectResolution final {
public:
    using Size = UIAdaptor::Size;

    // A screen as the rules see it; the interface layer reads it from the toolkit.
    struct Screen {
        UIAdaptor::ScreenFacts facts;
        double backingScaleFactor = 1;
        double maximumFramesPerSecond = 0;
    };

    // Layout constants of the window's screen tabs.
    static constexpr double kTabSpacing = 6;
    static constexpr double kTabCornerRadius = 10.0;
    static constexpr double kTabArcRadius = 12;

    ConnectResolution() = delete;

    // A screen with a top safe-area inset (a notch).
    [[nodiscard]] static bool isNotchScreen(const Screen& screen);
    [[nodiscard]] static Size getFollowLocalHopeResolution(const Screen& screen);
    [[nodiscard]] static Size getShowResolution(const Screen& screen);
    [[nodiscard]] static std::vector<Size> getAppDataResolution(const Screen& screen);
    // What a resolution change asks for; nothing leaves the controlled side's choice.
    [[nodiscard]] static std::optional<Size>
    getSendConfigResolution(const std::optional<Size>& configSize, Size initSize, const std::optional<Screen>& screen,
                            const std::optional<std::vector<Size>>& receiveList);
    // Whether a menu may offer the size: the follow-local size less the menu bar is left out on ordinary screens.
    [[nodiscard]] static bool isValidResolution(Size size, const Screen& screen);
    [[nodiscard]] static Size getVirtualScreenInitSize(const std::optional<Size>& size, UserResolutionType type,
                                                       const std::optional<Screen>& screen);
};
