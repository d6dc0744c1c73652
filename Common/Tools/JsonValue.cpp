#include "Common/Tools/JsonValue.h"

#include <cstdio>

JsonValue::JsonValue(const JsonValue& other) = default;
JsonValue::JsonValue(JsonValue&& other) noexcept = default;
JsonValue& JsonValue::operator=(const JsonValue& other) = default;
JsonValue& JsonValue::operator=(JsonValue&& other) noexcept = default;
JsonValue::~JsonValue() = default;

JsonValue JsonValue::from(json::Node node) {
    switch (node.kind()) {
    case json::Kind::null:
        return JsonValue();
    case json::Kind::boolean:
        return JsonValue(*node.boolValue());
    case json::Kind::number:
        // A whole number written without a fraction stays an integer; 5.0 is read back as the integer 5.
        if (auto whole = node.int64Value())
            return JsonValue(*whole);
        return JsonValue(*node.doubleValue());
    case json::Kind::string:
        return JsonValue(std::string(*node.stringValue()));
    case json::Kind::array: {
        Array array;
        array.reserve(node.size());
        for (std::size_t i = 0; i < node.size(); ++i)
            array.push_back(from(node.element(i)));
        return JsonValue(std::move(array));
    }
    case json::Kind::object: {
        Object object;
        for (std::size_t i = 0; i < node.size(); ++i)
            object.emplace(std::string(node.memberName(i)), from(node.memberValue(i)));
        return JsonValue(std::move(object));
    }
    }
    return JsonValue();
}

Result<JsonValue> JsonValue::parse(std::string_view text) {
    auto document = json::Document::parse(text);
    if (!document)
        return document.error();
    return from(document->root());
}

void JsonValue::write(json::Writer& writer) const {
    std::visit(
        [&](const auto& value) {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::nullptr_t>) {
                writer.null();
            } else if constexpr (std::is_same_v<T, bool>) {
                writer.boolean(value);
            } else if constexpr (std::is_same_v<T, std::int64_t>) {
                writer.integer(value);
            } else if constexpr (std::is_same_v<T, double>) {
                writer.number(value);
            } else if constexpr (std::is_same_v<T, std::string>) {
                writer.string(value);
            } else if constexpr (std::is_same_v<T, Array>) {
                writer.startArray();
                for (const auto& element : value)
                    element.write(writer);
                writer.endArray();
            } else {
                writer.startObject();
                for (const auto& [name, element] : value) {
                    writer.key(name);
                    element.write(writer);
                }
                writer.endObject();
            }
        },
        value_);
}

const JsonValue* JsonValue::member(std::string_view name) const {
    const auto* members = object();
    if (!members)
        return nullptr;
    auto found = members->find(name);
    return found == members->end() ? nullptr : &found->second;
}

std::optional<JsonValue::Object> toDictionary(std::string_view text) {
    auto value = JsonValue::parse(text);
    if (!value) {
        std::printf("JSON 解析错误: %s\n", value.error().description().c_str());
        return std::nullopt;
    }
    if (const auto* object = value->object())
        return *object;
    return std::nullopt;
}
