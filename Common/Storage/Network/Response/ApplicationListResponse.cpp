#include "Common/Storage/Network/Response/ApplicationListResponse.h"

namespace {

constexpr std::string_view kListKey = "device_app_list";

} // namespace

std::optional<std::string> ApplicationListResponse::archive() const {
    json::Writer writer;
    writer.startObject();
    writer.key(kListKey);
    writer.startArray();
    for (const auto& item : deviceAppList) {
        if (item)
            item->archive(writer);
    }
    writer.endArray();
    writer.endObject();
    if (writer.failure())
        return std::nullopt;
    return writer.take();
}

// Files written before the local members were stored hold the service's coding, which reads the same way. Only
// bytes that are no record fail; a record without a readable list of items holds an empty list.
std::optional<ApplicationListResponse> ApplicationListResponse::unarchive(std::string_view text) {
    auto document = json::Document::parse(text);
    if (!document || !document->root().isObject())
        return std::nullopt;
    ApplicationListResponse response;
    const auto list = document->root().member(kListKey);
    if (!list || !list->isArray())
        return response;
    response.deviceAppList.reserve(list->size());
    for (std::size_t i = 0; i < list->size(); ++i) {
        auto item = ApplicationItemModel::unarchive(list->element(i));
        if (!item)
            return ApplicationListResponse{};
        response.deviceAppList.push_back(std::move(item));
    }
    return response;
}
