#pragma once

#include <cstddef>

// The grid of pinned applications on the device page: five tiles a row (the add tile counts), 100 high with 18
// between rows, under a header of 40 and above a margin of 10; never lower than the page's minimum.
struct NowDeviceAppGrid {
    static constexpr int kColumns = 5;
    static constexpr double kItemWidth = 84;
    static constexpr double kItemHeight = 100;
    static constexpr double kLineSpacing = 18;

    // `entries` counts the add tile; `titleBarHeight` is what the window's title bar takes off the page.
    [[nodiscard]] static double height(std::size_t entries, double titleBarHeight);
};
