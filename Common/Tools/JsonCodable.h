#pragma once

// Typed JSON coding of records. Include this only in files that declare or code records; it keeps the parser out.
//
// A record names each member once; decoding and encoding both follow that list:
//
//   struct JoinRoomResponse {
//       std::string token;
//       std::optional<std::int32_t> wsConnectTimeoutMs;
//       static constexpr auto jsonFields() {
//           return std::tuple{json::field("token", &JoinRoomResponse::token),
//                             json::field("ws_connect_timeout_ms", &JoinRoomResponse::wsConnectTimeoutMs)};
//       }
//   };
//   Result<JoinRoomResponse> reply = json::decode<JoinRoomResponse>(text);
//   Result<std::string> text = json::encode(reply.value());
//
// field(): a plain member is required (absent, null or of the wrong type fails the whole record); a std::optional
// member is optional (absent or null gives nothing, the wrong type fails); a Default<T> member takes its default
// when absent, null or unreadable. required() makes an optional member required all the same, lenient() makes an
// optional member give nothing instead of failing, present() requires the member but lets null through to a member
// type that admits nothing (a generic reply's data), optionalPointer() treats an empty shared pointer as absent.
// Encoding writes the members in list order and leaves out optional members that hold nothing; unknown members
// are ignored when decoding. Numbers must fit the member's type exactly; texts are never read as numbers.
//
// Optional hooks of a record: jsonEncodeFields() (a different list for encoding, e.g. an empty tuple) and a member
// function jsonDidDecode() called after a successful decoding.

#include "Common/Tools/Default.h"
#include "Common/Tools/JsonDecoder.h"
#include "Common/Tools/JsonNode.h"
#include "Common/Tools/JsonWriter.h"
#include "Extension/RawEnum.h"
#include "Platform/Result.h"

#include <concepts>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace json {

// Codec<T>::decode(Node, T&, Decoder&) -> bool (false once the decoder holds the failure);
// Codec<T>::encode(Writer&, const T&).
template <class T> struct Codec;

namespace detail {

template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
template <class T> struct IsDefault : std::false_type {};
template <class T> struct IsDefault<Default<T>> : std::true_type {};

// Records a value of the wrong kind (null counts as a missing value) and returns false.
bool mismatch(Node node, Decoder& decoder, std::string_view expected);
std::optional<std::int64_t> signedInteger(Node node, Decoder& decoder, std::int64_t min, std::int64_t max);
std::optional<std::uint64_t> unsignedInteger(Node node, Decoder& decoder, std::uint64_t max);
bool unknownRawText(Decoder& decoder, std::string_view raw);
bool unknownRawNumber(Decoder& decoder, std::int64_t raw);

} // namespace detail

template <> struct Codec<bool> {
    static bool decode(Node node, bool& out, Decoder& decoder);
    static void encode(Writer& writer, bool value) { writer.boolean(value); }
};

template <> struct Codec<double> {
    static bool decode(Node node, double& out, Decoder& decoder);
    static void encode(Writer& writer, double value) { writer.number(value); }
};

// Single-precision values are rates and fractions: one that is not finite is written as 0 rather than spoiling
// the whole text.
template <> struct Codec<float> {
    static bool decode(Node node, float& out, Decoder& decoder);
    static void encode(Writer& writer, float value);
};

template <> struct Codec<std::string> {
    static bool decode(Node node, std::string& out, Decoder& decoder);
    static void encode(Writer& writer, const std::string& value) { writer.string(value); }
};

// Bytes travel as Base64 text.
template <> struct Codec<std::vector<std::uint8_t>> {
    static bool decode(Node node, std::vector<std::uint8_t>& out, Decoder& decoder);
    static void encode(Writer& writer, const std::vector<std::uint8_t>& value);
};

