#pragma once

#include "Input/Transformer/Transformer.h"

namespace input {

// Between two Windows ends codes pass unchanged.
class WindowsToWindowsTransformer final : public Transformer {
public:
    [[nodiscard]] static const WindowsToWindowsTransformer& GetInstance();

    [[nodiscard]] std::unique_ptr<CommonEvent> Transform(const DisplaySize& displaySize,
                                                         const DisplaySize& secondDisplaySize,
                                                         const StagedEvent* staged,
                                                         const ClickableRegion& region) const override;

private:
    WindowsToWindowsTransformer() = default;
};

} // namespace input
