#include "Module/DeviceInfo/DeviceInfoRowLayout.h"

namespace DeviceInfoRowLayout {

double cellHeight(const std::string& text, double width, const Measure& measure) {
    if (width < 0)
        return 38;
    const double measured = measure ? measure(text, width) : 0;
    return measured > 0 ? measured + 18 + 5 : 43;
}

double rowHeight(const std::vector<DeviceInfoCellModel>& models, size_t index, double tableWidth,
                 const Measure& measure) {
    if (index >= models.size() || !models[index].detailData || models[index].detailData->empty())
        return 0;
    return cellHeight(models[index].detailData->back(), tableWidth - 90, measure);
}

DeviceInfoCellRowType rowType(size_t index, size_t count) {
    if (index + 1 == count)
        return DeviceInfoCellRowType::DeviceInfoCellRowTypeLast;
    return index == 0 ? DeviceInfoCellRowType::DeviceInfoCellRowTypeFirst
                      : DeviceInfoCellRowType::DeviceInfoCellRowTypeNormal;
}

std::string trimmedValue(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

} // namespace DeviceInfoRowLayout
