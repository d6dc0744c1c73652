#pragma once

#include <rapidjson/fwd.h>
#include <string>
#include <string_view>

// The member-name conversions of the stored transfer records: coding keys in lower camel case on one side,
// snake case on disk, applied to every object at every depth.
namespace JSONKeyStrategy {

// "fileName" -> "file_name", "myURLProperty" -> "my_url_property".
[[nodiscard]] std::string toSnakeCase(std::string_view key);
// "file_name" -> "fileName"; a key without an inner "_" stays as it is, and leading or trailing "_" are kept.
[[nodiscard]] std::string fromSnakeCase(std::string_view key);

// Both rename in place; false (with some names converted) when the value nests deeper than a record can.
bool convertToSnakeCase(rapidjson::Value& value, rapidjson::MemoryPoolAllocator<rapidjson::CrtAllocator>& allocator);
bool convertFromSnakeCase(rapidjson::Value& value, rapidjson::MemoryPoolAllocator<rapidjson::CrtAllocator>& allocator);

} // namespace JSONKeyStrategy
