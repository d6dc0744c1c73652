#include "Module/DeviceManage/ViewModel/DeviceManageDetailLayout.h"

#include "Extension/String+Helpers.h"

namespace DeviceManageDetailLayout {

std::string fitTitle(const std::string& text, const MeasureWidth& width) {
    const int n = graphemeCount(text);
    if (width(text) <= kTitleWidth || n < 2)
        return text;
    std::string best = "...";
    for (int h = 1; h <= n / 2 - 1; ++h) {
        const std::string head = firstGraphemes(text, h);
        const std::string tail = text.substr(firstGraphemes(text, n - h).size());
        std::string form = head + "..." + tail;
        if (width(form) > kTitleWidth)
            break;
        best = std::move(form);
    }
    return best;
}

double rowHeight(const std::string& text, double width, const MeasureHeight& height) {
    if (width < 0)
        return 36;
    const double measured = height(text, width);
    return measured > 0 ? measured + 18 : 36;
}

double tableRowHeight(const std::optional<std::vector<DeviceManageDetailCellModel>>& rows, size_t index,
                      double scrollWidth, const MeasureHeight& height) {
    if (!rows || index >= rows->size())
        return 0;
    const auto& data = (*rows)[index].detailData;
    if (!data || data->empty())
        return 0;
    return rowHeight(data->back(), scrollWidth - kLabelColumn, height);
}

Point editButtonOffset(const Rect& lastCharacter) {
    return {lastCharacter.x + lastCharacter.width + 4, lastCharacter.y - 1};
}

} // namespace DeviceManageDetailLayout
