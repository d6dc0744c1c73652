#include "Common/Log/Log.h"
#include "Common/Storage/KeyValueStorageManager.h"
#include "Module/ControlDevice/Model/ControlDeviceWindowing.h"
#include "Module/ControlDevice/ViewModel/ConnectManager.h"
#include "Module/ControlDevice/ViewModel/ControlSessionAnalytics.h"
#include "Module/ControlDevice/ViewModel/ControlStreamerModel.h"
#include "Module/Room/HomePushActions.h"
#include "Module/Room/RoomPushMessage.h"
#include "Platform/Clock.h"
#include "Resources/LocalizedTable.h"

#include <cmath>
#include <limits>

namespace {

int64_t wholeSeconds(double seconds) {
    return static_cast<int64_t>(std::trunc(seconds));
}

// The engine is expected to send finite values within range; anything else reads as 0.
int64_t truncated(double value) {
    if (!std::isfinite(value) || value >= double(std::numeric_limits<int64_t>::max()) ||
        value <= double(std::numeric_limits<int64_t>::min()))
        return 0;
    return static_cast<int64_t>(value);
}

double finiteOrZero(double value) {
    return std::isfinite(value) ? value : 0;
}

} // namespace

void ControlStreamerModel::streamerDidReceiveDualNegotiateCapability(const std::string& json) {
    Log::debug("新版双端协商-- 结果json返回 " + json);
    if (auto decoded = NegotiateInfo::decode(json))
        negotiateInfo = std::move(*decoded);
}

void ControlStreamerModel::streamerOnNatInfo(const std::string& text) {
    natInfoUpload.natInfo = text;
}

void ControlStreamerModel::streamerOnIceSelectedCandidatePairChangedInfo(const std::string& text) {
    natInfoUpload.selectedConnectionChangeTimes += 1;
    auto change = json::decode<RecentlySelectedConnectionChangeInfo>(text);
    if (!change)
        return;
    change->timestamp =
        rtcConnectStartTime == 0 ? 0 : wholeSeconds(Clock::current().wallTime()) - wholeSeconds(rtcConnectStartTime);
    natInfoUpload.appendPathChange(std::move(change.value()));
}

void ControlStreamerModel::streamerUpdateConnectInfo(const ConnectionStats& stats) {
    ConnectionStats report = stats;
    ConnectionMediaStats* media =
        report.media_streams && !report.media_streams->empty() ? &report.media_streams->front() : nullptr;
    const auto& levels = pbRpcManager().serverFeatureList();
    // Older peers name their capture and encoder only in their quality report.
    if ((!levels || levels->ff_capture_setting() <= 4) && reportQosStats && media) {
        if (!reportQosStats->capture_type().empty())
            media->captureImpl = reportQosStats->capture_type();
        if (!reportQosStats->encoder_type().empty())
            media->encoder = reportQosStats->encoder_type();
    }
    auto present = [](const std::optional<std::string>& text) { return text && !text->empty(); };
    if (present(report.candidateType) && present(report.localIpAddress) && present(report.remoteIpAddress)) {
        natInfoUpload.webRTCInfos["type"] = *report.candidateType;
        natInfoUpload.webRTCInfos["client_ip"] = *report.localIpAddress;
        natInfoUpload.webRTCInfos["terminal_ip"] = *report.remoteIpAddress;
    }
    const ConnectionMediaStats empty;
    const ConnectionMediaStats& m = media ? *media : empty;
    natInfoUpload.packetsLost = m.packetsLost;
    natInfoUpload.packetsReceived = m.packetsReceived;
    natInfoUpload.packetsLostRate = finiteOrZero(m.packetsLostRate);
    natInfoUpload.averageFps = truncated(m.averageFps);
    natInfoUpload.maxDelay = truncated(m.maxDelay);
    natInfoUpload.averageDelay = truncated(m.averageDelay);
    natInfoUpload.interFrameDelayVariance = finiteOrZero(m.interFrameDelayVariance);
    natInfoUpload.decoderImpl = m.decoderImpl.value_or("");
    natInfoUpload.decoder = m.decoder.value_or("");
    natInfoUpload.codec = m.codec.value_or("");
    natInfoUpload.captureImpl = m.captureImpl.value_or("");
    natInfoUpload.encoderImpl = m.encoderImpl.value_or("");
    natInfoUpload.encoder = m.encoder.value_or("");
    natInfoUpload.decodeDelay = finiteOrZero(m.decodeDelay);
    natInfoUpload.frameNetworkLatency = finiteOrZero(m.frameNetworkLatency);
    natInfoUpload.sendingDelayInterval = finiteOrZero(m.sendingDelayInterval);
    natInfoUpload.decodeMsInterval = finiteOrZero(m.decodeMsInterval);
    if (report.candidateType.value_or("") != "relay" && natInfoUpload.p2pSuccessTimestamp == -1) {
        natInfoUpload.p2pSuccessTimestamp =
            wholeSeconds(Clock::current().wallTime()) - wholeSeconds(rtcConnectStartTime);
        natInfoUpload.hasP2pConnection = true;
    }
    if (levels && levels->ff_qos_stat() >= 1)
        recordTip().recordCurrentNetworkForStreamer(report);
    else
        recordTip().recordCurrentNetworkForLocal(report);
    auto owner = manager.lock();
    if (!owner)
        return;
    owner->controlStateInfoModel.update(report);
    owner->controlStateInfoModel.detailInfo[LocalizedTable::text("Control.RemoteInfo.qualityFrame")] =
        qualityFrameDetailText();
    auto window = owner->containerWindowController();
    if (window && window->contentPage() == ControlDeviceWindowing::ContentPage::controlPage) {
        const auto netInfo = KeyValueStorageManager::shared().useNetInfo.get();
        const auto found = netInfo.find(owner->deviceKey());
        window->bindStatistics(owner->controlStateInfoModel, found != netInfo.end() && found->second);
    }
}