template <std::integral I>
requires(!std::same_as<I, bool>) struct Codec<I> {
    static bool decode(Node node, I& out, Decoder& decoder) {
        if constexpr (std::is_signed_v<I>) {
            auto value =
                detail::signedInteger(node, decoder, std::numeric_limits<I>::min(), std::numeric_limits<I>::max());
            if (!value)
                return false;
            out = static_cast<I>(*value);
        } else {
            auto value = detail::unsignedInteger(node, decoder, std::numeric_limits<I>::max());
            if (!value)
                return false;
            out = static_cast<I>(*value);
        }
        return true;
    }
    static void encode(Writer& writer, I value) {
        if constexpr (std::is_signed_v<I>)
            writer.integer(value);
        else
            writer.unsignedInteger(value);
    }
};

// Enumerations with raw values (RawEnum.h) travel as their raw value; any other value fails.
template <RawEnum E> struct Codec<E> {
    using Raw = RawValueType<E>;
    static bool decode(Node node, E& out, Decoder& decoder) {
        if constexpr (std::is_same_v<Raw, std::string_view>) {
            auto text = node.stringValue();
            if (!text)
                return detail::mismatch(node, decoder, "text");
            auto value = fromRawValue<E>(*text);
            if (!value)
                return detail::unknownRawText(decoder, *text);
            out = *value;
        } else {
            auto number = detail::signedInteger(node, decoder, std::numeric_limits<std::int64_t>::min(),
                                                std::numeric_limits<std::int64_t>::max());
            if (!number)
                return false;
            auto value = fromRawValue<E>(static_cast<Raw>(*number));
            if (!value)
                return detail::unknownRawNumber(decoder, *number);
            out = *value;
        }
        return true;
    }
    static void encode(Writer& writer, E value) {
        if constexpr (std::is_same_v<Raw, std::string_view>)
            writer.string(rawValue(value));
        else
            writer.integer(static_cast<std::int64_t>(rawValue(value)));
    }
};

template <class T> struct Codec<std::optional<T>> {
    static bool decode(Node node, std::optional<T>& out, Decoder& decoder) {
        if (node.isNull()) {
            out.reset();
            return true;
        }
        // Decoded in place: a failure fails the whole value, so a half-filled one is never seen.
        out.emplace();
        return Codec<T>::decode(node, *out, decoder);
    }
    static void encode(Writer& writer, const std::optional<T>& value) {
        if (value)
            Codec<T>::encode(writer, *value);
        else
            writer.null();
    }
};

template <class T> struct Codec<std::vector<T>> {
    static bool decode(Node node, std::vector<T>& out, Decoder& decoder) {
        if (!node.isArray())
            return detail::mismatch(node, decoder, "an array");
        std::vector<T> values(node.size());
        for (std::size_t i = 0; i < values.size(); ++i) {
            auto scope = decoder.index(i);
            if (!Codec<T>::decode(node.element(i), values[i], decoder))
                return false;
        }
        out = std::move(values);
        return true;
    }
    static void encode(Writer& writer, const std::vector<T>& values) {
        writer.startArray();
        for (const auto& value : values)
            Codec<T>::encode(writer, value);
        writer.endArray();
    }
};

template <class T, class Compare> struct Codec<std::map<std::string, T, Compare>> {
    static bool decode(Node node, std::map<std::string, T, Compare>& out, Decoder& decoder) {
        if (!node.isObject())
            return detail::mismatch(node, decoder, "an object");
        std::map<std::string, T, Compare> values;
        for (std::size_t i = 0; i < node.size(); ++i) {
            const std::string_view name = node.memberName(i);
            auto scope = decoder.key(name);
            T value{};
            if (!Codec<T>::decode(node.memberValue(i), value, decoder))
                return false;
            values.insert_or_assign(std::string(name), std::move(value));
        }
        out = std::move(values);
        return true;
    }
    static void encode(Writer& writer, const std::map<std::string, T, Compare>& values) {
        writer.startObject();
        for (const auto& [name, value] : values) {
            writer.key(name);
            Codec<T>::encode(writer, value);
        }
        writer.endObject();
    }
};

