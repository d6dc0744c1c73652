#pragma once

#include <cstddef>

namespace google::protobuf {
class Message;
} // namespace google::protobuf

// Equality and hashing of messages as values. Fields compare in number order and the kept unknown fields last,
// byte for byte: floats numerically (-0.0 equals 0.0, a NaN equals nothing, not even itself), enumerations by
// number, message fields by presence and then value, a oneof by case and then payload, maps by their entries in
// any order. Messages of different types are never equal.
class PbEquality final {
public:
    [[nodiscard]] static bool equal(const google::protobuf::Message& a, const google::protobuf::Message& b);
    // Agrees with equal(): equal messages hash alike.
    [[nodiscard]] static std::size_t hash(const google::protobuf::Message& message);
};
