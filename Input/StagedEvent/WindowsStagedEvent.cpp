/*
 * Recognises mouse actions of a Windows source through its own rule table and parses during
 * construction; a key action matches no rule and leaves the event invalid.
 */
#include "Input/StagedEvent/WindowsStagedEvent.h"

#include "Input/Core/PlatformNumber.h"

namespace input {

namespace {

constexpr StagedRule kWindowsRules[] = {
    {vocab::kMousePress, StagedRow::button},
    {vocab::kMouseRelease, StagedRow::button},
    {vocab::kMouseClick, StagedRow::button},
    {vocab::kMouseScroll, StagedRow::scroll},
    {vocab::kMouseMoveAbsolute, StagedRow::absolute},
    {vocab::kMouseMoveRelative, StagedRow::relative},
    {vocab::kMouseMoveVarietyRelative, StagedRow::variety},
};

} // namespace

WindowsStagedEvent::WindowsStagedEvent(std::string_view text) : StagedEvent(kPlatformWindows, text) {
    // Named with its class because virtual dispatch in a constructor does not reach further than
    // this class anyway.
    WindowsStagedEvent::Parse();
}

void WindowsStagedEvent::Parse() {
    setValid(parseStagedText(rawText(), kWindowsRules, fields_, nullptr));
}

} // namespace input
