#include "Input/Transformer/WindowsToWindowsTransformer.h"

#include "Input/CommonEvent/MouseButtonCommonEvent.h"
#include "Input/CommonEvent/MouseMoveCommonEvent.h"
#include "Input/CommonEvent/MouseScrollCommonEvent.h"
#include "Input/Core/EventVocabulary.h"
#include "Input/Core/PlatformNumber.h"
#include "Input/StagedEvent/WindowsStagedEvent.h"

namespace input {

const WindowsToWindowsTransformer& WindowsToWindowsTransformer::GetInstance() {
    static const WindowsToWindowsTransformer transfomer;
    return transfomer;
}

std::unique_ptr<CommonEvent> WindowsToWindowsTransformer::Transform(const DisplaySize& displaySize,
                                                                    const DisplaySize& secondDisplaySize,
                                                                    const StagedEvent* staged,
                                                                    const ClickableRegion& region) const {
    const auto* event = dynamic_cast<const WindowsStagedEvent*>(staged);
    if (event == nullptr)
        return nullptr;
    const StagedFields& fields = event->fields();
    const std::string_view action = fields.action;

    if (action == vocab::kMousePress || action == vocab::kMouseRelease || action == vocab::kMouseClick)
        return std::make_unique<MouseButtonCommonEvent>(kPlatformWindows, action, fields.buttonCode);
    if (action == vocab::kMouseScroll)
        return std::make_unique<MouseScrollCommonEvent>(kPlatformWindows, action, fields.deltaX, fields.deltaY);
    if (action == vocab::kMouseMoveAbsolute) {
        auto move = std::make_unique<MouseMoveCommonEvent>(kPlatformWindows, action, fields.absX, fields.absY);
        move->NormalizeAbsolute(displaySize, secondDisplaySize, region);
        return move;
    }
    if (action == vocab::kMouseMoveRelative) {
        auto move = std::make_unique<MouseMoveCommonEvent>(kPlatformWindows, action, fields.deltaX, fields.deltaY);
        move->NormalizeRelative();
        return move;
    }
    if (action == vocab::kMouseMoveVarietyRelative) {
        // A Windows source's variety values are positions, mapped through the region like absolute ones.
        auto move = std::make_unique<MouseMoveCommonEvent>(kPlatformWindows, action, fields.relX, fields.relY);
        move->NormalizeAbsolute(displaySize, secondDisplaySize, region);
        return move;
    }
    return nullptr;
}

} // namespace input
