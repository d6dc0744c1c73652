#include "Quarn/Wire/SignalAddress.h"

#include <charconv>
#include <sys/un.h>

namespace quarn::wire {

namespace {

constexpr std::string_view kLocalScheme = "unix:";

} // namespace

std::optional<SignalAddress> SignalAddress::parse(std::string_view text) {
    if (text.starts_with(kLocalScheme)) {
        text.remove_prefix(kLocalScheme.size());
        // The name must fit the socket address whole; a cut one would reach another socket.
        if (text.empty() || text == "@" || text.size() >= sizeof(sockaddr_un::sun_path) ||
            text.find('\0') != std::string_view::npos)
            return std::nullopt;
        SignalAddress address;
        address.localPath = std::string(text);
        return address;
    }
    if (const size_t scheme = text.find("://"); scheme != std::string_view::npos)
        text.remove_prefix(scheme + 3);
    if (const size_t path = text.find('/'); path != std::string_view::npos)
        text = text.substr(0, path);

    SignalAddress address;
    std::string_view portText;
    if (!text.empty() && text.front() == '[') {
        const size_t close = text.find(']');
        if (close == std::string_view::npos || close + 1 >= text.size() || text[close + 1] != ':')
            return std::nullopt;
        address.host = std::string(text.substr(1, close - 1));
        portText = text.substr(close + 2);
    } else {
        const size_t colon = text.rfind(':');
        if (colon == std::string_view::npos)
            return std::nullopt;
        address.host = std::string(text.substr(0, colon));
        portText = text.substr(colon + 1);
    }
    unsigned value = 0;
    const auto [end, error] = std::from_chars(portText.data(), portText.data() + portText.size(), value);
    if (address.host.empty() || error != std::errc() || end != portText.data() + portText.size() || value == 0 ||
        value > 65535)
        return std::nullopt;
    address.port = static_cast<uint16_t>(value);
    return address;
}

} // namespace quarn::wire
