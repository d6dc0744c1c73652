#include "Module/Home/ViewModel/HomeBussinessViewModel.h"

#include "Common/Common/AppInfo.h"
#include "Common/Storage/KeyValueStorageManager.h"
#include "Common/Storage/Network/Response/BaseConfigure.h"
#include "Common/Storage/OnlineParameterManager.h"
#include "Common/Tools/JsonCodable.h"

#include <algorithm>
#include <cctype>

std::optional<VersionPopUpInfo>
HomeBussinessViewModel::popUpInfoToShow(const std::optional<std::string>& lastVersionAlertVersion,
                                        const std::string& versionName,
                                        const std::optional<ConfiguresResponse>& configures) {
    if (lastVersionAlertVersion && *lastVersionAlertVersion == versionName)
        return std::nullopt;
    if (!configures)
        return std::nullopt;
    const auto text = json::encode(*configures);
    if (!text)
        return std::nullopt;
    const auto document = json::Document::parse(*text);
    if (!document || !document->root().isObject())
        return std::nullopt;
    const json::Node root = document->root();
    for (std::size_t i = 0; i < root.size(); ++i) {
        const auto entry = json::decode<BaseConfigure>(root.memberValue(i));
        if (entry && entry->enable && entry->popUpInfo)
            return entry->popUpInfo;
    }
    return std::nullopt;
}

std::optional<VersionPopUpInfo> HomeBussinessViewModel::popUpInfoToShow() const {
    return popUpInfoToShow(KeyValueStorageManager::shared().lastVersionAlertVersion.get(), AppInfo::versionName(),
                           OnlineParameterManager::shared().onlineParameter.configures);
}

void HomeBussinessViewModel::storeShownVersion() {
    KeyValueStorageManager::shared().lastVersionAlertVersion.set(AppInfo::versionName());
}

std::optional<std::string> HomeBussinessViewModel::openableIntroLink(const std::optional<std::string>& introLink) {
    if (!introLink)
        return std::nullopt;
    const std::string& link = *introLink;
    constexpr std::string_view scheme = "https://";
    if (link.size() <= scheme.size())
        return std::nullopt;
    const bool schemeMatches = std::equal(scheme.begin(), scheme.end(), link.begin(), [](char a, char b) {
        return a == std::tolower(static_cast<unsigned char>(b));
    });
    if (!schemeMatches)
        return std::nullopt;
    // A link that the browser would read differently from us (spaces, control characters) is not opened.
    const bool clean = std::none_of(link.begin(), link.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f || c == '\\';
    });
    const char host = link[scheme.size()];
    if (!clean || host == '/' || host == '?' || host == '#' || host == '@')
        return std::nullopt;
    return link;
}
