/*
 * Exposes the Android to Windows transformer through GetInstance alone, since its constructor is
 * private.
 */
#pragma once

#include "Input/Transformer/MobileCommonToWindowsTransformer.h"

namespace input {

class AndroidToWindowsTransformer final : public MobileCommonToWindowsTransformer {
public:
    [[nodiscard]] static const AndroidToWindowsTransformer& GetInstance();

private:
    AndroidToWindowsTransformer();
};

} // namespace input
