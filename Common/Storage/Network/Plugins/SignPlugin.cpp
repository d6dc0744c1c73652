#include "Common/Storage/Network/Plugins/SignPlugin.h"

#include "Common/Storage/Network/Environment.h"
#include "Common/Tools/HMAC.h"
#include "Extension/String+Helpers.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

std::string_view queryOf(std::string_view url) {
    const size_t mark = url.find('?');
    if (mark == std::string_view::npos)
        return {};
    std::string_view query = url.substr(mark + 1);
    return query.substr(0, query.find('#'));
}

} // namespace

SignPlugin::SignPlugin() : SignPlugin(Environment::requestSigningKey()) {}

SignPlugin::SignPlugin(std::string key) : key_(std::move(key)) {}

HTTPRequest SignPlugin::amendRequest(HTTPRequest request, const API& endpoint) const {
    return sign(std::move(request), endpoint.path());
}

HTTPRequest SignPlugin::sign(HTTPRequest request, std::string_view path) const {
    request.headers["X-Param-SIGN"] = signature(textToSign(request, path), key_);
    return request;
}

std::string SignPlugin::textToSign(const HTTPRequest& request, std::string_view path) {
    std::vector<std::pair<std::string, const std::string*>> kept;
    for (const auto& [name, value] : request.headers) {
        if (name.starts_with("X-Param-") && name != "X-Param-SIGN")
            kept.emplace_back(lower(name), &value);
    }
    std::stable_sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    std::string text(methodName(request.method));
    text += path;
    if (auto query = queryOf(request.url); !query.empty()) {
        text += '?';
        text += query;
    }
    for (size_t i = 0; i < kept.size(); ++i) {
        if (i)
            text += '&';
        text += kept[i].first;
        text += '=';
        text += *kept[i].second;
    }
    if (request.body && isValidUTF8(*request.body))
        text += *request.body;
    return text;
}

std::string SignPlugin::signature(std::string_view text, std::string_view key) {
    return hmac(text, HMACAlgorithm::SHA256, key);
}
