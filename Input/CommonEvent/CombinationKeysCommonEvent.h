#pragma once

#include "Input/CommonEvent/CommonEvent.h"

namespace input {

// Several keys and buttons pressed or released together, from a virtual key of a mobile source.
class CombinationKeysCommonEvent final : public CommonEvent {
public:
    // `inputKeys` is the JSON array of the keys, as text.
    CombinationKeysCommonEvent(int32_t platform, std::string_view action, std::string inputKeys);

    [[nodiscard]] const std::string& inputKeys() const { return inputKeys_; }

    // {"action":A,"input_keys":T}, the array text carried as a JSON string.
    [[nodiscard]] std::string Serialize() const override;

private:
    std::string inputKeys_;
};

} // namespace input