// Records shared by reference are decoded into a new object; an empty pointer encodes as null.
template <class T> struct Codec<std::shared_ptr<T>> {
    static bool decode(Node node, std::shared_ptr<T>& out, Decoder& decoder) {
        auto value = std::make_shared<T>();
        if (!Codec<T>::decode(node, *value, decoder))
            return false;
        out = std::move(value);
        return true;
    }
    static void encode(Writer& writer, const std::shared_ptr<T>& value) {
        if (value)
            Codec<T>::encode(writer, *value);
        else
            writer.null();
    }
};

// A present value: the bare value, else an object whose "wrappedValue" holds it, else the default. Never fails.
template <class T> struct Codec<Default<T>> {
    static bool decode(Node node, Default<T>& out, Decoder&) {
        if (readQuietly(node, out.wrappedValue))
            return true;
        if (auto wrapped = node.member("wrappedValue"); wrapped && readQuietly(*wrapped, out.wrappedValue))
            return true;
        out.wrappedValue = DefaultValue<T>::defaultValue;
        return true;
    }
    static void encode(Writer& writer, const Default<T>& value) {
        writer.startObject();
        writer.key("wrappedValue");
        Codec<T>::encode(writer, value.wrappedValue);
        writer.endObject();
    }

private:
    static bool readQuietly(Node node, T& out) {
        Decoder scratch;
        T value{};
        if (!Codec<T>::decode(node, value, scratch))
            return false;
        out = std::move(value);
        return true;
    }
};

// ---- Records

enum class Presence { required, optional, lenient, present, defaulted, pointer };

template <class Owner, class Member, Presence P> struct Field {
    std::string_view name;
    Member Owner::*member;
};

template <class Owner, class Member> constexpr auto field(std::string_view name, Member Owner::*member) {
    if constexpr (detail::IsOptional<Member>::value)
        return Field<Owner, Member, Presence::optional>{name, member};
    else if constexpr (detail::IsDefault<Member>::value)
        return Field<Owner, Member, Presence::defaulted>{name, member};
    else
        return Field<Owner, Member, Presence::required>{name, member};
}

// Present and not null, whatever the member's type (an optional or Default member then holds the decoded value).
template <class Owner, class Member> constexpr auto required(std::string_view name, Member Owner::*member) {
    return Field<Owner, Member, Presence::required>{name, member};
}

// Absent, null or unreadable gives nothing; never fails the record.
template <class Owner, class T> constexpr auto lenient(std::string_view name, std::optional<T> Owner::*member) {
    return Field<Owner, std::optional<T>, Presence::lenient>{name, member};
}

// Must be present; null gives nothing to an optional member and fails any other.
template <class Owner, class Member> constexpr auto present(std::string_view name, Member Owner::*member) {
    return Field<Owner, Member, Presence::present>{name, member};
}

// A shared object that may be absent: absent or null gives an empty pointer, which is left out when encoding.
template <class Owner, class T>
constexpr auto optionalPointer(std::string_view name, std::shared_ptr<T> Owner::*member) {
    return Field<Owner, std::shared_ptr<T>, Presence::pointer>{name, member};
}

template <class T>
concept Record = requires {
    T::jsonFields();
};

