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

void ApplicationItemModel::archive(json::Writer& writer) const {
    writer.startObject();
    std::apply([&](const auto&... fields) { (json::detail::encodeField(fields, *this, writer), ...); },
               archiveFields());
    writer.key("index");
    writer.integer(index);
    writer.key("isLocalData");
    writer.boolean(isLocalData);
    writer.endObject();
}

std::shared_ptr<ApplicationItemModel> ApplicationItemModel::unarchive(json::Node node) {
    if (!node.isObject())
        return nullptr;
    auto item = std::make_shared<ApplicationItemModel>();
    // Lenient members never fail; the decoder only collects what they would have reported.
    json::Decoder ignored;
    std::apply([&](const auto&... fields) { (json::detail::decodeField(fields, node, *item, ignored), ...); },
               archiveFields());
    if (auto stored = node.member("index")) {
        std::int64_t value = 0;
        if (json::Codec<std::int64_t>::decode(*stored, value, ignored))
            item->index = value;
    }
    if (auto stored = node.member("isLocalData"))
        item->isLocalData = stored->boolValue().value_or(false);
    return item;
}
