#include "Quillet/Classes/WebView/FeedbackPortalRequest.h"

#include "Dravin/WebURL.h"
#include "Quillet/FeedbackClientInfo.h"

namespace Quillet::FeedbackPortalRequest {

std::map<std::string, std::string> pageCookies(const std::optional<FeedbackTokenInfo>& token, const Options& options) {
    std::map<std::string, std::string> cookies = FeedbackClientInfo::commonHeaders();
    if (options.clientPreferLang)
        cookies["FB-ClientPreferLang"] = *options.clientPreferLang;
    if (token && token->tokenString) {
        auto web = Dravin::WebURL::parse(token->webDomain);
        if (web && web->scheme() && Dravin::lowercased(*web->scheme()) == "https")
            cookies["FB-Authorization"] = *token->tokenString;
    }
    cookies["FB-Nav"] = options.showNavigation ? "1" : "0";
    cookies["FB-PageTheme"] = std::string(rawValue(options.pageTheme));
    if (options.skinName && !options.skinName->empty())
        cookies["FB-SkinName"] = *options.skinName;
    return cookies;
}

std::string cookieHeader(const std::map<std::string, std::string>& cookies) {
    std::string header;
    for (const auto& [name, value] : cookies)
        header += name + "=" + value + ";";
    return header;
}

std::optional<std::string> pageAddress(const FeedbackTokenInfo& token, const FeedbackPath& path) {
    std::string address = token.webDomain + path.path();
    if (!Dravin::WebURL::parse(address))
        return std::nullopt;
    return address;
}

bool isWebAddress(const std::string& url) {
    auto parsed = Dravin::WebURL::parse(url);
    if (!parsed || !parsed->scheme())
        return false;
    const auto scheme = Dravin::lowercased(*parsed->scheme());
    return scheme == "https" || scheme == "http" || scheme == "about";
}

} // namespace Quillet::FeedbackPortalRequest
