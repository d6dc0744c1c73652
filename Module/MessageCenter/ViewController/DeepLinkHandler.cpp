/*
 * Checks a link handed over by a hosted page in a fixed order (scheme, host present, path, host
 * name, parameters) and returns the code of the first check that stops it. The one-argument
 * handle() passes the installed actions to the two-argument one, which uses just what it is given.
 * A success code says that the link was accepted, even when the matching action is empty and
 * nothing opens.
 */
#include "Module/MessageCenter/ViewController/DeepLinkHandler.h"

#include "Module/MessageCenter/ViewController/LinkParts.h"
#include "Platform/Workspace.h"

#include <algorithm>
#include <cctype>

namespace {

DeepLinkActions& installedActions() {
    // Allocated once and never deleted, so the actions stay usable while other statics are
    // destroyed at exit.
    static auto* actions = new DeepLinkActions();
    return *actions;
}

std::string lowercased(std::string text) {
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

void DeepLinkHandler::setActions(DeepLinkActions actions) {
    installedActions() = std::move(actions);
}

DeepLinkResult DeepLinkHandler::handle(std::string_view url) {
    return handle(url, installedActions());
}

DeepLinkResult DeepLinkHandler::handle(std::string_view url, const DeepLinkActions& actions) {
    const auto parts = LinkParts::parse(url);
    const auto scheme = lowercased(parts.scheme.value_or(""));
    // A web page is answered and shown nowhere: the bridge answers it as an invalid link.
    if (scheme == "https")
        return DeepLinkResult::openHttpsSuccess;
    if (scheme != kScheme)
        return DeepLinkResult::schemeError;
    if (!parts.host || parts.host->empty())
        return DeepLinkResult::hostError;

    std::string_view path = parts.path;
    // One slash is dropped at each end, so "/feedback/" counts as "feedback", while "//feedback"
    // keeps a slash and is unsupported.
    if (path.starts_with('/'))
        path.remove_prefix(1);
    if (path.ends_with('/'))
        path.remove_suffix(1);
    // The path must match in case, unlike the scheme and the host: "/Feedback" is refused,
    // "INTERNAL" as the host is not.
    if (path != "openBrowser" && path != "feedback")
        return DeepLinkResult::unsupportedFeature;
    if (lowercased(*parts.host) != kHost)
        return DeepLinkResult::unsupportedFeature;

    if (path == "openBrowser") {
        // Only web addresses: anything else would let a page open local files or start programs.
        auto target = parts.query.find("url");
        if (target == parts.query.end() || !WorkspaceError::isWebURL(target->second))
            return DeepLinkResult::urlError;
        if (actions.openURL)
            actions.openURL(target->second);
        return DeepLinkResult::success;
    }
    if (actions.openFeedback)
        actions.openFeedback(feedbackPath(parts.query));
    return DeepLinkResult::success;
}

Quillet::FeedbackPath DeepLinkHandler::feedbackPath(const std::map<std::string, std::string>& query) {
    using Kind = Quillet::FeedbackPath::Kind;
    auto value = [&](const char* name) -> std::optional<std::string> {
        auto it = query.find(name);
        return it == query.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
    const auto path = value("path");
    const auto id = value("id");
    // An unset optional never equals a text, so a missing path ends at home, as do "faq" and
    // "detail" without an id.
    if (path == "new")
        return Quillet::FeedbackPath(Kind::add);
    if (path == "history")
        return Quillet::FeedbackPath(Kind::recordList);
    if (path == "faq" && id)
        return Quillet::FeedbackPath(Kind::detail, *id);
    if (path == "detail" && id)
        return Quillet::FeedbackPath(Kind::recordDetail, *id);
    return Quillet::FeedbackPath(Kind::home);
}
