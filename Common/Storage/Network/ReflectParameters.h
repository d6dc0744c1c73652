#pragma once

#include "Common/Tools/JsonCodable.h"
#include "Common/Tools/JsonValue.h"

// A record as a parameter map: one member per coded field, named as the record names it, absent optionals left
// out. Anything that does not come out as an object gives the empty map.
template <json::Record T> [[nodiscard]] JsonValue::Object reflectParameters(const T& value) {
    auto text = json::encode(value);
    if (!text)
        return {};
    auto parsed = JsonValue::parse(*text);
    if (!parsed || !parsed->object())
        return {};
    return *parsed->object();
}
