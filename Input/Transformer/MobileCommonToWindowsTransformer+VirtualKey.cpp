/*
 * Converts on-screen virtual keys of a mobile source into Windows events. TransformVirtualKey
 * parses the key's configuration and its type picks the single key or the combination path. Both
 * take labels straight to the target converter, as the configuration holds labels and not source
 * codes. A single key becomes an ordinary mouse button or keyboard event, a combination one event
 * that carries a JSON array of its keys.
 */
#include "Input/CommonEvent/CombinationKeysCommonEvent.h"
#include "Input/CommonEvent/KeyboardEvent.h"
#include "Input/CommonEvent/MouseButtonCommonEvent.h"
#include "Input/Core/EventVocabulary.h"
#include "Input/Core/JsonInput.h"
#include "Input/Core/PlatformNumber.h"
#include "Input/Transformer/MobileCommonToWindowsTransformer.h"
#include "Input/Transformer/SplitString.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace input {

namespace {

bool isButtonLabel(std::string_view label) {
    // Case-sensitive and at the start only; this prefix alone decides whether a label is looked up
    // among buttons or keys.
    return label.starts_with(vocab::kMouseLabelPrefix);
}

} // namespace

std::unique_ptr<CommonEvent>
MobileCommonToWindowsTransformer::TransformVirtualKey(const MobileCommonStagedEvent& staged) const {
    json::ScratchDocument config;
    // The configuration is JSON carried as a string inside the captured JSON, so it needs a parse
    // of its own.
    if (!config.parse(staged.virtualKeysConfig()))
        return nullptr;
    // Both results may refer to the document's memory, so config has to outlive the calls below.
    const auto type = json::readString(config.root(), vocab::kType);
    const auto label = json::readString(config.root(), vocab::kLabel);
    if (!type || !label)
        return nullptr;
    if (*type == vocab::kSingleKey)
        return TransformSingleKey(staged.action(), *label);
    if (*type == vocab::kCombinationKey)
        return TransformCombinationKey(staged.action(), *label);
    return nullptr;
}

std::unique_ptr<CommonEvent> MobileCommonToWindowsTransformer::TransformSingleKey(std::string_view action,
                                                                                  std::string_view label) const {
    if (target_ == nullptr)
        return nullptr;
    std::string_view outputAction = vocab::kUnknown;
    // The branch picks both the lookup table and the output words, so a virtual mouse button
    // leaves as a normal mouse press or release.
    if (isButtonLabel(label)) {
        if (action == vocab::kVirtualKeysPress)
            outputAction = vocab::kMousePress;
        else if (action == vocab::kVirtualKeysRelease)
            outputAction = vocab::kMouseRelease;
        const int32_t button = target_->GetButtonCodeByLabel(label);
        if (button == kNoButtonCode)
            return nullptr;
        return std::make_unique<MouseButtonCommonEvent>(kPlatformWindows, outputAction, button);
    }
    if (action == vocab::kVirtualKeysPress)
        outputAction = vocab::kKbdPress;
    else if (action == vocab::kVirtualKeysRelease)
        outputAction = vocab::kKbdRelease;
    const int32_t key = target_->GetKeyCodeByLabel(label);
    if (key == kNoKeyCode)
        return nullptr;
    return std::make_unique<KeyboardEvent>(kPlatformWindows, outputAction, key);
}

std::unique_ptr<CommonEvent> MobileCommonToWindowsTransformer::TransformCombinationKey(std::string_view action,
                                                                                       std::string_view label) const {
    if (target_ == nullptr)
        return nullptr;
    std::string_view outputAction = vocab::kUnknown;
    if (action == vocab::kVirtualKeysPress)
        outputAction = vocab::kCombinationKeysPress;
    else if (action == vocab::kVirtualKeysRelease)
        outputAction = vocab::kCombinationKeysRelease;

    // The plus sign separates the labels: A+B gives the pieces A and B, which are looked up one by
    // one in that order.
    const std::vector<std::string_view> pieces = SplitString(label, '+');
    if (pieces.empty())
        return nullptr;

    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartArray();
    // Tracks whether the array got an entry, because a written but empty array is still non-empty
    // text and could not be told apart by the buffer's size alone.
    bool anyKey = false;
    for (const std::string_view piece : pieces) {
        const bool isButton = isButtonLabel(piece);
        const int32_t code = isButton ? target_->GetButtonCodeByLabel(piece) : target_->GetKeyCodeByLabel(piece);
        // A piece without a target code is skipped and the rest still go out: if B in A+B is
        // unknown, the array holds one object, for A.
        if (code == kNoKeyCode || code == kNoButtonCode)
            continue;
        const std::string_view device = isButton ? vocab::kMouse : vocab::kKeyboard;
        writer.StartObject();
        // Lengths are passed explicitly because a string_view does not promise a terminating null.
        writer.Key(vocab::kInputDevice.data(), static_cast<rapidjson::SizeType>(vocab::kInputDevice.size()));
        writer.String(device.data(), static_cast<rapidjson::SizeType>(device.size()));
        writer.Key(vocab::kInputCode.data(), static_cast<rapidjson::SizeType>(vocab::kInputCode.size()));
        writer.Int(code);
        writer.EndObject();
        anyKey = true;
    }
    writer.EndArray();
    // With no piece mapped there is nothing to press, so no event is made.
    if (!anyKey)
        return nullptr;
    // The text is copied into a string because the buffer dies with this call.
    return std::make_unique<CombinationKeysCommonEvent>(kPlatformWindows, outputAction,
                                                        std::string(buffer.GetString(), buffer.GetSize()));
}

} // namespace input
