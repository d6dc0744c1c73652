#include "Module/ControlDevice/Model/NatInfoUpload.h"

#include <string_view>

namespace {

std::string changeListText(const RecentlySelectedConnectionChangeInfos& infos) {
    auto encoded = json::encode(infos);
    if (!encoded)
        return {};
    // The wrapper object is dropped, leaving the bare array.
    std::string text = std::move(encoded.value());
    constexpr std::string_view wrapper = "{\"recently_selected_connetion_change_info\":";
    for (auto at = text.find(wrapper); at != std::string::npos; at = text.find(wrapper))
        text.erase(at, wrapper.size());
    if (!text.empty())
        text.pop_back();
    return text;
}

std::string dictionaryText(const std::map<std::string, std::string>& dictionary) {
    auto encoded = json::encode(dictionary);
    return encoded ? std::move(encoded.value()) : std::string("{}");
}

} // namespace

std::vector<StatisticsParam> NatInfoUpload::eventParams() const {
    return {
        {"nat_info", natInfo},
        {"connection_info", dictionaryText(webRTCInfos)},
        {"connection_duration", connectionDuration},
        {"p2p_success_timestamp", p2pSuccessTimestamp},
        {"packets_lost", packetsLost},
        {"packets_received", packetsReceived},
        {"packets_lost_rate", packetsLostRate},
        {"average_delay", averageDelay},
        {"max_delay", maxDelay},
        {"average_fps", averageFps},
        {"has_p2p_connection", hasP2pConnection},
        {"selected_connetion_change_times", selectedConnectionChangeTimes},
        {"recently_selected_connetion_change_info", changeListText(recentlySelectedConnectionChangeInfo)},
        {"inter_frame_delay_variance", interFrameDelayVariance},
        {"decoder_impl", decoderImpl},
        {"decoder", decoder},
        {"codec", codec},
        {"capture_impl", captureImpl},
        {"encoder_impl", encoderImpl},
        {"encoder", encoder},
        {"current_delay_ms_interval", decodeDelay},
    };
}

void NatInfoUpload::appendPathChange(RecentlySelectedConnectionChangeInfo change) {
    auto& list = recentlySelectedConnectionChangeInfo.recentlySelectedConnectionChangeInfos;
    list.push_back(std::move(change));
    while (list.size() > kMaxPathChanges)
        list.erase(list.begin());
}
