#include "Platform/Workspace.h"

Error WorkspaceError::make(Code code, std::string description) {
    return Error(std::string(domain), code, std::move(description));
}

bool WorkspaceError::isWebURL(std::string_view url) {
    constexpr std::string_view kSchemes[] = {"http://", "https://"};
    bool web = false;
    for (auto scheme : kSchemes)
        web = web || (url.size() > scheme.size() && url.substr(0, scheme.size()) == scheme);
    if (!web)
        return false;
    // No blanks or control characters: the address stays one argument and one line.
    for (unsigned char c : url) {
        if (c <= 0x20 || c == 0x7f)
            return false;
    }
    return true;
}
