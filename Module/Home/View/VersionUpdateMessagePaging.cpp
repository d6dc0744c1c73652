/*
 * Answers index and address questions for the alert without touching a widget. An index out of
 * range gives false or nothing, so only wrap turns it into a page.
 */
#include "Module/Home/View/VersionUpdateMessagePaging.h"

#include <algorithm>
#include <cctype>

// With three pages, -1 gives 2 and 3 gives 0. An empty list gives 0, which is not a valid index
// there.
int VersionUpdateMessagePaging::wrap(int page) const {
    if (infos_.empty())
        return 0;
    if (page < 0)
        return count() - 1;
    if (page >= count())
        return 0;
    return page;
}

bool VersionUpdateMessagePaging::showsActionButton(int page) const {
    if (page < 0 || page >= count())
        return false;
    const auto& text = infos_[size_t(page)].btnText;
    return text && !text->empty();
}

std::optional<std::string> VersionUpdateMessagePaging::link(int page) const {
    if (page < 0 || page >= count())
        return std::nullopt;
    return webAddress(infos_[size_t(page)].introLink);
}

std::optional<std::string> VersionUpdateMessagePaging::pictureAddress(int page) const {
    if (page < 0 || page >= count())
        return std::nullopt;
    return webAddress(infos_[size_t(page)].imgeUrl);
}

std::optional<std::string> VersionUpdateMessagePaging::webAddress(const std::optional<std::string>& text) {
    if (!text)
        return std::nullopt;
    std::string lower = text->substr(0, 8);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    size_t hostStart = 0;
    if (lower.starts_with("https://"))
        hostStart = 8;
    else if (lower.starts_with("http://"))
        hostStart = 7;
    else
        return std::nullopt;
    if (hostStart >= text->size() || (*text)[hostStart] == '/')
        return std::nullopt;
    for (unsigned char c : *text)
        if (c <= 0x20 || c == 0x7f)
            return std::nullopt;
    return text;
}
