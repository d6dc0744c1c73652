/*
 * Splits a link from left to right by shrinking one string view: the fragment is cut first, then
 * scheme, authority and path are taken off and the rest is the query. No link is rejected here; a
 * missing part stays unset or empty, and the caller decides what that means. Escapes are decoded
 * in query names and values only, not in the host or path.
 */
#include "Module/MessageCenter/ViewController/LinkParts.h"

#include "Common/Storage/Network/PercentEncoding.h"

#include <algorithm>
#include <cctype>

namespace {

bool isSchemeChar(char c, bool first) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isalpha(u))
        return true;
    return !first && (std::isdigit(u) || c == '+' || c == '-' || c == '.');
}

std::optional<std::string> percentDecoded(std::string_view text) {
    return PercentEncoding::decode(text, false);
}

std::map<std::string, std::string> queryItems(std::string_view query) {
    std::map<std::string, std::string> items;
    while (true) {
        const auto end = query.find('&');
        const auto item = query.substr(0, end);
        if (!item.empty()) {
            const auto equals = item.find('=');
            auto name = percentDecoded(item.substr(0, equals));
            if (!name)
                return {};
            if (equals == std::string_view::npos) {
                // A bare name undoes an earlier value: "id=5&id" leaves no id, while "id=5&id="
                // leaves an empty one.
                items.erase(*name);
            } else {
                auto value = percentDecoded(item.substr(equals + 1));
                if (!value)
                    return {};
                items[*name] = std::move(*value);
            }
        }
        if (end == std::string_view::npos)
            break;
        query.remove_prefix(end + 1);
    }
    return items;
}

} // namespace

LinkParts LinkParts::parse(std::string_view link) {
    LinkParts parts;
    if (auto hash = link.find('#'); hash != std::string_view::npos)
        link = link.substr(0, hash);
    const auto colon = link.find(':');
    if (colon != std::string_view::npos && colon > 0) {
        const auto candidate = link.substr(0, colon);
        bool valid = true;
        for (std::size_t i = 0; i < candidate.size(); ++i)
            valid = valid && isSchemeChar(candidate[i], i == 0);
        // A colon that ends no valid scheme stays in the link, so "/a:b" is all path.
        if (valid) {
            parts.scheme = std::string(candidate);
            link.remove_prefix(colon + 1);
        }
    }
    if (link.starts_with("//")) {
        link.remove_prefix(2);
        // npos exceeds every size, so without '/' or '?' the authority runs to the end of the
        // link.
        const auto end = std::min(link.find_first_of("/?"), link.size());
        auto authority = link.substr(0, end);
        if (auto at = authority.rfind('@'); at != std::string_view::npos)
            authority.remove_prefix(at + 1);
        // An authority with ']' is kept whole, since its last colon may lie inside an IPv6
        // address.
        if (auto port = authority.rfind(':'); port != std::string_view::npos && authority.find(']') == authority.npos)
            authority = authority.substr(0, port);
        parts.host = std::string(authority);
        link.remove_prefix(end);
    }
    const auto question = link.find('?');
    parts.path = std::string(link.substr(0, question));
    if (question != std::string_view::npos)
        parts.query = queryItems(link.substr(question + 1));
    return parts;
}
