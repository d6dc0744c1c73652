#include "Input/Transformer/TransformerRegistry.h"

#include "Input/Core/PlatformNumber.h"
#include "Input/Transformer/AndroidToWindowsTransformer.h"
#include "Input/Transformer/IOSToWindowsTransformer.h"
#include "Input/Transformer/MacToWindowsTransformer.h"
#include "Input/Transformer/WindowsToWindowsTransformer.h"

namespace input {

const Transformer* TransformerRegistry::GetTransformer(int32_t sourcePlatform, int32_t targetPlatform) const {
    if (targetPlatform != kPlatformWindows)
        return nullptr;
    switch (sourcePlatform) {
    case kPlatformMac:
        return &MacToWindowsTransformer::GetInstance();
    case kPlatformAndroid:
        return &AndroidToWindowsTransformer::GetInstance();
    case kPlatformIOS:
        return &IOSToWindowsTransformer::GetInstance();
    case kPlatformWindows:
        return &WindowsToWindowsTransformer::GetInstance();
    default:
        return nullptr;
    }
}

std::unique_ptr<CommonEvent> TransformerRegistry::Transform(int32_t targetPlatform, const DisplaySize& displaySize,
                                                            const DisplaySize& secondDisplaySize,
                                                            const StagedEvent* staged,
                                                            const ClickableRegion& region) const {
    if (staged == nullptr)
        return nullptr;
    const Transformer* transformer = GetTransformer(staged->platform(), targetPlatform);
    if (transformer == nullptr)
        return nullptr;
    return transformer->Transform(displaySize, secondDisplaySize, staged, region);
}

int32_t TransformerRegistry::ConvertKeyCode(int32_t sourcePlatform, int32_t targetPlatform, int32_t keyCode) const {
    const Transformer* transformer = GetTransformer(sourcePlatform, targetPlatform);
    if (transformer == nullptr)
        return kNotSupported;
    return transformer->ConvertKeyCode(keyCode);
}

} // namespace input