namespace detail {

template <class Owner, class Member, Presence P, class Value>
bool decodeField(const Field<Owner, Member, P>& field, Node object, Value& owner, Decoder& decoder) {
    auto scope = decoder.key(field.name);
    Member& target = owner.*(field.member);
    const std::optional<Node> node = object.member(field.name);

    if constexpr (P == Presence::required || P == Presence::present) {
        if (!node)
            return decoder.fail(keyNotFound, "The required member is missing.");
        if constexpr (P == Presence::present) {
            return Codec<Member>::decode(*node, target, decoder);
        } else {
            if (node->isNull())
                return decoder.fail(valueNotFound, "The required member is null.");
            if constexpr (IsDefault<Member>::value) {
                return Codec<decltype(target.wrappedValue)>::decode(*node, target.wrappedValue, decoder);
            } else if constexpr (IsOptional<Member>::value) {
                target.emplace();
                return Codec<typename Member::value_type>::decode(*node, *target, decoder);
            } else {
                return Codec<Member>::decode(*node, target, decoder);
            }
        }
    } else if constexpr (P == Presence::optional || P == Presence::lenient) {
        if (!node || node->isNull()) {
            target.reset();
            return true;
        }
        using Type = typename Member::value_type;
        target.emplace();
        if constexpr (P == Presence::lenient) {
            Decoder scratch;
            if (!Codec<Type>::decode(*node, *target, scratch))
                target.reset();
            return true;
        } else {
            return Codec<Type>::decode(*node, *target, decoder);
        }
    } else if constexpr (P == Presence::pointer) {
        if (!node || node->isNull()) {
            target.reset();
            return true;
        }
        return Codec<Member>::decode(*node, target, decoder);
    } else {
        static_assert(P == Presence::defaulted);
        if (!node || node->isNull()) {
            target = Member{};
            return true;
        }
        return Codec<Member>::decode(*node, target, decoder);
    }
}

template <class Owner, class Member, Presence P, class Value>
void encodeField(const Field<Owner, Member, P>& field, const Value& owner, Writer& writer) {
    const Member& value = owner.*(field.member);
    if constexpr (IsOptional<Member>::value) {
        if (!value)
            return;
        writer.key(field.name);
        Codec<typename Member::value_type>::encode(writer, *value);
    } else if constexpr (P == Presence::pointer) {
        if (!value)
            return;
        writer.key(field.name);
        Codec<Member>::encode(writer, value);
    } else {
        writer.key(field.name);
        Codec<Member>::encode(writer, value);
    }
}

template <class T> constexpr auto encodeFields() {
    if constexpr (requires { T::jsonEncodeFields(); })
        return T::jsonEncodeFields();
    else
        return T::jsonFields();
}

} // namespace detail

template <Record T> struct Codec<T> {
    static bool decode(Node node, T& out, Decoder& decoder) {
        if (!node.isObject())
            return detail::mismatch(node, decoder, "an object");
        const bool decoded =
            std::apply([&](const auto&... fields) { return (detail::decodeField(fields, node, out, decoder) && ...); },
                       T::jsonFields());
        if constexpr (requires { out.jsonDidDecode(); }) {
            if (decoded)
                out.jsonDidDecode();
        }
        return decoded;
    }
    static void encode(Writer& writer, const T& value) {
        writer.startObject();
        std::apply([&](const auto&... fields) { (detail::encodeField(fields, value, writer), ...); },
                   detail::encodeFields<T>());
        writer.endObject();
    }
};

// ---- Entry points

template <class T> [[nodiscard]] Result<T> decode(Node node, TextBytes textBytes = TextBytes::utf8Only) {
    T value{};
    Decoder decoder;
    decoder.setTextBytes(textBytes);
    if (!Codec<T>::decode(node, value, decoder))
        return decoder.error() ? *decoder.error() : decodingError(dataCorrupted, "The value could not be decoded.");
    return value;
}

template <class T> [[nodiscard]] Result<T> decode(std::string_view text, TextBytes textBytes = TextBytes::utf8Only) {
    auto document = Document::parse(text);
    if (!document)
        return document.error();
    return decode<T>(document->root(), textBytes);
}

template <class T> [[nodiscard]] Result<T> decode(std::span<const std::uint8_t> bytes) {
    return decode<T>(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

template <class T> [[nodiscard]] Result<std::string> encode(const T& value, TextBytes textBytes = TextBytes::utf8Only) {
    Writer writer(textBytes);
    Codec<T>::encode(writer, value);
    if (writer.failure())
        return *writer.failure();
    return writer.take();
}

} // namespace json
