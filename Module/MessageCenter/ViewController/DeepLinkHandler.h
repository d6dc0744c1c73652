#pragma once

#include "Quillet/FeedbackPath.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

enum class DeepLinkResult : int {
    success = 200001,
    openHttpsSuccess = 200002,
    schemeError = 200003,
    hostError = 200004,
    noNavigation = 200005,
    unsupportedFeature = 200006,
    urlError = 200007,
};

// What a carried-out link does in the running program. The program installs them; without them a link is still
// checked and answered, and nothing opens.
struct DeepLinkActions {
    // Hands a web address to the default browser.
    std::function<void(const std::string& url)> openURL;
    // Brings the home window forward and opens the feedback window at the page; does nothing when the root
    // window is not the home window.
    std::function<void(const Quillet::FeedbackPath& path)> openFeedback;
};

// Links that hosted pages hand to the program: "dorvane://internal/openBrowser?url=…" and
// "dorvane://internal/feedback?path=…&id=…". Main thread only.
class DeepLinkHandler final {
public:
    static constexpr std::string_view kScheme = "dorvane";
    static constexpr std::string_view kHost = "internal";

    DeepLinkHandler() = delete;

    [[nodiscard]] static DeepLinkResult handle(std::string_view url);
    [[nodiscard]] static DeepLinkResult handle(std::string_view url, const DeepLinkActions& actions);

    static void setActions(DeepLinkActions actions);

    // The feedback page a link's query names.
    [[nodiscard]] static Quillet::FeedbackPath feedbackPath(const std::map<std::string, std::string>& query);
};
