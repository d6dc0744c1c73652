#pragma once

#include "Input/Converter/LabelKeycodeConverter.h"
#include "Input/StagedEvent/MobileCommonStagedEvent.h"
#include "Input/Transformer/Transformer.h"

#include <string_view>

namespace input {

// From a mobile source to Windows: finger actions become mouse actions, and on-screen virtual keys become key,
// button or combination events by their labels on the target.
class MobileCommonToWindowsTransformer : public Transformer {
public:
    [[nodiscard]] std::unique_ptr<CommonEvent> Transform(const DisplaySize& displaySize,
                                                         const DisplaySize& secondDisplaySize,
                                                         const StagedEvent* staged,
                                                         const ClickableRegion& region) const override;
    [[nodiscard]] int32_t ConvertKeyCode(int32_t keyCode) const override;
    [[nodiscard]] int32_t ConvertButtonCode(int32_t buttonCode) const override;

    // The event of the virtual key the staged event's configuration describes, or null.
    [[nodiscard]] std::unique_ptr<CommonEvent> TransformVirtualKey(const MobileCommonStagedEvent& staged) const;
    // One key or button, its label looked up on the target only.
    [[nodiscard]] std::unique_ptr<CommonEvent> TransformSingleKey(std::string_view action,
                                                                  std::string_view label) const;
    // Labels joined by "+": every piece with a code on the target, in order.
    [[nodiscard]] std::unique_ptr<CommonEvent> TransformCombinationKey(std::string_view action,
                                                                       std::string_view label) const;

protected:
    MobileCommonToWindowsTransformer(const LabelKeycodeConverter* source, const LabelKeycodeConverter* target)
        : source_(source), target_(target) {}

private:
    const LabelKeycodeConverter* source_;
    const LabelKeycodeConverter* target_;
};

} // namespace input
