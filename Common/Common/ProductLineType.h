#pragma once

#include "Extension/RawEnum.h"

#include <array>

// The product line a build belongs to; fixed when the program is built.
enum class ProductLineType { national, brenvikOversea, velkor };

template <> struct RawValues<ProductLineType> {
    static constexpr auto cases = std::to_array<RawCase<ProductLineType>>({
        {ProductLineType::national, "national"},
        {ProductLineType::brenvikOversea, "brenvikOversea"},
        {ProductLineType::velkor, "velkor"},
    });
};
