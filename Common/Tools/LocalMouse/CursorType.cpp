#include "Common/Tools/LocalMouse/CursorType.h"

#include <array>

std::optional<CursorType> cursorTypeFromRaw(int64_t value) {
    static constexpr std::array kAll = {
        CursorType::hide,        CursorType::normal, CursorType::iBeam,   CursorType::wait,     CursorType::cross,
        CursorType::up,          CursorType::size,   CursorType::icon,    CursorType::sizeNWSE, CursorType::sizeNESW,
        CursorType::sizeWE,      CursorType::sizeNS, CursorType::sizeAll, CursorType::no,       CursorType::hand,
        CursorType::appStarting, CursorType::help,   CursorType::pin,     CursorType::person,
    };
    for (auto type : kAll)
        if (static_cast<int64_t>(type) == value)
            return type;
    return std::nullopt;
}
