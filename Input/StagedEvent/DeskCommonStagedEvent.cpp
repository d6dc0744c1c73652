/*
 * Recognises desktop input by handing a table of action words and row kinds to the shared parser,
 * whose result becomes the valid flag.
 */
#include "Input/StagedEvent/DeskCommonStagedEvent.h"

namespace input {

namespace {

constexpr StagedRule kDesktopRules[] = {
    {vocab::kMousePress, StagedRow::button},
    {vocab::kMouseRelease, StagedRow::button},
    {vocab::kMouseClick, StagedRow::button},
    {vocab::kMouseScroll, StagedRow::scroll},
    {vocab::kMouseMoveAbsolute, StagedRow::absolute},
    {vocab::kMouseMoveRelative, StagedRow::relative},
    {vocab::kMouseMoveVarietyRelative, StagedRow::variety},
    {vocab::kKbdPress, StagedRow::key},
    {vocab::kKbdRelease, StagedRow::key},
    {vocab::kKbdClick, StagedRow::key},
};

} // namespace

void DeskCommonStagedEvent::Parse() {
    // The null stands for the virtual key text: no rule above uses that row, so nothing is written
    // there.
    setValid(parseStagedText(rawText(), kDesktopRules, fields_, nullptr));
}

} // namespace input
