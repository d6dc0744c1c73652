#pragma once

#include "Input/Transformer/Transformer.h"

#include <cstdint>
#include <memory>

namespace input {

// Picks the transformer for a pair of platforms. Every target is Windows.
class TransformerRegistry final {
public:
    // Null for a pair without a transformer.
    [[nodiscard]] const Transformer* GetTransformer(int32_t sourcePlatform, int32_t targetPlatform) const;

    // The transformer of (the staged event's platform, the target platform) applied; null without one.
    [[nodiscard]] std::unique_ptr<CommonEvent> Transform(int32_t targetPlatform, const DisplaySize& displaySize,
                                                         const DisplaySize& secondDisplaySize,
                                                         const StagedEvent* staged,
                                                         const ClickableRegion& region) const;
    // kNotSupported without a transformer for the pair.
    [[nodiscard]] int32_t ConvertKeyCode(int32_t sourcePlatform, int32_t targetPlatform, int32_t keyCode) const;
};

} // namespace input
