#pragma once

#include <cmath>
#include <cstdint>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <string>
#include <string_view>

namespace input::json {

// Writes one compact JSON object in a single pass, members in the order they are added.
class ObjectWriter final {
public:
    ObjectWriter() : writer_(buffer_) { writer_.StartObject(); }

    void add(std::string_view name, std::string_view text) {
        key(name);
        writer_.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
    }
    void add(std::string_view name, int32_t number) {
        key(name);
        writer_.Int(number);
    }
    // The shortest form that reads back as the same double; whole numbers keep one decimal place.
    void add(std::string_view name, double number) {
        if (!std::isfinite(number)) {
            failed_ = true;
            return;
        }
        key(name);
        writer_.Double(number);
    }

    // The text, or the empty text when a value could not be written as JSON.
    [[nodiscard]] std::string finish() {
        writer_.EndObject();
        if (failed_)
            return {};
        return std::string(buffer_.GetString(), buffer_.GetSize());
    }

private:
    void key(std::string_view name) { writer_.Key(name.data(), static_cast<rapidjson::SizeType>(name.size())); }

    rapidjson::StringBuffer buffer_;
    rapidjson::Writer<rapidjson::StringBuffer> writer_;
    bool failed_ = false;
};

} // namespace input::json
