#pragma once

#include <cstdint>
#include <string_view>

namespace input {

// Translates one platform's key and button codes to platform-neutral labels and back. Labels returned point into
// tables that live for the whole program.
class LabelKeycodeConverter {
public:
    virtual ~LabelKeycodeConverter() = default;

    // Empty when the code has no row.
    [[nodiscard]] virtual std::string_view GetLabelByKeyCode(int32_t keyCode) const = 0;
    [[nodiscard]] virtual std::string_view GetLabelByButtonCode(int32_t buttonCode) const = 0;
    // kNoButtonCode / kNoKeyCode when the label has no row.
    [[nodiscard]] virtual int32_t GetButtonCodeByLabel(std::string_view label) const = 0;
    [[nodiscard]] virtual int32_t GetKeyCodeByLabel(std::string_view label) const = 0;

protected:
    LabelKeycodeConverter() = default;
    LabelKeycodeConverter(const LabelKeycodeConverter&) = delete;
    LabelKeycodeConverter& operator=(const LabelKeycodeConverter&) = delete;
};

} // namespace input
