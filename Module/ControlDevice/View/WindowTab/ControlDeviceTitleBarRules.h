#pragma once

#include <optional>
#include <string>

// The title bar's rules without the toolkit: the session clock, the room left for the tab strip and what the
// add-tab button does.
namespace ControlDeviceTitleBarRules {

inline constexpr double kFloatingBallWidth = 84;
inline constexpr double kPlusButtonWidth = 28;
inline constexpr double kConnectStateWidth = 20;
inline constexpr double kInitialConnectTimeWidth = 58;
inline constexpr double kMaxConnectTimeWidth = 74;
inline constexpr double kTabSpacing = 6;
inline constexpr double kTabMinWidth = 32;
inline constexpr double kTabMaxWidth = 232;
inline constexpr int kMaxTabs = 5;
inline constexpr int kMaxVirtualTabs = 3;
// The peer creates virtual screens from this capture-setting level on.
inline constexpr int kVirtualScreenLevel = 5;

// Whole seconds since the first frame; 0 before it and when the wall clock went back past it.
[[nodiscard]] long long elapsedSeconds(double startTime, double now);
// "%02d:%02d:%02d", the hours not wrapped at a day.
[[nodiscard]] std::string connectTimeText(long long seconds);
// The time label's width for a measured text width.
[[nodiscard]] double connectTimeWidth(double measuredTextWidth);

struct StripWidth {
    double width = 0;
    double minimum = 0;
    // What the bar leaves for the strip, and the widest the tabs would take.
    double room = 0;
    double maximum = 0;
};
// The tab strip's width for a bar of `barWidth` with `shownTabs` tabs; nothing with no tab shown (the strip keeps
// its width).
[[nodiscard]] std::optional<StripWidth> tabStripWidth(double barWidth, int shownTabs, double connectTimeWidth);

enum class AddTabOutcome {
    // A toast with "Screen.Virtual.maxTips1", then the button back.
    tooManyTabs,
    // A toast with "Screen.Virtual.maxTips2", then the button back.
    tooManyVirtualScreens,
    // A request already runs: the button back, nothing else.
    busy,
    // Ask the peer for a virtual screen; the spinner runs until the request ends.
    createVirtualScreen,
    // The peer is too old or its levels are unknown: the common upgrade prompt, then the button back.
    upgradePrompt,
};
[[nodiscard]] AddTabOutcome addTabOutcome(int tabs, int virtualTabs, bool requestRunning,
                                          std::optional<int> captureSettingLevel);

} // namespace ControlDeviceTitleBarRules
