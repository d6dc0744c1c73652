#include "Proto/PbEquality.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <google/protobuf/unknown_field_set.h>
#include <string>
#include <string_view>
#include <unordered_map>

namespace {

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::Reflection;

std::size_t mix(std::size_t seed, std::size_t value) {
    // The 64-bit boost-style combine: order-sensitive, cheap.
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

std::string unknownBytes(const Message& message) {
    std::string bytes;
    const auto& unknown = message.GetReflection()->GetUnknownFields(message);
    if (!unknown.empty()) {
        unknown.SerializeToString(&bytes);
    }
    return bytes;
}

bool equalUnknown(const Message& a, const Message& b) {
    const auto& ua = a.GetReflection()->GetUnknownFields(a);
    const auto& ub = b.GetReflection()->GetUnknownFields(b);
    if (ua.empty() || ub.empty()) {
        return ua.empty() && ub.empty();
    }
    return unknownBytes(a) == unknownBytes(b);
}

bool equalMessages(const Message& a, const Message& b);
std::size_t hashMessage(const Message& message);

// One element of a field: index < 0 reads the singular value.
bool equalValue(const Message& a, const Message& b, const FieldDescriptor* field, int index) {
    const Reflection* ra = a.GetReflection();
    const Reflection* rb = b.GetReflection();
    const bool rep = index >= 0;
    switch (field->cpp_type()) {
    case FieldDescriptor::CPPTYPE_INT32:
        return (rep ? ra->GetRepeatedInt32(a, field, index) : ra->GetInt32(a, field)) ==
               (rep ? rb->GetRepeatedInt32(b, field, index) : rb->GetInt32(b, field));
    case FieldDescriptor::CPPTYPE_INT64:
        return (rep ? ra->GetRepeatedInt64(a, field, index) : ra->GetInt64(a, field)) ==
               (rep ? rb->GetRepeatedInt64(b, field, index) : rb->GetInt64(b, field));
    case FieldDescriptor::CPPTYPE_UINT32:
        return (rep ? ra->GetRepeatedUInt32(a, field, index) : ra->GetUInt32(a, field)) ==
               (rep ? rb->GetRepeatedUInt32(b, field, index) : rb->GetUInt32(b, field));
    case FieldDescriptor::CPPTYPE_UINT64:
        return (rep ? ra->GetRepeatedUInt64(a, field, index) : ra->GetUInt64(a, field)) ==
               (rep ? rb->GetRepeatedUInt64(b, field, index) : rb->GetUInt64(b, field));
    case FieldDescriptor::CPPTYPE_BOOL:
        return (rep ? ra->GetRepeatedBool(a, field, index) : ra->GetBool(a, field)) ==
               (rep ? rb->GetRepeatedBool(b, field, index) : rb->GetBool(b, field));
    case FieldDescriptor::CPPTYPE_ENUM:
        return (rep ? ra->GetRepeatedEnumValue(a, field, index) : ra->GetEnumValue(a, field)) ==
               (rep ? rb->GetRepeatedEnumValue(b, field, index) : rb->GetEnumValue(b, field));
    case FieldDescriptor::CPPTYPE_FLOAT:
        return (rep ? ra->GetRepeatedFloat(a, field, index) : ra->GetFloat(a, field)) ==
               (rep ? rb->GetRepeatedFloat(b, field, index) : rb->GetFloat(b, field));
    case FieldDescriptor::CPPTYPE_DOUBLE:
        return (rep ? ra->GetRepeatedDouble(a, field, index) : ra->GetDouble(a, field)) ==
               (rep ? rb->GetRepeatedDouble(b, field, index) : rb->GetDouble(b, field));
    case FieldDescriptor::CPPTYPE_STRING: {
        std::string scratchA;
        std::string scratchB;
        const std::string& va = rep ? ra->GetRepeatedStringReference(a, field, index, &scratchA)
                                    : ra->GetStringReference(a, field, &scratchA);
        const std::string& vb = rep ? rb->GetRepeatedStringReference(b, field, index, &scratchB)
                                    : rb->GetStringReference(b, field, &scratchB);
        return va == vb;
    }
    case FieldDescriptor::CPPTYPE_MESSAGE:
        return equalMessages(rep ? ra->GetRepeatedMessage(a, field, index) : ra->GetMessage(a, field),
                             rep ? rb->GetRepeatedMessage(b, field, index) : rb->GetMessage(b, field));
    }
    return false;
}

template <class F> std::size_t hashFloat(F value) {
    if (value == 0) {
        return 0; // -0.0 and 0.0 are equal, so they must hash alike
    }
    if (std::isnan(value)) {
        return 1; // equals nothing: any value will do
    }
    return std::hash<F>{}(value);
}

std::size_t hashValue(const Message& m, const FieldDescriptor* field, int index) {
    const Reflection* r = m.GetReflection();
    const bool rep = index >= 0;
    switch (field->cpp_type()) {
    case FieldDescriptor::CPPTYPE_INT32:
        return std::hash<int32_t>{}(rep ? r->GetRepeatedInt32(m, field, index) : r->GetInt32(m, field));
    case FieldDescriptor::CPPTYPE_INT64:
        return std::hash<int64_t>{}(rep ? r->GetRepeatedInt64(m, field, index) : r->GetInt64(m, field));
    case FieldDescriptor::CPPTYPE_UINT32:
        return std::hash<uint32_t>{}(rep ? r->GetRepeatedUInt32(m, field, index) : r->GetUInt32(m, field));
    case FieldDescriptor::CPPTYPE_UINT64:
        return std::hash<uint64_t>{}(rep ? r->GetRepeatedUInt64(m, field, index) : r->GetUInt64(m, field));
    case FieldDescriptor::CPPTYPE_BOOL:
        return (rep ? r->GetRepeatedBool(m, field, index) : r->GetBool(m, field)) ? 1 : 2;
    case FieldDescriptor::CPPTYPE_ENUM:
        return std::hash<int>{}(rep ? r->GetRepeatedEnumValue(m, field, index) : r->GetEnumValue(m, field));
    case FieldDescriptor::CPPTYPE_FLOAT:
        return hashFloat(rep ? r->GetRepeatedFloat(m, field, index) : r->GetFloat(m, field));
    case FieldDescriptor::CPPTYPE_DOUBLE:
        return hashFloat(rep ? r->GetRepeatedDouble(m, field, index) : r->GetDouble(m, field));
    case FieldDescriptor::CPPTYPE_STRING: {
        std::string scratch;
        const std::string& value =
            rep ? r->GetRepeatedStringReference(m, field, index, &scratch) : r->GetStringReference(m, field, &scratch);
        return std::hash<std::string_view>{}(value);
    }
    case FieldDescriptor::CPPTYPE_MESSAGE:
        return hashMessage(rep ? r->GetRepeatedMessage(m, field, index) : r->GetMessage(m, field));
    }
    return 0;
}

// Map entries are messages with the key as field 1 and the value as field 2; a map holds each key once.
bool equalMaps(const Message& a, const Message& b, const FieldDescriptor* field) {
    const Reflection* ra = a.GetReflection();
    const Reflection* rb = b.GetReflection();
    const int size = ra->FieldSize(a, field);
    if (size != rb->FieldSize(b, field)) {
        return false;
    }
    const FieldDescriptor* key = field->message_type()->map_key();
    const FieldDescriptor* value = field->message_type()->map_value();
    std::unordered_multimap<std::size_t, int> byKey;
    byKey.reserve(static_cast<std::size_t>(size));
    for (int j = 0; j < size; ++j) {
        byKey.emplace(hashValue(rb->GetRepeatedMessage(b, field, j), key, -1), j);
    }
    for (int i = 0; i < size; ++i) {
        const Message& entryA = ra->GetRepeatedMessage(a, field, i);
        const auto [first, last] = byKey.equal_range(hashValue(entryA, key, -1));
        bool matched = false;
        for (auto it = first; it != last && !matched; ++it) {
            const Message& entryB = rb->GetRepeatedMessage(b, field, it->second);
            if (equalValue(entryA, entryB, key, -1)) {
                if (!equalValue(entryA, entryB, value, -1)) {
                    return false;
                }
                matched = true;
            }
        }
        if (!matched) {
            return false;
        }
    }
    return true;
}

bool equalMessages(const Message& a, const Message& b) {
    const Descriptor* type = a.GetDescriptor();
    if (type != b.GetDescriptor()) {
        return false;
    }
    const Reflection* ra = a.GetReflection();
    const Reflection* rb = b.GetReflection();
    for (int i = 0; i < type->field_count(); ++i) {
        const FieldDescriptor* field = type->field(i);
        if (field->is_map()) {
            if (!equalMaps(a, b, field)) {
                return false;
            }
        } else if (field->is_repeated()) {
            const int size = ra->FieldSize(a, field);
            if (size != rb->FieldSize(b, field)) {
                return false;
            }
            for (int j = 0; j < size; ++j) {
                if (!equalValue(a, b, field, j)) {
                    return false;
                }
            }
        } else if (field->has_presence()) {
            // Message fields and oneof members: presence first, then the value.
            const bool hasA = ra->HasField(a, field);
            if (hasA != rb->HasField(b, field)) {
                return false;
            }
            if (hasA && !equalValue(a, b, field, -1)) {
                return false;
            }
        } else if (!equalValue(a, b, field, -1)) {
            return false;
        }
    }
    return equalUnknown(a, b);
}

std::size_t hashMessage(const Message& message) {
    const Descriptor* type = message.GetDescriptor();
    const Reflection* r = message.GetReflection();
    std::size_t seed = std::hash<const void*>{}(type);
    for (int i = 0; i < type->field_count(); ++i) {
        const FieldDescriptor* field = type->field(i);
        if (field->is_map()) {
            // Entry order must not count: a sum does not depend on it.
            std::size_t sum = 0;
            const FieldDescriptor* key = field->message_type()->map_key();
            const FieldDescriptor* value = field->message_type()->map_value();
            for (int j = 0; j < r->FieldSize(message, field); ++j) {
                const Message& entry = r->GetRepeatedMessage(message, field, j);
                sum += mix(hashValue(entry, key, -1), hashValue(entry, value, -1));
            }
            seed = mix(seed, sum);
        } else if (field->is_repeated()) {
            const int size = r->FieldSize(message, field);
            seed = mix(seed, static_cast<std::size_t>(size));
            for (int j = 0; j < size; ++j) {
                seed = mix(seed, hashValue(message, field, j));
            }
        } else if (field->has_presence()) {
            const bool has = r->HasField(message, field);
            seed = mix(seed, has ? 1 : 0);
            if (has) {
                seed = mix(seed, hashValue(message, field, -1));
            }
        } else {
            seed = mix(seed, hashValue(message, field, -1));
        }
    }
    if (!r->GetUnknownFields(message).empty()) {
        seed = mix(seed, std::hash<std::string>{}(unknownBytes(message)));
    }
    return seed;
}

} // namespace

bool PbEquality::equal(const Message& a, const Message& b) {
    return equalMessages(a, b);
}

std::size_t PbEquality::hash(const Message& message) {
    return hashMessage(message);
}
