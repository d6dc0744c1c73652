/*
 * Holds the parts of the JSON codecs that need no template: the scalar, text and byte codecs, and
 * the helpers with which the templates in the header check integers and report failures. Each
 * decode asks the node for a value of the wanted kind, hands a failure to the decoder and returns
 * false, or stores the value and returns true. The output is assigned only on success. Failures
 * fall into three groups: null where a value was needed, a value of the wrong kind, and a value of
 * the right kind with unusable contents.
 */
#include "Common/Tools/JsonCodable.h"

#include "Extension/Data+Encoding.h"

#include <cmath>

namespace json {

namespace {

// The words are set into the "but found" part of mismatch's message, hence the articles.
std::string_view kindWord(Node node) {
    switch (node.kind()) {
    case Kind::null:
        return "null";
    case Kind::boolean:
        return "a Boolean";
    case Kind::number:
        return "a number";
    case Kind::string:
        return "text";
    case Kind::array:
        return "an array";
    case Kind::object:
        return "an object";
    }
    return "a value";
}

} // namespace

namespace detail {

bool mismatch(Node node, Decoder& decoder, std::string_view expected) {
    // Null gets its own code, so that a caller can tell a missing value from one of the wrong
    // kind.
    if (node.isNull())
        return decoder.fail(valueNotFound, "Expected " + std::string(expected) + " but found null.");
    return decoder.fail(typeMismatch,
                        "Expected " + std::string(expected) + " but found " + std::string(kindWord(node)) + ".");
}

std::optional<std::int64_t> signedInteger(Node node, Decoder& decoder, std::int64_t min, std::int64_t max) {
    // The kind is checked first so that text in place of a number is reported as a mismatch, not
    // as a number out of range.
    if (node.kind() != Kind::number) {
        mismatch(node, decoder, "an integer");
        return std::nullopt;
    }
    auto value = node.int64Value();
    // The limits come from the member's own type, which makes the caller's narrowing cast
    // lossless: for an 8-bit signed member, 300 fails against the range -128 to 127.
    if (!value || *value < min || *value > max) {
        decoder.fail(dataCorrupted, "The number is not a whole number between " + std::to_string(min) + " and " +
                                        std::to_string(max) + ".");
        return std::nullopt;
    }
    return value;
}

// Kept apart from the signed form because the upper half of the 64-bit unsigned range does not fit
// in a signed integer.
std::optional<std::uint64_t> unsignedInteger(Node node, Decoder& decoder, std::uint64_t max) {
    if (node.kind() != Kind::number) {
        mismatch(node, decoder, "an integer");
        return std::nullopt;
    }
    auto value = node.uint64Value();
    if (!value || *value > max) {
        decoder.fail(dataCorrupted, "The number is not a whole number between 0 and " + std::to_string(max) + ".");
        return std::nullopt;
    }
    return value;
}

// Returns the result of fail, so an enumeration codec can report and leave in one statement.
bool unknownRawText(Decoder& decoder, std::string_view raw) {
    return decoder.fail(dataCorrupted, "\"" + std::string(raw) + "\" is not one of the values this member allows.");
}

bool unknownRawNumber(Decoder& decoder, std::int64_t raw) {
    return decoder.fail(dataCorrupted, std::to_string(raw) + " is not one of the values this member allows.");
}

} // namespace detail

bool Codec<bool>::decode(Node node, bool& out, Decoder& decoder) {
    auto value = node.boolValue();
    if (!value)
        return detail::mismatch(node, decoder, "a Boolean");
    out = *value;
    return true;
}

bool Codec<double>::decode(Node node, double& out, Decoder& decoder) {
    auto value = node.doubleValue();
    if (!value)
        return detail::mismatch(node, decoder, "a number");
    out = *value;
    return true;
}

bool Codec<float>::decode(Node node, float& out, Decoder& decoder) {
    auto value = node.doubleValue();
    if (!value)
        return detail::mismatch(node, decoder, "a number");
    // Rounds to single precision, so a decoded fraction such as 0.1 is only the nearest float.
    out = static_cast<float>(*value);
    return true;
}

void Codec<float>::encode(Writer& writer, float value) {
    // Widening to double is exact, so the writer receives the float's true value: 0.1f arrives as
    // about 0.10000000149.
    writer.number(std::isfinite(value) ? static_cast<double>(value) : 0.0);
}

bool Codec<std::string>::decode(Node node, std::string& out, Decoder& decoder) {
    auto value = node.stringValue();
    if (!value)
        return detail::mismatch(node, decoder, "text");
    // The mode is set on the decoder by the entry point and decides whether the text goes through
    // keptBytes or is copied as it stands.
    if (decoder.textBytes() == TextBytes::kept)
        out = keptBytes::decoded(*value);
    else
        out.assign(value->data(), value->size());
    return true;
}

bool Codec<std::vector<std::uint8_t>>::decode(Node node, std::vector<std::uint8_t>& out, Decoder& decoder) {
    auto text = node.stringValue();
    if (!text)
        return detail::mismatch(node, decoder, "Base64 text");
    auto bytes = base64Decoded(*text);
    // The node was text, so bad Base64 is reported as corrupt data and not as a type mismatch.
    if (!bytes)
        return decoder.fail(dataCorrupted, "The text is not valid Base64.");
    out = std::move(*bytes);
    return true;
}

void Codec<std::vector<std::uint8_t>>::encode(Writer& writer, const std::vector<std::uint8_t>& value) {
    writer.string(base64String(value));
}

} // namespace json
