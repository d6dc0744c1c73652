#pragma once

#include "Common/Tools/JsonKeptBytes.h"
#include "Platform/Error.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace json {

// Writes one compact JSON text. A value that JSON cannot hold (a number that is not finite, text that is not
// UTF-8) spoils the result: failure() then tells what, and the text must not be used.
class Writer final {
public:
    explicit Writer(TextBytes textBytes = TextBytes::utf8Only);
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    void null();
    void boolean(bool value);
    void integer(std::int64_t value);
    void unsignedInteger(std::uint64_t value);
    void number(double value);
    void string(std::string_view value);
    void startObject();
    void key(std::string_view name);
    void endObject();
    void startArray();
    void endArray();

    [[nodiscard]] const std::optional<Error>& failure() const;
    [[nodiscard]] std::string take();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace json
