/*
 * Routes label and code lookups to the converter of one of four platforms. Each lookup asks
 * GetConverter first and, without a converter, gives the same answer as a converter without a
 * matching row: an empty view or the constant for a missing code. The result therefore does not
 * tell an unknown platform from an unknown code or label.
 */
#include "Input/Converter/ConverterRegistry.h"

#include "Input/Converter/AndroidLabelKeycodeConverter.h"
#include "Input/Converter/IOSLabelKeycodeConverter.h"
#include "Input/Converter/MACLabelKeycodeConverter.h"
#include "Input/Converter/WindowsLabelKeycodeConverter.h"
#include "Input/Core/InputTypes.h"
#include "Input/Core/PlatformNumber.h"

namespace input {

// The pointer is the address of a shared instance, so the caller must not delete it.
const LabelKeycodeConverter* ConverterRegistry::GetConverter(int32_t platform) const {
    switch (platform) {
    case kPlatformWindows:
        return &WindowsLabelKeycodeConverter::GetInstance();
    case kPlatformAndroid:
        return &AndroidLabelKeycodeConverter::GetInstance();
    case kPlatformIOS:
        return &IOSLabelKeycodeConverter::GetInstance();
    case kPlatformMac:
        return &MACLabelKeycodeConverter::GetInstance();
    default:
        return nullptr;
    }
}

std::string_view ConverterRegistry::GetLabelByKeyCode(int32_t platform, int32_t keyCode) const {
    const LabelKeycodeConverter* converter = GetConverter(platform);
    // The view points into a converter's table and not into the registry, so it stays valid
    // without the registry.
    return converter != nullptr ? converter->GetLabelByKeyCode(keyCode) : std::string_view();
}

std::string_view ConverterRegistry::GetLabelByButtonCode(int32_t platform, int32_t buttonCode) const {
    const LabelKeycodeConverter* converter = GetConverter(platform);
    return converter != nullptr ? converter->GetLabelByButtonCode(buttonCode) : std::string_view();
}

int32_t ConverterRegistry::GetKeyCodeByLabel(int32_t platform, std::string_view label) const {
    const LabelKeycodeConverter* converter = GetConverter(platform);
    // Compare the result with kNoKeyCode and not with zero: on macOS the label A has the code 0.
    return converter != nullptr ? converter->GetKeyCodeByLabel(label) : kNoKeyCode;
}

int32_t ConverterRegistry::GetButtonCodeByLabel(int32_t platform, std::string_view label) const {
    const LabelKeycodeConverter* converter = GetConverter(platform);
    return converter != nullptr ? converter->GetButtonCodeByLabel(label) : kNoButtonCode;
}

} // namespace input
