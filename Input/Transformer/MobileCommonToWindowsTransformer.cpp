#include "Input/Transformer/MobileCommonToWindowsTransformer.h"

#include "Input/CommonEvent/KeyboardEvent.h"
#include "Input/CommonEvent/MouseButtonCommonEvent.h"
#include "Input/CommonEvent/MouseMoveCommonEvent.h"
#include "Input/CommonEvent/MouseScrollCommonEvent.h"
#include "Input/Core/EventVocabulary.h"
#include "Input/Core/PlatformNumber.h"

namespace input {

namespace {

// The desktop action of a finger action; empty for every other action.
std::string_view buttonActionFor(std::string_view action) {
    if (action == vocab::kFingerDown)
        return vocab::kMousePress;
    if (action == vocab::kFingerUp)
        return vocab::kMouseRelease;
    if (action == vocab::kFingerClick)
        return vocab::kMouseClick;
    return {};
}

} // namespace

int32_t MobileCommonToWindowsTransformer::ConvertKeyCode(int32_t keyCode) const {
    if (source_ == nullptr || target_ == nullptr)
        return kNoKeyCode;
    return target_->GetKeyCodeByLabel(source_->GetLabelByKeyCode(keyCode));
}

int32_t MobileCommonToWindowsTransformer::ConvertButtonCode(int32_t buttonCode) const {
    if (source_ == nullptr || target_ == nullptr)
        return kNoButtonCode;
    return target_->GetButtonCodeByLabel(source_->GetLabelByButtonCode(buttonCode));
}

std::unique_ptr<CommonEvent> MobileCommonToWindowsTransformer::Transform(const DisplaySize& displaySize,
                                                                         const DisplaySize& secondDisplaySize,
                                                                         const StagedEvent* staged,
                                                                         const ClickableRegion& region) const {
    const auto* event = dynamic_cast<const MobileCommonStagedEvent*>(staged);
    if (event == nullptr)
        return nullptr;
    const StagedFields& fields = event->fields();
    const std::string_view action = fields.action;

    if (const std::string_view buttonAction = buttonActionFor(action); !buttonAction.empty()) {
        const int32_t button = ConvertButtonCode(fields.buttonCode);
        if (button == kNoButtonCode)
            return TransformVirtualKey(*event);
        return std::make_unique<MouseButtonCommonEvent>(kPlatformWindows, buttonAction, button);
    }
    if (action == vocab::kTwoFingersScroll) {
        return std::make_unique<MouseScrollCommonEvent>(kPlatformWindows, vocab::kMouseScroll, fields.deltaX,
                                                        fields.deltaY);
    }
    if (action == vocab::kFingerMoveAbsolute) {
        auto move = std::make_unique<MouseMoveCommonEvent>(kPlatformWindows, vocab::kMouseMoveAbsolute, fields.absX,
                                                           fields.absY);
        move->NormalizeAbsolute(displaySize, secondDisplaySize, region);
        return move;
    }
    if (action == vocab::kFingerMoveRelative) {
        auto move = std::make_unique<MouseMoveCommonEvent>(kPlatformWindows, vocab::kMouseMoveRelative, fields.deltaX,
                                                           fields.deltaY);
        move->NormalizeRelative();
        return move;
    }
    if (action == vocab::kFingerMoveVarietyRelative) {
        auto move = std::make_unique<MouseMoveCommonEvent>(kPlatformWindows, vocab::kMouseMoveVarietyRelative,
                                                           fields.relX, fields.relY);
        move->NormalizeVariety(displaySize, secondDisplaySize);
        return move;
    }
    if (action == vocab::kKbdPress || action == vocab::kKbdRelease || action == vocab::kKbdClick) {
        const int32_t key = ConvertKeyCode(fields.keyCode);
        if (key == kNoKeyCode)
            return TransformVirtualKey(*event);
        return std::make_unique<KeyboardEvent>(kPlatformWindows, action, key);
    }
    return TransformVirtualKey(*event);
}

} // namespace input
