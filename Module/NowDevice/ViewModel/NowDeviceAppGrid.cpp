#include "Module/NowDevice/ViewModel/NowDeviceAppGrid.h"

#include <algorithm>

double NowDeviceAppGrid::height(std::size_t entries, double titleBarHeight) {
    const double minimum = 328 - titleBarHeight;
    if (entries == 0)
        return minimum;
    const auto rows = double((entries + kColumns - 1) / kColumns);
    return std::max(minimum, rows * kItemHeight + (rows - 1) * kLineSpacing + 40 + 10);
}
