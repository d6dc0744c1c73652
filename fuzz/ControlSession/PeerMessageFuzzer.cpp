// What the peer sends a control session: a session message or a text on any channel, through the session's
// dispatch. The first byte picks the channel and whether the rest is a message or a text.
#include "Common/Storage/KeyValueStorageManager.h"
#include "Module/ControlDevice/ViewModel/ControlStreamerModel.h"
#include "Platform/Preferences.h"
#include "Platform/fake/FakePreferences.h"
#include "Proto/VexoPb.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        Preferences::setStandard(std::make_shared<FakePreferences>());
        return true;
    }();
    (void)ready;
    if (size == 0)
        return 0;
    static const SentProtoBufMessageChannel channels[] = {
        SentProtoBufMessageChannel::control, SentProtoBufMessageChannel::text, SentProtoBufMessageChannel::file};
    const auto channel = channels[data[0] % 3];
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    auto model = ControlStreamerModel::make();
    model->deviceId = "fuzz";
    model->receiveSimpleText = [](const std::string&) {};
    if (data[0] & 0x80) {
        model->didReceiveText(channel, rest);
        return 0;
    }
    VexoPb_Message message;
    if (!message.ParseFromString(rest))
        return 0;
    // Twice: the second meets the state the first left.
    model->didReceivePbMessage(channel, message);
    model->didReceivePbMessage(channel, message);
    (void)model->qualityFrameDetailText();
    return 0;
}
