#include "Module/DeviceInfo/RenameDeviceTextRules.h"

#include "Extension/String+Helpers.h"

namespace RenameDeviceTextRules {

int count(std::string_view text) {
    return graphemeCount(text);
}

std::string counterText(std::string_view text) {
    return std::to_string(count(text)) + "/" + std::to_string(kLimit);
}

std::string counterColor(std::string_view text) {
    return saveEnabled(text) ? "Black_85" : "color-edit-computer-name-input-full";
}

bool saveEnabled(std::string_view text) {
    const int n = count(text);
    return n >= 1 && n <= kLimit;
}

} // namespace RenameDeviceTextRules
