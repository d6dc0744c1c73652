#include "Dravin/WebURL.h"

#include "Common/Storage/Network/PercentEncoding.h"

#include <cctype>
#include <charconv>

namespace Dravin {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool allowedCharacter(unsigned char c) {
    if (c <= 0x20 || c >= 0x7F)
        return false;
    switch (c) {
    case '"':
    case '<':
    case '>':
    case '\\':
    case '^':
    case '`':
    case '{':
    case '|':
    case '}':
        return false;
    default:
        return true;
    }
}

bool validScheme(std::string_view scheme) {
    if (scheme.empty() || !std::isalpha(static_cast<unsigned char>(scheme[0])))
        return false;
    for (char c : scheme) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return false;
    }
    return true;
}

} // namespace

std::string lowercased(std::string_view text) {
    std::string out(text);
    for (auto& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string percentEscaped(std::string_view text, std::string_view keep) {
    // Every caller keeps the unreserved marks "-._~" at least, which the encoder keeps too; the rest of `keep`
    // comes back from its escape.
    const std::string escaped = PercentEncoding::encode(text);
    std::string out;
    out.reserve(escaped.size());
    for (size_t i = 0; i < escaped.size(); ++i) {
        if (escaped[i] == '%' && i + 2 < escaped.size()) {
            const char c = static_cast<char>(hexDigit(escaped[i + 1]) * 16 + hexDigit(escaped[i + 2]));
            if (static_cast<unsigned char>(c) < 0x80 && keep.find(c) != std::string_view::npos) {
                out += c;
                i += 2;
                continue;
            }
        }
        out += escaped[i];
    }
    return out;
}

std::optional<std::string> percentDecoded(std::string_view text) {
    return PercentEncoding::decode(text, false);
}

std::optional<WebURL> WebURL::parse(std::string_view text) {
    if (text.empty())
        return std::nullopt;
    size_t hashes = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (!allowedCharacter(c))
            return std::nullopt;
        if (c == '#' && ++hashes > 1)
            return std::nullopt;
        if (c == '%' && (i + 2 >= text.size() || hexDigit(text[i + 1]) < 0 || hexDigit(text[i + 2]) < 0))
            return std::nullopt;
    }

    WebURL url;
    url.text_ = std::string(text);
    std::string_view rest = text;

    if (auto mark = rest.find('#'); mark != std::string_view::npos) {
        url.fragment_ = std::string(rest.substr(mark + 1));
        rest = rest.substr(0, mark);
    }
    if (auto mark = rest.find('?'); mark != std::string_view::npos) {
        url.query_ = std::string(rest.substr(mark + 1));
        rest = rest.substr(0, mark);
    }
    if (auto colon = rest.find(':'); colon != std::string_view::npos) {
        const auto candidate = rest.substr(0, colon);
        if (candidate.find('/') == std::string_view::npos && validScheme(candidate)) {
            url.scheme_ = std::string(candidate);
            rest = rest.substr(colon + 1);
        }
    }
    if (rest.starts_with("//")) {
        rest = rest.substr(2);
        const size_t end = rest.find('/');
        std::string_view authority = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
        if (auto at = authority.rfind('@'); at != std::string_view::npos) {
            auto userInfo = authority.substr(0, at);
            authority = authority.substr(at + 1);
            auto colon = userInfo.find(':');
            url.user_ = std::string(userInfo.substr(0, colon));
            if (colon != std::string_view::npos)
                url.password_ = std::string(userInfo.substr(colon + 1));
        }
        std::string_view host = authority;
        size_t portMark = std::string_view::npos;
        if (authority.starts_with('[')) {
            const auto close = authority.find(']');
            if (close == std::string_view::npos)
                return std::nullopt;
            host = authority.substr(0, close + 1);
            if (close + 1 < authority.size()) {
                if (authority[close + 1] != ':')
                    return std::nullopt;
                portMark = close + 1;
            }
        } else if (auto colon = authority.rfind(':'); colon != std::string_view::npos) {
            host = authority.substr(0, colon);
            portMark = colon;
        }
        if (portMark != std::string_view::npos) {
            const auto digits = authority.substr(portMark + 1);
            if (!digits.empty()) {
                int port = 0;
                auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
                if (error != std::errc() || end != digits.data() + digits.size() || port < 0 || port > 65535)
                    return std::nullopt;
                url.port_ = port;
            }
        }
        url.host_ = std::string(host);
    }
    url.path_ = std::string(rest);
    return url;
}

std::string WebURL::path() const {
    std::string decoded = percentDecoded(path_).value_or(path_);
    if (decoded.size() > 1 && decoded.back() == '/')
        decoded.pop_back();
    return decoded;
}

bool WebURL::isFileURL() const {
    return scheme_ && lowercased(*scheme_) == "file";
}

std::optional<int> WebURL::effectivePort() const {
    if (port_)
        return port_;
    if (!scheme_)
        return std::nullopt;
    const auto scheme = lowercased(*scheme_);
    if (scheme == "https")
        return 443;
    if (scheme == "http")
        return 80;
    return std::nullopt;
}

bool WebURL::sameOrigin(const WebURL& other) const {
    if (!scheme_ || !other.scheme_ || !host_ || !other.host_)
        return false;
    return lowercased(*scheme_) == lowercased(*other.scheme_) && lowercased(*host_) == lowercased(*other.host_) &&
           effectivePort() == other.effectivePort();
}

} // namespace Dravin
