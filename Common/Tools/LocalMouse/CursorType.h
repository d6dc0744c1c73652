#pragma once

#include <cstdint>
#include <optional>

// Remote cursor shapes by the identifiers the controlled computer uses; -1 is a hidden cursor.
enum class CursorType : int64_t {
    hide = -1,
    normal = 32512,
    iBeam = 32513,
    wait = 32514,
    cross = 32515,
    up = 32516,
    size = 32640,
    icon = 32641,
    sizeNWSE = 32642,
    sizeNESW = 32643,
    sizeWE = 32644,
    sizeNS = 32645,
    sizeAll = 32646,
    no = 32648,
    hand = 32649,
    appStarting = 32650,
    help = 32651,
    pin = 32671,
    person = 32672,
};

// Nothing for a value no shape has (32647 is not one).
[[nodiscard]] std::optional<CursorType> cursorTypeFromRaw(int64_t value);