void ControlStreamerModel::streamerPush(const std::string& text) {
    Log::info("控制页-主控-收到推送数据-" + text);
    const auto message = RoomPushMessage::decode(text);
    if (!message || message->type != RoomMessageType::performer_log_end)
        return;
    const auto* request = message->payload<TriggerUploadLogRespon>();
    const auto& upload = HomePushActions::shared().uploadLogFiles;
    if (request && upload)
        upload(*request);
}

void ControlStreamerModel::reportWebrtcConnection() {
    didReceiveAudioTrack = false;
    didReceiveVideoTrack = false;
    if (lastRtcConnectStartTime == rtcConnectStartTime)
        return;
    natInfoUpload.connectionDuration = wholeSeconds(Clock::current().wallTime()) - wholeSeconds(rtcConnectStartTime);
    ControlSessionAnalytics::dataEvent("webrtc_connection", natInfoUpload.eventParams());
    lastRtcConnectStartTime = rtcConnectStartTime;
    isFirstConnect = true;
    ControlSessionAnalytics::flush();
    natInfoUpload = NatInfoUpload();
}

NegotiateInfoSupportResult
ControlStreamerModel::isMatchFrameQualityForNewNegotiate(const NegotiateInfoMatchInput& input) {
    const auto result =
        negotiateInfo ? negotiateInfo->supportFrameQuality(input) : NegotiateInfoSupportResult::notSupport;
    Log::info("控制页-协商-更改画质-结果:" + std::string(describe(result)));
    return result;
}

NegotiateInfoSupportResult ControlStreamerModel::isMatchColorForNewNegotiate(const NegotiateInfoMatchInput& input) {
    const auto result = negotiateInfo ? negotiateInfo->supportColor(input) : NegotiateInfoSupportResult::notSupport;
    Log::info("控制页-协商-更改真彩-结果:" + std::string(describe(result)));
    return result;
}

NegotiateInfoSupportResult ControlStreamerModel::isMatchHDRForNewNegotiate(const NegotiateInfoMatchInput& input) {
    const auto result = negotiateInfo ? negotiateInfo->supportHDR(input) : NegotiateInfoSupportResult::notSupport;
    Log::info("控制页-协商-更改HDR-结果:" + std::string(describe(result)));
    return result;
}

namespace {

std::optional<NegotiateInfoMatchReason> logged(std::string_view prefix,
                                               std::optional<NegotiateInfoMatchReason> reason) {
    if (reason)
        Log::info(std::string(prefix) + reason->message.value_or(""));
    return reason;
}

} // namespace

std::optional<NegotiateInfoMatchReason>
ControlStreamerModel::getFrameQualityNotSupportReason(NegotiateInfoSupportResult r) {
    if (!negotiateInfo)
        return std::nullopt;
    return logged("控制页-协商-更改画质-失败文案:", NegotiateInfo::frameQualityNotSupportReason(r));
}

std::optional<NegotiateInfoMatchReason> ControlStreamerModel::getColorNotSupportReason(NegotiateInfoSupportResult r) {
    if (!negotiateInfo)
        return std::nullopt;
    return logged("控制页-协商-更改真彩-失败文案:", NegotiateInfo::colorNotSupportReason(r));
}

std::optional<NegotiateInfoMatchReason> ControlStreamerModel::getHDRNotSupportReason(NegotiateInfoSupportResult r) {
    if (!negotiateInfo)
        return std::nullopt;
    return logged("控制页-协商-更改HDR-失败文案:", NegotiateInfo::hdrNotSupportReason(r));
}
