#pragma once

#include "Common/Tools/JsonKeptBytes.h"
#include "Platform/Error.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace json {

inline constexpr std::string_view kDecodingErrorDomain = "DecodingError";
enum DecodingErrorCode : int {
    // The text is not JSON, or a value is not one the type allows (an unknown enumeration value).
    dataCorrupted = 1,
    keyNotFound = 2,
    // null where a value is required.
    valueNotFound = 3,
    typeMismatch = 4,
};

inline constexpr std::string_view kEncodingErrorDomain = "EncodingError";
enum EncodingErrorCode : int {
    // A number that is not finite, or text that is not UTF-8.
    invalidValue = 1,
};

// The payload of a decoding error: where in the document it happened, e.g. "data.devices[2].status".
struct ErrorPath {
    std::string path;
};

// The state of one decoding: the path to the value being read, and the first failure.
class Decoder final {
public:
    class [[nodiscard]] Scope final {
    public:
        explicit Scope(Decoder& decoder) : decoder_(decoder) {}
        ~Scope() { decoder_.path_.pop_back(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Decoder& decoder_;
    };

    // The name must outlive the scope (member names of the fields or of the document do).
    Scope key(std::string_view name);
    Scope index(std::size_t index);

    // Records the failure at the current path unless one is already recorded; always returns false.
    bool fail(DecodingErrorCode code, std::string_view message);
    [[nodiscard]] bool failed() const { return error_.has_value(); }
    [[nodiscard]] const std::optional<Error>& error() const { return error_; }
    [[nodiscard]] std::string path() const;

    // How the texts being decoded were written.
    void setTextBytes(TextBytes textBytes) { textBytes_ = textBytes; }
    [[nodiscard]] TextBytes textBytes() const { return textBytes_; }

private:
    struct Segment {
        std::string_view key;
        std::size_t index = 0;
        bool isIndex = false;
    };
    std::vector<Segment> path_;
    std::optional<Error> error_;
    TextBytes textBytes_ = TextBytes::utf8Only;
};

[[nodiscard]] Error decodingError(DecodingErrorCode code, std::string message, std::string path = {});

} // namespace json
