#include "Common/Storage/Network/Response/DeviceModel.h"

#include <cctype>

DeviceModel::DeviceModel(std::string deviceID, std::string alias, DeviceStatus status,
                         std::vector<ParticipantsInfo> participantsInfo, std::string wallpaperUrl,
                         std::int64_t platform)
    : deviceID(std::move(deviceID)), alias(std::move(alias)), status{status},
      participantsInfo(std::move(participantsInfo)), wallpaperUrl(std::move(wallpaperUrl)), platform(platform),
      supportWOL(false) {}

std::optional<std::string> DeviceModel::wallpaperURL() const {
    return absoluteAddress(wallpaperUrl);
}

std::optional<std::string> DeviceModel::absoluteAddress(const std::string& text) {
    // An absolute address: a scheme, "://", a host, and no white space or control characters anywhere.
    const size_t separator = text.find("://");
    if (separator == std::string::npos || separator == 0 || separator + 3 >= text.size())
        return std::nullopt;
    if (!std::isalpha(static_cast<unsigned char>(text[0])))
        return std::nullopt;
    for (size_t i = 0; i < separator; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.')
            return std::nullopt;
    }
    for (unsigned char c : text) {
        if (c <= 0x20 || c == 0x7f)
            return std::nullopt;
    }
    return text;
}
