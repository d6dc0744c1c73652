#pragma once

#include "Input/CommonEvent/CommonEvent.h"
#include "Input/Core/InputTypes.h"
#include "Input/StagedEvent/StagedEvent.h"

#include <cstdint>
#include <memory>

namespace input {

// Turns a staged event of one platform into a common event of another. Transformers hold no mutable state, so
// any number of conversions may use one at once.
class Transformer {
public:
    virtual ~Transformer() = default;
    Transformer(const Transformer&) = delete;
    Transformer& operator=(const Transformer&) = delete;

    // The target's event, or null when there is nothing to send. The sizes and region are the source device's.
    [[nodiscard]] virtual std::unique_ptr<CommonEvent> Transform(const DisplaySize& displaySize,
                                                                 const DisplaySize& secondDisplaySize,
                                                                 const StagedEvent* staged,
                                                                 const ClickableRegion& region) const = 0;
    [[nodiscard]] virtual int32_t ConvertKeyCode(int32_t keyCode) const { return keyCode; }
    [[nodiscard]] virtual int32_t ConvertButtonCode(int32_t buttonCode) const { return buttonCode; }

protected:
    Transformer() = default;
};

} // namespace input
