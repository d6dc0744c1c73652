#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Every generated accessor with the key it reads, so tests can walk the whole table through the accessors.
struct LocalizableAccessor {
    std::string_view key;
    std::string (*plain)();
    std::string (*withText)(std::string_view);
    std::string (*withNumber)(std::int64_t);
};

[[nodiscard]] const std::vector<LocalizableAccessor>& localizableAccessors();
