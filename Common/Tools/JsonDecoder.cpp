#include "Common/Tools/JsonDecoder.h"

namespace json {

Decoder::Scope Decoder::key(std::string_view name) {
    path_.push_back({name, 0, false});
    return Scope(*this);
}

Decoder::Scope Decoder::index(std::size_t index) {
    path_.push_back({{}, index, true});
    return Scope(*this);
}

std::string Decoder::path() const {
    std::string text;
    for (const auto& segment : path_) {
        if (segment.isIndex) {
            text += "[" + std::to_string(segment.index) + "]";
        } else {
            if (!text.empty())
                text += ".";
            text += segment.key;
        }
    }
    return text;
}

bool Decoder::fail(DecodingErrorCode code, std::string_view message) {
    if (!error_)
        error_ = decodingError(code, std::string(message), path());
    return false;
}

Error decodingError(DecodingErrorCode code, std::string message, std::string path) {
    std::string description = path.empty() ? message : path + ": " + message;
    Error error(std::string(kDecodingErrorDomain), code, std::move(description));
    error.setPayload(ErrorPath{std::move(path)});
    return error;
}

} // namespace json
