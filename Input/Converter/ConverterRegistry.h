#pragma once

#include "Input/Converter/LabelKeycodeConverter.h"

#include <cstdint>
#include <string_view>

namespace input {

// Picks the converter of a platform number for the label lookups of the input manager.
class ConverterRegistry final {
public:
    // Null for a platform number other than 0 to 3.
    [[nodiscard]] const LabelKeycodeConverter* GetConverter(int32_t platform) const;

    [[nodiscard]] std::string_view GetLabelByKeyCode(int32_t platform, int32_t keyCode) const;
    [[nodiscard]] std::string_view GetLabelByButtonCode(int32_t platform, int32_t buttonCode) const;
    [[nodiscard]] int32_t GetKeyCodeByLabel(int32_t platform, std::string_view label) const;
    [[nodiscard]] int32_t GetButtonCodeByLabel(int32_t platform, std::string_view label) const;
};

} // namespace input
