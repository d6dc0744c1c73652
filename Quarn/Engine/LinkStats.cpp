#include "Quarn/Engine/LinkStats.h"

#include <algorithm>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace quarn {

namespace {

using rapidjson::Value;

void replaceMembers(Value& target, const Value& overrides, rapidjson::Document::AllocatorType& allocator,
                    const char* skip) {
    for (auto& member : overrides.GetObject()) {
        if (skip && std::string_view(member.name.GetString()) == skip)
            continue;
        Value name(member.name, allocator);
        Value value(member.value, allocator);
        if (auto found = target.FindMember(name); found != target.MemberEnd())
            found->value = value;
        else
            target.AddMember(name, value, allocator);
    }
}

} // namespace

void LinkStats::recordRoundTrip(double milliseconds) {
    std::lock_guard lock(mutex_);
    currentDelay_ = milliseconds;
    delaySum_ += milliseconds;
    ++delayCount_;
    maxDelay_ = std::max(maxDelay_, milliseconds);
}

void LinkStats::recordFrame(uint32_t track, size_t bytes) {
    std::lock_guard lock(mutex_);
    Track& entry = tracks_[track];
    ++entry.framesTotal;
    ++entry.framesInInterval;
    bytesInInterval_ += bytes;
}

void LinkStats::recordBytes(size_t bytes) {
    std::lock_guard lock(mutex_);
    bytesInInterval_ += bytes;
}

void LinkStats::addTrack(uint32_t track) {
    std::lock_guard lock(mutex_);
    tracks_.try_emplace(track);
}

void LinkStats::removeTrack(uint32_t track) {
    std::lock_guard lock(mutex_);
    tracks_.erase(track);
}

std::string LinkStats::report(Side side, const std::string& overrides) {
    rapidjson::Document document(rapidjson::kObjectType);
    auto& allocator = document.GetAllocator();
    const bool controller = side == Side::controller;
    {
        std::lock_guard lock(mutex_);
        const auto now = std::chrono::steady_clock::now();
        const double seconds = std::max(1e-3, std::chrono::duration<double>(now - intervalStart_).count());
        intervalStart_ = now;
        const double bandwidthKbps = static_cast<double>(bytesInInterval_) * 8.0 / 1000.0 / seconds;
        bytesInInterval_ = 0;

        document.AddMember("local_ip", "127.0.0.1", allocator);
        document.AddMember("remote_ip", "127.0.0.1", allocator);
        document.AddMember("protocol", "tcp", allocator);
        document.AddMember("candidate_type", "host", allocator);
        document.AddMember("is_capturing_performance", false, allocator);
        if (controller) {
            document.AddMember("streamer_version", "quarn 1.0", allocator);
            document.AddMember("webrtc_version", "none", allocator);
        }
        Value streams(rapidjson::kArrayType);
        // A connection without video still reports its link in one stream.
        if (tracks_.empty())
            tracks_.try_emplace(0);
        const double averageDelay = delayCount_ ? delaySum_ / static_cast<double>(delayCount_) : 0;
        for (auto& [index, track] : tracks_) {
            const double fps = static_cast<double>(track.framesInInterval) / seconds;
            track.maxFps = std::max(track.maxFps, fps);
            track.framesInInterval = 0;
            Value stream(rapidjson::kObjectType);
            stream.AddMember("current_delay", currentDelay_, allocator);
            stream.AddMember("average_delay", averageDelay, allocator);
            stream.AddMember("max_delay", maxDelay_, allocator);
            stream.AddMember("jank", 0, allocator);
            stream.AddMember("average_fps", fps, allocator);
            stream.AddMember("max_fps", track.maxFps, allocator);
            stream.AddMember("actual_framerate", static_cast<int>(fps), allocator);
            stream.AddMember("frame_total_delay", static_cast<int>(currentDelay_), allocator);
            stream.AddMember("band_width", bandwidthKbps, allocator);
            stream.AddMember("packets_lost", 0, allocator);
            stream.AddMember("packets_received", static_cast<int64_t>(track.framesTotal), allocator);
            stream.AddMember("packet_loss_rate", 0.0, allocator);
            stream.AddMember("current_packet_loss_rate", 0.0, allocator);
            stream.AddMember("inter_frame_delay_variance", 0.0, allocator);
            stream.AddMember("decoder_impl", "quarn-raw", allocator);
            stream.AddMember("decoder", "RGBA", allocator);
            stream.AddMember("encoder_impl", "quarn-raw", allocator);
            stream.AddMember("encoder", "RGBA", allocator);
            stream.AddMember("codec", "RGBA", allocator);
            stream.AddMember("capture_impl", "synthetic", allocator);
            stream.AddMember("current_delay_ms_interval", 0.0, allocator);
            if (controller) {
                stream.AddMember("frame_network_latency", currentDelay_ / 2, allocator);
                stream.AddMember("sending_delay_interval", 0.0, allocator);
                stream.AddMember("decode_ms_interval", 0.0, allocator);
            }
            stream.AddMember("abnormal_analyze", "", allocator);
            stream.AddMember("video_track_index", index, allocator);
            streams.PushBack(stream, allocator);
        }
        document.AddMember(Value(controller ? "media_streams" : "media_stream", allocator), streams, allocator);
    }

    if (!overrides.empty()) {
        rapidjson::Document replacement;
        replacement.Parse(overrides.c_str(), overrides.size());
        if (!replacement.HasParseError() && replacement.IsObject()) {
            replaceMembers(document, replacement, allocator, "media");
            if (auto media = replacement.FindMember("media");
                media != replacement.MemberEnd() && media->value.IsObject()) {
                for (auto& stream : document[controller ? "media_streams" : "media_stream"].GetArray())
                    replaceMembers(stream, media->value, allocator, nullptr);
            }
        }
    }
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    document.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

} // namespace quarn
