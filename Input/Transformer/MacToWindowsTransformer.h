/*
 * Exposes the Mac to Windows transformer through GetInstance alone, since its constructor is
 * private.
 */
#pragma once

#include "Input/Transformer/DeskCommonToWindowsTransformer.h"

namespace input {

class MacToWindowsTransformer final : public DeskCommonToWindowsTransformer {
public:
    [[nodiscard]] static const MacToWindowsTransformer& GetInstance();

private:
    MacToWindowsTransformer();
};

} // namespace input
