#include "Common/Storage/Network/Response/ApplicationListResponse.h"

std::optional<std::string> ApplicationListResponse::archive() const {
    auto text = json::encode(*this);
    if (!text)
        return std::nullopt;
    return std::move(text).value();
}

std::optional<ApplicationListResponse> ApplicationListResponse::unarchive(std::string_view text) {
    auto decoded = json::decode<ApplicationListResponse>(text);
    if (!decoded)
        return std::nullopt;
    return std::move(decoded).value();
}
