/*
 * Turns a desktop staged event into the matching Windows event, choosing the branch by the action
 * word. Button and key codes differ between platforms, so they pass through the source converter
 * to a label and through the target converter back to a code. Moves are built from source
 * coordinates and then normalised in place before they are returned. A null result means there is
 * no event to send.
 */
#include "Input/Transformer/DeskCommonToWindowsTransformer.h"

#include "Input/CommonEvent/KeyboardEvent.h"
#include "Input/CommonEvent/MouseButtonCommonEvent.h"
#include "Input/CommonEvent/MouseMoveCommonEvent.h"
#include "Input/CommonEvent/MouseScrollCommonEvent.h"
#include "Input/Core/EventVocabulary.h"
#include "Input/Core/PlatformNumber.h"
#include "Input/StagedEvent/DeskCommonStagedEvent.h"

namespace input {

int32_t DeskCommonToWindowsTransformer::ConvertKeyCode(int32_t keyCode) const {
    if (source_ == nullptr || target_ == nullptr)
        return kNoKeyCode;
    // Two steps: the source code becomes a label, and the target looks up its own code for that
    // label. Without either converter there is no common name to go by.
    return target_->GetKeyCodeByLabel(source_->GetLabelByKeyCode(keyCode));
}

int32_t DeskCommonToWindowsTransformer::ConvertButtonCode(int32_t buttonCode) const {
    if (source_ == nullptr || target_ == nullptr)
        return kNoButtonCode;
    return target_->GetButtonCodeByLabel(source_->GetLabelByButtonCode(buttonCode));
}

std::unique_ptr<CommonEvent> DeskCommonToWindowsTransformer::Transform(const DisplaySize& displaySize,
                                                                       const DisplaySize& secondDisplaySize,
                                                                       const StagedEvent* staged,
                                                                       const ClickableRegion& region) const {
    // The cast gives null both for a null pointer and for an event of another family, such as a
    // mobile one, so either ends here.
    const auto* event = dynamic_cast<const DeskCommonStagedEvent*>(staged);
    if (event == nullptr)
        return nullptr;
    const StagedFields& fields = event->fields();
    const std::string_view action = fields.action;

    if (action == vocab::kMousePress || action == vocab::kMouseRelease || action == vocab::kMouseClick) {
        const int32_t button = ConvertButtonCode(fields.buttonCode);
        // An unmapped button yields no event at all, rather than one that carries the sentinel as
        // its code.
        if (button == kNoButtonCode)
            return nullptr;
        return std::make_unique<MouseButtonCommonEvent>(kPlatformWindows, action, button);
    }
    // Scroll amounts pass through without display geometry; an axis missing from the captured text
    // arrives as 0.
    if (action == vocab::kMouseScroll)
        return std::make_unique<MouseScrollCommonEvent>(kPlatformWindows, action, fields.deltaX, fields.deltaY);
    if (action == vocab::kMouseMoveAbsolute) {
        auto move = std::make_unique<MouseMoveCommonEvent>(kPlatformWindows, action, fields.absX, fields.absY);
        // An absolute position depends on where the picture lies, so this is the one move that
        // needs the clickable region besides both display sizes.
        move->NormalizeAbsolute(displaySize, secondDisplaySize, region);
        return move;
    }
    // This branch reads deltaX and deltaY, the variety branch relX and relY; the parser fills a
    // different pair for each, so swapping them would send zeros.
    if (action == vocab::kMouseMoveRelative) {
        auto move = std::make_unique<MouseMoveCommonEvent>(kPlatformWindows, action, fields.deltaX, fields.deltaY);
        move->NormalizeRelative();
        return move;
    }
    if (action == vocab::kMouseMoveVarietyRelative) {
        auto move = std::make_unique<MouseMoveCommonEvent>(kPlatformWindows, action, fields.relX, fields.relY);
        // Uses both display sizes but no region, unlike the absolute move.
        move->NormalizeVariety(displaySize, secondDisplaySize);
        return move;
    }
    if (action == vocab::kKbdPress || action == vocab::kKbdRelease || action == vocab::kKbdClick) {
        const int32_t key = ConvertKeyCode(fields.keyCode);
        if (key == kNoKeyCode)
            return nullptr;
        return std::make_unique<KeyboardEvent>(kPlatformWindows, action, key);
    }
    return nullptr;
}

} // namespace input
