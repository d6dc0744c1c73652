#pragma once

#include "Quillet/FeedbackEvent.h"
#include "Quillet/FeedbackPath.h"
#include "Quillet/FeedbackTokenInfo.h"

#include <map>
#include <optional>
#include <string>

// How the portal's page request is made: its address, its cookies and their "Cookie" header.
namespace Quillet::FeedbackPortalRequest {

struct Options {
    bool showNavigation = false;
    FeedbackPageTheme pageTheme = FeedbackPageTheme::autoTheme;
    std::optional<std::string> skinName;
    std::optional<std::string> clientPreferLang;
};

// The client's headers, then "FB-ClientPreferLang", "FB-Authorization", "FB-Nav", "FB-PageTheme" and
// "FB-SkinName" as far as they are set. The token goes only to an https portal.
[[nodiscard]] std::map<std::string, std::string> pageCookies(const std::optional<FeedbackTokenInfo>& token,
                                                             const Options& options);
// "<name>=<value>;" for every cookie, with no separator.
[[nodiscard]] std::string cookieHeader(const std::map<std::string, std::string>& cookies);
// The token's web domain followed by the route; nothing when that is no URL.
[[nodiscard]] std::optional<std::string> pageAddress(const FeedbackTokenInfo& token, const FeedbackPath& path);
// Whether the portal may go to the address inside its web view.
[[nodiscard]] bool isWebAddress(const std::string& url);

} // namespace Quillet::FeedbackPortalRequest
