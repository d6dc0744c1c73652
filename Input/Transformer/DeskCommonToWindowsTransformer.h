#pragma once

#include "Input/Converter/LabelKeycodeConverter.h"
#include "Input/Transformer/Transformer.h"

namespace input {

// From a desktop source to Windows: codes travel through their labels, pointer positions through the source's
// display geometry.
class DeskCommonToWindowsTransformer : public Transformer {
public:
    [[nodiscard]] std::unique_ptr<CommonEvent> Transform(const DisplaySize& displaySize,
                                                         const DisplaySize& secondDisplaySize,
                                                         const StagedEvent* staged,
                                                         const ClickableRegion& region) const override;
    // kNoKeyCode / kNoButtonCode when the target has no code for the source code's label.
    [[nodiscard]] int32_t ConvertKeyCode(int32_t keyCode) const override;
    [[nodiscard]] int32_t ConvertButtonCode(int32_t buttonCode) const override;

protected:
    DeskCommonToWindowsTransformer(const LabelKeycodeConverter* source, const LabelKeycodeConverter* target)
        : source_(source), target_(target) {}

private:
    const LabelKeycodeConverter* source_;
    const LabelKeycodeConverter* target_;
};

} // namespace input
