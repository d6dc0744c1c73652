#pragma once

// Every vexo_pb type with its generated code. Include it only where messages are built or read; headers that only
// name the types include Proto/VexoPbFwd.h.

#include "Proto/PbEquality.h"
#include "Proto/VexoPbFwd.h"
#include "vexo_pb/message.pb.h"

#include <cstddef>
#include <type_traits>

namespace vexo_pb {

// Value equality of the schema: -0.0 equals 0.0, NaN equals nothing, maps in any order, unknown fields byte for
// byte. Found by argument-dependent lookup, so `a == b` and test assertions use it.
template <class T>
requires std::is_base_of_v<google::protobuf::Message, T>
[[nodiscard]] bool operator==(const T& a, const T& b) {
    return PbEquality::equal(a, b);
}

// Hash that agrees with operator==, for unordered containers of messages.
struct Hash {
    [[nodiscard]] std::size_t operator()(const google::protobuf::Message& message) const {
        return PbEquality::hash(message);
    }
};

} // namespace vexo_pb
