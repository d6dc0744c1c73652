/*
 * Recognises mobile input through a table of action words for the shared parser; finger actions
 * reuse the row kinds of mouse actions, so both families fill the same fields.
 */
#include "Input/StagedEvent/MobileCommonStagedEvent.h"

namespace input {

namespace {

constexpr StagedRule kMobileRules[] = {
    {vocab::kFingerDown, StagedRow::button},
    {vocab::kFingerUp, StagedRow::button},
    {vocab::kFingerClick, StagedRow::button},
    {vocab::kTwoFingersScroll, StagedRow::scroll},
    {vocab::kFingerMoveAbsolute, StagedRow::absolute},
    {vocab::kFingerMoveRelative, StagedRow::relative},
    {vocab::kFingerMoveVarietyRelative, StagedRow::variety},
    {vocab::kKbdPress, StagedRow::key},
    {vocab::kKbdRelease, StagedRow::key},
    {vocab::kKbdClick, StagedRow::key},
    {vocab::kVirtualKeysPress, StagedRow::virtualKeys},
    {vocab::kVirtualKeysRelease, StagedRow::virtualKeys},
};

} // namespace

void MobileCommonStagedEvent::Parse() {
    // The config string must be passed here, because the virtualKeys row fails when it gets a null
    // pointer.
    setValid(parseStagedText(rawText(), kMobileRules, fields_, &virtualKeysConfig_));
}

} // namespace input
