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

std::shared_ptr<ApplicationItemModel> ApplicationItemModel::copyModel() const {
    auto copy = std::make_shared<ApplicationItemModel>(*this);
    copy->letter.reset();
    copy->isLocalData = false;
    return copy;
}

bool ApplicationItemModel::hasSameContent(const ApplicationItemModel& other) const {
    return dappId == other.dappId && appId == other.appId && name == other.name && appType == other.appType &&
           iconUrl == other.iconUrl && coverUrl == other.coverUrl && targetPath == other.targetPath;
}
