#pragma once

#include "Module/DeviceInfo/DeviceInfoCellModel.h"

#include <functional>
#include <string>

// The device info table's row rules over a text measurer, so they hold without a font at hand.
namespace DeviceInfoRowLayout {

// The height of a text laid out as lines within a width, no height limit.
using Measure = std::function<double(const std::string& text, double width)>;

// A row whose value is `text` with `width` points for it.
[[nodiscard]] double cellHeight(const std::string& text, double width, const Measure& measure);
// Row `index` of a table of `models`: the last text's height within the table's width minus 90; 0 for a row without
// texts or past the end.
[[nodiscard]] double rowHeight(const std::vector<DeviceInfoCellModel>& models, size_t index, double tableWidth,
                               const Measure& measure);
[[nodiscard]] DeviceInfoCellRowType rowType(size_t index, size_t count);
// The value as shown: without spaces and tabs at its ends (line breaks stay).
[[nodiscard]] std::string trimmedValue(const std::string& text);

} // namespace DeviceInfoRowLayout
