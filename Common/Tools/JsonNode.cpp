#include "Common/Tools/JsonNode.h"

#include "Common/Tools/JsonDecoder.h"
#include "Platform/JsonParsing.h"

#include <cmath>
#include <string>

namespace json {

namespace {

const rapidjson::Value& value(const void* v) {
    return *static_cast<const rapidjson::Value*>(v);
}

// The parser itself does not recurse, but everything that walks the tree does; refuse deep nesting up front.
bool nestingWithinLimit(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit)
                return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

} // namespace

Kind Node::kind() const {
    switch (value(value_).GetType()) {
    case rapidjson::kNullType:
        return Kind::null;
    case rapidjson::kFalseType:
    case rapidjson::kTrueType:
        return Kind::boolean;
    case rapidjson::kNumberType:
        return Kind::number;
    case rapidjson::kStringType:
        return Kind::string;
    case rapidjson::kArrayType:
        return Kind::array;
    case rapidjson::kObjectType:
        return Kind::object;
    }
    return Kind::null;
}

std::optional<bool> Node::boolValue() const {
    const auto& v = value(value_);
    return v.IsBool() ? std::optional<bool>(v.GetBool()) : std::nullopt;
}

std::optional<std::int64_t> Node::int64Value() const {
    const auto& v = value(value_);
    if (v.IsInt64())
        return v.GetInt64();
    if (v.IsDouble()) {
        const double d = v.GetDouble();
        if (std::trunc(d) == d && d >= -9223372036854775808.0 && d < 9223372036854775808.0)
            return static_cast<std::int64_t>(d);
    }
    return std::nullopt;
}

std::optional<std::uint64_t> Node::uint64Value() const {
    const auto& v = value(value_);
    if (v.IsUint64())
        return v.GetUint64();
    if (v.IsDouble()) {
        const double d = v.GetDouble();
        if (std::trunc(d) == d && d >= 0.0 && d < 18446744073709551616.0)
            return static_cast<std::uint64_t>(d);
    }
    return std::nullopt;
}

std::optional<double> Node::doubleValue() const {
    const auto& v = value(value_);
    return v.IsNumber() ? std::optional<double>(v.GetDouble()) : std::nullopt;
}

std::optional<std::string_view> Node::stringValue() const {
    const auto& v = value(value_);
    if (!v.IsString())
        return std::nullopt;
    return std::string_view(v.GetString(), v.GetStringLength());
}

std::size_t Node::size() const {
    const auto& v = value(value_);
    if (v.IsArray())
        return v.Size();
    if (v.IsObject())
        return v.MemberCount();
    return 0;
}

Node Node::element(std::size_t index) const {
    return Node(&value(value_)[static_cast<rapidjson::SizeType>(index)]);
}

std::optional<Node> Node::member(std::string_view name) const {
    const auto& v = value(value_);
    if (!v.IsObject())
        return std::nullopt;
    for (auto it = v.MemberBegin(); it != v.MemberEnd(); ++it) {
        if (std::string_view(it->name.GetString(), it->name.GetStringLength()) == name)
            return Node(&it->value);
    }
    return std::nullopt;
}

std::string_view Node::memberName(std::size_t index) const {
    const auto& member = value(value_).MemberBegin()[static_cast<std::ptrdiff_t>(index)];
    return {member.name.GetString(), member.name.GetStringLength()};
}

Node Node::memberValue(std::size_t index) const {
    return Node(&value(value_).MemberBegin()[static_cast<std::ptrdiff_t>(index)].value);
}

struct Document::Impl {
    rapidjson::Document document;
};

Document::Document(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Document::Document(Document&&) noexcept = default;
Document& Document::operator=(Document&&) noexcept = default;
Document::~Document() = default;

Node Document::root() const {
    return Node(&impl_->document);
}

Result<Document> Document::parse(std::string_view text) {
    if (!nestingWithinLimit(text, kMaxDepth))
        return decodingError(dataCorrupted,
                             "The JSON text nests deeper than " + std::to_string(kMaxDepth) + " levels.");
    auto impl = std::make_unique<Impl>();
    JsonParseFailure failure;
    if (!parseJson(impl->document, text, false, failure)) {
        return decodingError(dataCorrupted, "The text is not valid JSON: " + failure.reason + " (at offset " +
                                                std::to_string(failure.offset) + ").");
    }
    return Document(std::move(impl));
}

Result<Document> Document::parse(std::span<const std::uint8_t> bytes) {
    return parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

} // namespace json
