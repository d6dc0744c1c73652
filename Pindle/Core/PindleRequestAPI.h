#pragma once

#include "Pindle/Core/Transport.h"

#include <map>
#include <optional>
#include <string>

namespace Pindle {

// The two requests of the analytics service: an event upload to the address the project configuration names, and
// the project configuration for an application key from the API host.
struct PindleRequestAPI {
    enum class Kind { pindleURL, getConfigURL };

    Kind kind = Kind::pindleURL;
    // The batch body of an upload; the application key of a configuration request.
    std::string payload;

    [[nodiscard]] static PindleRequestAPI pindleURL(std::string data) { return {Kind::pindleURL, std::move(data)}; }
    [[nodiscard]] static PindleRequestAPI getConfigURL(std::string appKey) {
        return {Kind::getConfigURL, std::move(appKey)};
    }

    // The parsed address, or the placeholder address when there is none or it does not parse.
    [[nodiscard]] std::string baseURL() const;
    [[nodiscard]] std::string path() const;
    [[nodiscard]] std::map<std::string, std::string> headers() const;
};

// The address as given when it is an absolute http(s) URL with a host.
[[nodiscard]] std::optional<std::string> parsedURL(const std::string& text);

} // namespace Pindle
