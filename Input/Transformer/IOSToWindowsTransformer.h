/*
 * Exposes the iOS to Windows transformer through GetInstance alone, since its constructor is
 * private.
 */
#pragma once

#include "Input/Transformer/MobileCommonToWindowsTransformer.h"

namespace input {

class IOSToWindowsTransformer final : public MobileCommonToWindowsTransformer {
public:
    [[nodiscard]] static const IOSToWindowsTransformer& GetInstance();

private:
    IOSToWindowsTransformer();
};

} // namespace input
