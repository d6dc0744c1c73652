#pragma once

#include <compare>
#include <cstdint>

// The address of one item of an outline list; row -1 is the section row itself. Without Qt, so the page models
// that drive the lists can name rows.
struct OutlineIndexPath {
    int64_t section = -1;
    int64_t row = -1;
    friend bool operator==(const OutlineIndexPath&, const OutlineIndexPath&) = default;
    friend auto operator<=>(const OutlineIndexPath&, const OutlineIndexPath&) = default;
};
