#include "Quillet/BaseError.h"

namespace Quillet {

namespace {

std::string describe(const std::map<std::string, std::string>& info) {
    std::string text(1, '[');
    for (auto it = info.begin(); it != info.end(); ++it) {
        if (it != info.begin())
            text.append(", ");
        text.append(it->first).append(": ").append(it->second);
    }
    text.push_back(']');
    return text;
}

} // namespace

Error BaseError::make(std::string desc, std::map<std::string, std::string> info) {
    Error error(std::string(domain), 0, info.empty() ? desc : describe(info));
    error.setPayload(Details{std::move(desc), std::move(info)});
    return error;
}

} // namespace Quillet
