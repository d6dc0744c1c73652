/*
 * Turns the configuration and one encoded batch into a ready request: the configured address is
 * checked, joined with the path and given header fields and a body. An address that fails the
 * check yields no request.
 */
#include "MorvithSDK/MorvithRequestAPI.h"

#include "MorvithSDK/MorvithConfig.h"

#include <cctype>

namespace Morvith {

namespace {

// The length of "scheme://authority" when the text is an absolute http(s) URL with a host and no query.
std::optional<size_t> originLength(std::string_view url) {
    size_t schemeEnd = 0;
    if (url.starts_with("https://"))
        schemeEnd = 8;
    else if (url.starts_with("http://"))
        schemeEnd = 7;
    else
        return std::nullopt;
    // The search starts behind the scheme so that its own slashes are not taken for the end of the
    // host; an https address with a nine-letter host gives 8 + 9 = 17.
    const size_t hostEnd = url.find_first_of("/?#", schemeEnd);
    const size_t end = hostEnd == std::string_view::npos ? url.size() : hostEnd;
    if (end == schemeEnd)
        return std::nullopt;
    for (char c : url)
        if (std::iscntrl(static_cast<unsigned char>(c)) || c == ' ')
            return std::nullopt;
    if (url.find_first_of("?#") != std::string_view::npos)
        return std::nullopt;
    return end;
}

} // namespace

std::optional<Request> MorvithRequestAPI::makeRequest(const MorvithConfig& config) const {
    std::string base = config.vantorURL();
    auto origin = originLength(base);
    if (!origin)
        return std::nullopt;
    // Trailing slashes go, but not past the origin, so an address ending in "/api/" and the path
    // "v1" join as "/api/v1".
    while (base.size() > *origin && base.back() == '/')
        base.pop_back();
    std::string path = config.path();
    if (!path.empty() && path.front() != '/')
        path.insert(path.begin(), '/');

    Request request;
    request.method = "POST";
    request.url = base + path;
    request.path = request.url.substr(*origin);
    if (request.path.empty())
        request.path = "/";
    if (auto provider = config.getRequestHeader()) {
        if (auto headers = provider())
            request.headers = std::move(*headers);
    }
    // Only fills a gap: a provider that set this exact name keeps its own value.
    request.headers.try_emplace("Content-Type", "application/json");
    request.body = eventLogs;
    return request;
}

} // namespace Morvith
