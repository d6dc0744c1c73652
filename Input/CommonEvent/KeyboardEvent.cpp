/*
 * Builds a key event from either a code or a label and writes whichever it holds under the same
 * JSON member.
 */
#include "Input/CommonEvent/KeyboardEvent.h"

#include "Input/Core/EventVocabulary.h"
#include "Input/Core/InputTypes.h"
#include "Input/Core/JsonOutput.h"

namespace input {

KeyboardEvent::KeyboardEvent(int32_t platform, std::string_view action, int32_t keyCode)
    : CommonEvent(platform, action), keyCode_(keyCode) {}

// Storing kNoKeyCode is what makes Serialize choose the label.
KeyboardEvent::KeyboardEvent(int32_t platform, std::string_view action, std::string keyLabel)
    : CommonEvent(platform, action), keyCode_(kNoKeyCode), keyLabel_(std::move(keyLabel)) {}

std::string KeyboardEvent::Serialize() const {
    // The code constructor called with kNoKeyCode also ends here, because its label is empty.
    if (keyCode_ == kNoKeyCode && keyLabel_.empty())
        return {};
    json::ObjectWriter writer;
    writer.add(vocab::kAction, std::string_view(action()));
    if (keyCode_ == kNoKeyCode)
        writer.add(vocab::kKey, std::string_view(keyLabel_));
    else
        writer.add(vocab::kKey, keyCode_);
    return writer.finish();
}

} // namespace input
