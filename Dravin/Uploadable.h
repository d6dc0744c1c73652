#pragma once

#include "Dravin/DravinURLRequest.h"

#include <cstdint>
#include <filesystem>
#include <variant>
#include <vector>

namespace Dravin {

// The payload of one upload with its prepared request; a retry sends exactly this again.
struct Uploadable {
    struct Data {
        std::vector<std::uint8_t> bytes;
    };
    struct File {
        std::filesystem::path path;
    };
    std::variant<Data, File> payload;
    DravinURLRequest request;
};

} // namespace Dravin
