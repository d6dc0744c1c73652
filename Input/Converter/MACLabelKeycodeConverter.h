/*
 * Declares the macOS side of the label and code translation, offered through one shared instance.
 * Lookups go through the base interface, while the static tables expose the rows behind them
 * without an instance.
 */
#pragma once

#include "Input/Converter/LabelCodeRow.h"
#include "Input/Converter/LabelKeycodeConverter.h"

#include <span>

namespace input {

class MACLabelKeycodeConverter final : public LabelKeycodeConverter {
public:
    [[nodiscard]] static const MACLabelKeycodeConverter& GetInstance();

    [[nodiscard]] std::string_view GetLabelByKeyCode(int32_t keyCode) const override;
    [[nodiscard]] std::string_view GetLabelByButtonCode(int32_t buttonCode) const override;
    [[nodiscard]] int32_t GetButtonCodeByLabel(std::string_view label) const override;
    [[nodiscard]] int32_t GetKeyCodeByLabel(std::string_view label) const override;

    [[nodiscard]] static std::span<const LabelCodeRow> keyTable();
    [[nodiscard]] static std::span<const LabelCodeRow> buttonTable();

private:
    // Private, so that GetInstance is the only way for other code to obtain a converter.
    MACLabelKeycodeConverter() = default;
};

} // namespace input
