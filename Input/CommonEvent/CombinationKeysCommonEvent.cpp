/*
 * Writes a key combination as a JSON object, with the action first and the key array after it.
 */
#include "Input/CommonEvent/CombinationKeysCommonEvent.h"

#include "Input/Core/EventVocabulary.h"
#include "Input/Core/JsonOutput.h"

namespace input {

CombinationKeysCommonEvent::CombinationKeysCommonEvent(int32_t platform, std::string_view action, std::string inputKeys)
    : CommonEvent(platform, action), inputKeys_(std::move(inputKeys)) {}

std::string CombinationKeysCommonEvent::Serialize() const {
    json::ObjectWriter writer;
    writer.add(vocab::kAction, std::string_view(action()));
    // Added as a string member, so the reader has to parse this text a second time to get the
    // keys.
    writer.add(vocab::kInputKeys, std::string_view(inputKeys_));
    return writer.finish();
}

} // namespace input
