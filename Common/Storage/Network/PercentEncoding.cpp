#include "Common/Storage/Network/PercentEncoding.h"

#include "Common/Storage/Network/CurlLibrary.h"

namespace PercentEncoding {

namespace {

std::string text(const JsonValue& value) {
    if (const auto* string = value.string())
        return *string;
    if (const auto* flag = value.boolean())
        return *flag ? "true" : "false";
    if (const auto* integer = value.integer())
        return std::to_string(*integer);
    json::Writer writer;
    value.write(writer);
    return writer.failure() ? std::string() : writer.take();
}

} // namespace

std::optional<std::string> decode(std::string_view text, bool plusIsSpace) {
    const auto hex = [](char c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%') {
            if (i + 2 >= text.size() || hex(text[i + 1]) < 0 || hex(text[i + 2]) < 0)
                return std::nullopt;
            out += char(hex(text[i + 1]) * 16 + hex(text[i + 2]));
            i += 2;
        } else {
            out += plusIsSpace && text[i] == '+' ? ' ' : text[i];
        }
    }
    return out;
}

std::string encode(std::string_view input) {
    // libcurl reads a length of 0 as "up to the terminating NUL", which a view need not have.
    if (input.empty() || !Curl::open())
        return {};
    // libcurl keeps exactly the unreserved characters and writes upper-case digits.
    char* escaped = Curl::api().easy_escape(nullptr, input.data(), static_cast<int>(input.size()));
    if (!escaped)
        return {};
    std::string out(escaped);
    Curl::api().free(escaped);
    return out;
}

std::string query(const JsonValue::Object& parameters) {
    std::string out;
    // The map keeps its keys in ascending order already.
    for (const auto& [key, value] : parameters) {
        if (!out.empty())
            out += '&';
        out += encode(key);
        out += '=';
        out += encode(text(value));
    }
    return out;
}

} // namespace PercentEncoding
