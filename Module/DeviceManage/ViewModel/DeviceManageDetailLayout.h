#pragma once

#include "Module/DeviceManage/Model/DeviceManageDetailCellModel.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The detail panel's text and row rules over injected measurers, so they hold without a font at hand.
namespace DeviceManageDetailLayout {

inline constexpr double kTitleWidth = 450;
inline constexpr double kLabelColumn = 120;

// Width of a text on one line in the title font.
using MeasureWidth = std::function<double(const std::string& text)>;
// Height of a text wrapped within a width, no height limit.
using MeasureHeight = std::function<double(const std::string& text, double width)>;

struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

// The name as the title shows it: whole when it fits 450 pt, else the longest first-h + "..." + last-h that fits.
[[nodiscard]] std::string fitTitle(const std::string& text, const MeasureWidth& width);
// A row whose value is `text` with `width` for the value column.
[[nodiscard]] double rowHeight(const std::string& text, double width, const MeasureHeight& height);
// Row `index` of the panel's rows within a scroll view `scrollWidth` wide; 0 without a model, texts or past the end.
[[nodiscard]] double tableRowHeight(const std::optional<std::vector<DeviceManageDetailCellModel>>& rows, size_t index,
                                    double scrollWidth, const MeasureHeight& height);
// Where the edit button goes relative to the value label's top left: 4 pt after the value's last character, on its
// line.
struct Point {
    double x = 0;
    double y = 0;
};
[[nodiscard]] Point editButtonOffset(const Rect& lastCharacter);

} // namespace DeviceManageDetailLayout
