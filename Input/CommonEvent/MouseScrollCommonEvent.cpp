/*
 * Writes a scroll event as JSON, with the action followed by the two deltas as integers.
 */
#include "Input/CommonEvent/MouseScrollCommonEvent.h"

#include "Input/Core/EventVocabulary.h"
#include "Input/Core/JsonOutput.h"

namespace input {

MouseScrollCommonEvent::MouseScrollCommonEvent(int32_t platform, std::string_view action, int32_t deltaX,
                                               int32_t deltaY)
    : CommonEvent(platform, action), deltaX_(deltaX), deltaY_(deltaY) {}

std::string MouseScrollCommonEvent::Serialize() const {
    json::ObjectWriter writer;
    writer.add(vocab::kAction, std::string_view(action()));
    // Both deltas are written even when one is zero, so the reader finds the same members each
    // time.
    writer.add(vocab::kDeltaX, deltaX_);
    writer.add(vocab::kDeltaY, deltaY_);
    return writer.finish();
}

} // namespace input
