#pragma once

#include "Common/Storage/Network/APIPlugin.h"

#include <string>
#include <string_view>

// Adds "X-Param-SIGN": HMAC-SHA256, under the request-signing key, of the method, the endpoint's path, the query,
// the "X-Param-" headers sorted by their lower-case names, and the body when it is UTF-8. Signing happens last
// among the hooks that change what is sent, so the signature covers exactly what goes out.
class SignPlugin final : public APIPlugin {
public:
    // With the build's key.
    SignPlugin();
    explicit SignPlugin(std::string key);

    [[nodiscard]] HTTPRequest amendRequest(HTTPRequest request, const API& endpoint) const override;
    // For requests that are not cases of the table (the event library's): the path is that endpoint's own.
    [[nodiscard]] HTTPRequest sign(HTTPRequest request, std::string_view path) const;

    [[nodiscard]] static std::string textToSign(const HTTPRequest& request, std::string_view path);
    // 64 lower-case hexadecimal characters.
    [[nodiscard]] static std::string signature(std::string_view text, std::string_view key);

private:
    std::string key_;
};
