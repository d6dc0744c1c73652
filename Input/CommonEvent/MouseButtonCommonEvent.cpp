/*
 * Writes a mouse button event as JSON, with the action first and the button code as a number.
 */
#include "Input/CommonEvent/MouseButtonCommonEvent.h"

#include "Input/Core/EventVocabulary.h"
#include "Input/Core/JsonOutput.h"

namespace input {

MouseButtonCommonEvent::MouseButtonCommonEvent(int32_t platform, std::string_view action, int32_t buttonCode)
    : CommonEvent(platform, action), buttonCode_(buttonCode) {}

std::string MouseButtonCommonEvent::Serialize() const {
    json::ObjectWriter writer;
    writer.add(vocab::kAction, std::string_view(action()));
    // The code is written as it stands, without a test for kNoButtonCode.
    writer.add(vocab::kButton, buttonCode_);
    return writer.finish();
}

} // namespace input
