#include "Common/Storage/Network/Response/ApplicationItemModel.h"

#include "Common/Storage/Network/Response/DeviceModel.h"

namespace {

std::optional<std::string> addressOf(const std::optional<std::string>& text) {
    if (!text || text->empty())
        return std::nullopt;
    return DeviceModel::absoluteAddress(*text);
}

} // namespace

std::optional<std::string> ApplicationItemModel::coverURL() const {
    return addressOf(coverUrl);
}

std::optional<std::string> ApplicationItemModel::iconURL() const {
    return addressOf(iconUrl);
}
