#include "Common/Tools/ConnectInfoRecordTip.h"

#include "Bridge/ConnectionStats.h"
#include "Common/Log/Log.h"
#include "Platform/Clock.h"

#include <algorithm>

namespace {

const ConnectionMediaStats* firstStream(const ConnectionStats& stats) {
    return stats.media_streams && !stats.media_streams->empty() ? &stats.media_streams->front() : nullptr;
}

} // namespace

std::string_view rawValue(StreamerAbnormalReason reason) {
    switch (reason) {
    case StreamerAbnormalReason::none:
        return "abnormal_none";
    case StreamerAbnormalReason::network:
        return "abnormal_network";
    case StreamerAbnormalReason::driver:
        return "abnormal_controlled_driver";
    case StreamerAbnormalReason::controlledSource:
        return "abnormal_controlled_source";
    case StreamerAbnormalReason::controllerSource:
        return "abnormal_controller_source";
    }
    return "abnormal_none";
}

StreamerAbnormalReason streamerAbnormalReason(std::string_view text) {
    for (auto reason : {StreamerAbnormalReason::network, StreamerAbnormalReason::driver,
                        StreamerAbnormalReason::controlledSource, StreamerAbnormalReason::controllerSource})
        if (rawValue(reason) == text)
            return reason;
    return StreamerAbnormalReason::none;
}

size_t ConnectInfoRecordTip::windowSize() const {
    return size_t(std::max(recordForeerSecond, 0)) * 5;
}

size_t ConnectInfoRecordTip::threshold() const {
    return static_cast<size_t>(double(windowSize()) * 0.8);
}

bool ConnectInfoRecordTip::canStartRecording() {
    const double now = Clock::current().wallTime();
    if (!firstRecordTime) {
        Log::verbose("弱网提示-开始记录-第一次");
        firstRecordTime = now;
        return false;
    }
    return now - *firstRecordTime >= kWarmUp;
}

void ConnectInfoRecordTip::recordCurrentNetworkForLocal(const ConnectionStats& natInfo) {
    if (!canStartRecording())
        return;
    RecordTipData sample;
    sample.date = Clock::current().wallTime();
    if (const auto* stream = firstStream(natInfo)) {
        sample.currentDelay = stream->currentDelay;
        sample.currentPacketsLostRate = stream->currentPacketsLostRate;
        sample.jank = stream->currentJank;
        sample.frameNetworkLatency = stream->frameNetworkLatency;
        sample.frameTotalDelay = stream->frameTotalDelay;
    }
    data.push_back(sample);
    const RecordTipCheck network = checkIsMatchNetwork();
    const RecordTipCheck lag = checkIsMatchLag();
    if (!network.valid || !lag.valid) {
        Log::verbose("弱网提示-本地-数据不足");
        return;
    }
    RecordTipType type = RecordTipType::normal;
    if (network.matched)
        type = RecordTipType::network;
    else if (lag.matched && lag.type)
        type = *lag.type;
    Log::debug("弱网提示-本地-结果-" + std::to_string(int(type)));
    if (displayDelayNoticeForLocal)
        displayDelayNoticeForLocal(type);
    if (data.size() > kMaxSamples)
        data.erase(data.begin());
}

RecordTipCheck ConnectInfoRecordTip::checkIsMatchNetwork() const {
    const size_t n = windowSize();
    if (data.size() <= n)
        return {};
    size_t delays = 0, losses = 0, latencies = 0;
    for (auto it = data.end() - std::ptrdiff_t(n); it != data.end(); ++it) {
        delays += it->currentDelay > 100 ? 1 : 0;
        losses += it->currentPacketsLostRate > 0.07 ? 1 : 0;
        latencies += it->frameNetworkLatency > 120 ? 1 : 0;
    }
    const size_t t = threshold();
    if (delays >= t || losses >= t || latencies >= t)
        return {true, true, RecordTipType::network};
    return {true, false, std::nullopt};
}

RecordTipCheck ConnectInfoRecordTip::checkIsMatchLag() const {
    const size_t n = windowSize();
    if (data.size() <= n)
        return {};
    size_t janks = 0, slowFrames = 0;
    for (auto it = data.end() - std::ptrdiff_t(n); it != data.end(); ++it) {
        janks += it->jank > 0 ? 1 : 0;
        slowFrames += it->frameTotalDelay > 150 ? 1 : 0;
    }
    if (janks >= threshold())
        return {true, true, RecordTipType::lagByFrameInterval};
    if (slowFrames == n)
        return {true, true, RecordTipType::lagByFrameItem};
    return {true, false, std::nullopt};
}

void ConnectInfoRecordTip::recordCurrentNetworkForStreamer(const ConnectionStats& natInfo) {
    if (!canStartRecording())
        return;
    const auto* stream = firstStream(natInfo);
    const StreamerAbnormalReason reason =
        streamerAbnormalReason(stream && stream->abnormalReason ? *stream->abnormalReason : std::string());
    Log::debug("弱网提示-引擎-结果-" + std::string(rawValue(reason)));
    if (displayDelayNoticeForStreamer)
        displayDelayNoticeForStreamer(reason);
}

void ConnectInfoRecordTip::recordDisplayText(const std::string& text) {
    if (text.empty())
        return;
    if (std::find(displayedNoticeArr.begin(), displayedNoticeArr.end(), text) == displayedNoticeArr.end())
        displayedNoticeArr.push_back(text);
}
