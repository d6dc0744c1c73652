#include "Bridge/ConnectionStats.h"

#include "Platform/JsonParsing.h"

#include <cmath>
#include <limits>

namespace {

const rapidjson::Value* member(const rapidjson::Value& object, const char* key) {
    auto found = object.FindMember(key);
    return found == object.MemberEnd() ? nullptr : &found->value;
}

double number(const rapidjson::Value& object, const char* key) {
    const rapidjson::Value* value = member(object, key);
    if (!value)
        return 0;
    if (value->IsNumber())
        return value->GetDouble();
    if (value->IsBool())
        return value->GetBool() ? 1 : 0;
    return 0;
}

// Fractions are cut toward zero; values beyond 32 bits are held at the nearest end rather than wrapped.
int32_t integer(const rapidjson::Value& object, const char* key) {
    const double value = std::trunc(number(object, key));
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (value <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

bool boolean(const rapidjson::Value& object, const char* key) {
    return number(object, key) != 0;
}

std::optional<std::string> text(const rapidjson::Value& object, const char* key) {
    const rapidjson::Value* value = member(object, key);
    if (!value || !value->IsString())
        return std::nullopt;
    return std::string(value->GetString(), value->GetStringLength());
}

ConnectionMediaStats mediaStats(const rapidjson::Value& object, ConnectionStats::Side side) {
    ConnectionMediaStats stats;
    stats.currentDelay = number(object, "current_delay");
    stats.averageDelay = number(object, "average_delay");
    stats.maxDelay = number(object, "max_delay");
    stats.currentJank = integer(object, "jank");
    stats.averageFps = number(object, "average_fps");
    stats.maxFps = number(object, "max_fps");
    stats.actualFramerate = integer(object, "actual_framerate");
    stats.frameTotalDelay = integer(object, "frame_total_delay");
    stats.bandWidth = number(object, "band_width");
    stats.packetsLost = integer(object, "packets_lost");
    stats.packetsReceived = integer(object, "packets_received");
    stats.packetsLostRate = number(object, "packet_loss_rate");
    stats.currentPacketsLostRate = number(object, "current_packet_loss_rate");
    stats.interFrameDelayVariance = number(object, "inter_frame_delay_variance");
    stats.decoderImpl = text(object, "decoder_impl");
    stats.decoder = text(object, "decoder");
    stats.encoderImpl = text(object, "encoder_impl");
    stats.encoder = text(object, "encoder");
    stats.codec = text(object, "codec");
    stats.captureImpl = text(object, "capture_impl");
    stats.decodeDelay = number(object, "current_delay_ms_interval");
    if (side == ConnectionStats::Side::controller) {
        stats.frameNetworkLatency = number(object, "frame_network_latency");
        stats.sendingDelayInterval = number(object, "sending_delay_interval");
        stats.decodeMsInterval = number(object, "decode_ms_interval");
    }
    stats.abnormalReason = text(object, "abnormal_analyze");
    return stats;
}

} // namespace

ConnectionStats ConnectionStats::fromJSON(std::string_view json, Side side) {
    ConnectionStats stats;
    rapidjson::Document document;
    JsonParseFailure failure;
    if (!parseJson(document, json, false, failure) || !document.IsObject())
        return stats;

    stats.localIpAddress = text(document, "local_ip");
    stats.remoteIpAddress = text(document, "remote_ip");
    stats.protocol = text(document, "protocol");
    stats.candidateType = text(document, "candidate_type");
    stats.isCapturingPerformance = boolean(document, "is_capturing_performance");
    if (side == Side::controller) {
        stats.streamerVersion = text(document, "streamer_version");
        stats.webrtcVersion = text(document, "webrtc_version");
    }

    const rapidjson::Value* list = member(document, side == Side::controller ? "media_streams" : "media_stream");
    if (!list || !list->IsArray())
        return stats;
    std::vector<ConnectionMediaStats> streams;
    streams.reserve(list->Size());
    for (const auto& element : list->GetArray())
        streams.push_back(element.IsObject() ? mediaStats(element, side) : ConnectionMediaStats{});
    stats.media_streams = std::move(streams);
    return stats;
}
