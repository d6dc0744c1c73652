// The engine's callbacks. Each runs on an engine thread: it copies what the engine passed, finds the delegate of
// the handle and posts the delegate call to the main queue. Nothing the engine passed is used after it returns.

#include "Bridge/StreamerManager+Tables.h"
#include "Platform/DispatchQueue.h"
#include "Platform/JsonParsing.h"
#include "Proto/PbUtf8.h"

#include <utility>

namespace {

using streamer::ConnectionControlledRoomState;
using streamer::ConnectionControllerRoomState;
using streamer::ConnectionPeerConnectionState;

StreamerManager& bridge() {
    return StreamerManager::share();
}

void conversionFailed(const char* function) {
    bridge().logf("StreamerManager Data -> String Failed ❌❌❌❌❌ [%s]", function);
}

std::optional<std::string> decodeText(const char* text) {
    if (!text)
        return std::nullopt;
    std::string copy(text);
    if (!PbUtf8::isValid(copy))
        return std::nullopt;
    return copy;
}

std::optional<std::string> copyData(const uint8_t* data, int32_t length) {
    if (length < 0 || (!data && length > 0))
        return std::nullopt;
    return length == 0 ? std::string() : std::string(reinterpret_cast<const char*>(data), static_cast<size_t>(length));
}

std::shared_ptr<StreamerDelegate> delegateFor(StreamerManager::Registry& registry, uint32_t handle) {
    auto weak = bridge().registeredDelegate(registry, handle);
    return weak ? weak->lock() : nullptr;
}

// The task holds the delegate and the values until it has run on the main queue.
template <class Call> void post(const std::shared_ptr<StreamerDelegate>& delegate, Call call) {
    if (!delegate)
        return;
    DispatchQueue::main().async([delegate, call = std::move(call)]() mutable { call(*delegate); });
}

StreamerManager::Registry& controller() {
    return bridge().controllerDelegates();
}

StreamerManager::Registry& controlled() {
    return bridge().controlledDelegates();
}

// ---- Controller side --------------------------------------------------------------------------------------------

void onReceiveMediaTrack(uint32_t handle, const char* json) {
    // Looked up first: without a delegate the track is not even logged.
    auto delegate = delegateFor(controller(), handle);
    if (!delegate)
        return;
    auto text = decodeText(json);
    if (!text) {
        conversionFailed("onReceiveMediaTrack");
        return;
    }
    int64_t kind = 1;
    uint32_t trackIndex = 0;
    rapidjson::Document document;
    JsonParseFailure failure;
    if (parseJson(document, *text, false, failure) && document.IsObject()) {
        auto type = document.FindMember("type");
        if (type != document.MemberEnd() && type->value.IsString() &&
            std::string_view(type->value.GetString()) == "video")
            kind = 0;
        auto index = document.FindMember("track_index");
        if (index != document.MemberEnd() && index->value.IsNumber())
            trackIndex = index->value.IsUint64()
                             ? static_cast<uint32_t>(index->value.GetUint64())
                             : static_cast<uint32_t>(static_cast<int64_t>(index->value.GetDouble()));
    }
    bridge().logf("StreamerCallback --> %s: handle:%u,type:%d, track_index:%u", "onReceiveMediaTrack", handle,
                  int(kind), trackIndex);
    post(delegate, [kind, trackIndex](StreamerDelegate& d) { d.streamerDidReciveMediaTrackType(kind, trackIndex); });
}

void onRemoveMediaTrack(uint32_t handle, const char*) {
    bridge().logf("StreamerCallback-->onRemoveMediaTrack handle:%u", handle);
}

void onFrameSizeChange(uint32_t handle, int32_t frameChange, int32_t videoFrameContent, int32_t sourceID,
                       uint32_t videoTrackIndex, const ViewPortModel* engineViewPort) {
    streamer::ViewPortModel viewPort;
    if (engineViewPort)
        viewPort = {engineViewPort->left,   engineViewPort->top,          engineViewPort->width,
                    engineViewPort->height, engineViewPort->width_offset, engineViewPort->height_offset};
    bridge().logf("StreamerCallback-->onFrameSizeChange:handle:%u,left:%f,top:%f,widht:%f,height:%f,width_offset:%f,"
                  "height_offset:%f,video_track_index:%d",
                  handle, double(viewPort.left), double(viewPort.top), double(viewPort.width), double(viewPort.height),
                  double(viewPort.width_offset), double(viewPort.height_offset), int(videoTrackIndex));
    const uint64_t wide = handle;
    post(delegateFor(controller(), handle), [=](StreamerDelegate& d) {
        d.streamerFrameChange(frameChange, videoFrameContent, sourceID, videoTrackIndex, viewPort, wide);
    });
}

enum class DataKind { control, text, file, binary };

void deliverData(StreamerManager::Registry& registry, DataKind kind, uint32_t handle, std::string data,
                 int32_t length) {
    post(delegateFor(registry, handle), [kind, data = std::move(data), length](StreamerDelegate& d) {
        switch (kind) {
        case DataKind::control:
            d.streamerDidReceiveControlData(data, length);
            break;
        case DataKind::text:
            d.streamerDidReceiveTextData(data, length);
            break;
        case DataKind::file:
            d.streamerDidReceiveFileData(data, length);
            break;
        case DataKind::binary:
            d.streamerDidReceiveBinaryData(data, length);
            break;
        }
    });
}

void onReceiveControlData(uint32_t handle, const uint8_t* bytes, int32_t length) {
    auto data = copyData(bytes, length);
    if (!data) {
        conversionFailed("onReceiveControlData");
        return;
    }
    deliverData(controller(), DataKind::control, handle, std::move(*data), length);
}

void onReceiveTextData(uint32_t handle, const uint8_t* bytes, int32_t length) {
    auto data = copyData(bytes, length);
    if (!data) {
        conversionFailed("onReceiveTextData");
        return;
    }
    deliverData(controller(), DataKind::text, handle, std::move(*data), length);
}

void onReceiveFileData(uint32_t handle, const uint8_t* bytes, int32_t length) {
    auto data = copyData(bytes, length);
    if (!data) {
        conversionFailed("onReceiveFileData");
        return;
    }
    bridge().logf("StreamerCallback --> %s: handle:%u, size: %lu", "onReceiveFileData", handle,
                  static_cast<unsigned long>(data->size()));
    deliverData(controller(), DataKind::file, handle, std::move(*data), length);
}

void onReceiveBinaryData(uint32_t handle, const uint8_t* bytes, int32_t length) {
    auto data = copyData(bytes, length);
    if (!data) {
        conversionFailed("onReceiveBinaryData");
        return;
    }
    bridge().logf("StreamerCallback --> %s: handle:%u size: %lu", "onReceiveBinaryData", handle,
                  static_cast<unsigned long>(data->size()));
    deliverData(controller(), DataKind::binary, handle, std::move(*data), length);
}

void onControllerRoomState(uint32_t handle, uint32_t state, int32_t errorCode) {
    const auto value = static_cast<ConnectionControllerRoomState>(static_cast<int64_t>(state));
    bridge().logf("StreamerCallback-->onControllerRoomState handle:%u, state:%s, error_code:%d", handle,
                  ("kController-room-state-" + streamer::stateName(value)).c_str(), errorCode);
    const uint64_t wide = handle;
    post(delegateFor(controller(), handle),
         [=](StreamerDelegate& d) { d.streamerConnectionControllerRoomState(value, errorCode, wide); });
}

void onPush(uint32_t handle, const char* text) {
    auto push = decodeText(text);
    if (!push) {
        conversionFailed("onPush");
        return;
    }
    bridge().logf("StreamerCallback --> %s: handle:%u, %s", "onPush", handle, push->c_str());
    post(delegateFor(controller(), handle), [push = std::move(*push)](StreamerDelegate& d) { d.streamerPush(push); });
}

void onStats(uint32_t handle, const char* json) {
    auto text = decodeText(json);
    if (!text) {
        conversionFailed("onStats");
        return;
    }
    // Parsed here, on the engine's thread, so the main thread gets the finished report.
    auto stats = ConnectionStats::fromJSON(*text, ConnectionStats::Side::controller);
    post(delegateFor(controller(), handle),
         [stats = std::move(stats)](StreamerDelegate& d) { d.streamerUpdateConnectInfo(stats); });
}

void onNatInfo(uint32_t handle, const char* text) {
    auto info = decodeText(text);
    if (!info) {
        conversionFailed("onNatInfo");
        return;
    }
    post(delegateFor(controller(), handle),
         [info = std::move(*info)](StreamerDelegate& d) { d.streamerOnNatInfo(info); });
}

void onControllerPeerConnectionState(uint32_t handle, uint32_t state, int32_t errorCode) {
    const auto value = static_cast<ConnectionPeerConnectionState>(static_cast<int64_t>(state));
    bridge().logf("StreamerCallback-->onControllerPeerConnectionState handle:%u, state:%s, error_code:%d", handle,
                  ("kController-peerConnection-state-" + streamer::stateName(value)).c_str(), errorCode);
    const uint64_t wide = handle;
    post(delegateFor(controller(), handle),
         [=](StreamerDelegate& d) { d.streamerConnectionControllerPeerState(value, errorCode, wide); });
}

void deliverEventReport(StreamerManager::Registry& registry, const char* function, uint32_t handle, const char* event,
                        int32_t eventLength, const char* json, int32_t jsonLength) {
    auto eventText = decodeText(event);
    if (!eventText) {
        conversionFailed(function);
        return;
    }
    auto jsonText = decodeText(json);
    post(delegateFor(registry, handle),
         [eventText = std::move(*eventText), eventLength, jsonText = std::move(jsonText), jsonLength](
             StreamerDelegate& d) { d.streamerDidReceiveEventReport(eventText, eventLength, jsonText, jsonLength); });
}

void onEventReport(uint32_t handle, const char* event, int32_t eventLength, const char* json, int32_t jsonLength) {
    bridge().logf("StreamerCallback --> %s: handle:%u,", "onEventReport", handle);
    deliverEventReport(controller(), "onEventReport", handle, event, eventLength, json, jsonLength);
}

void onDualNegotiateCapability(uint32_t handle, const char* json) {
    bridge().logf("StreamerCallback-->onDualNegotiateCapability handle:%u,", handle);
    auto text = decodeText(json);
    if (!text) {
        conversionFailed("onDualNegotiateCapability");
        return;
    }
    bridge().logf("StreamerCallback --> %s: handle:%u,", "onDualNegotiateCapability", handle);
    post(delegateFor(controller(), handle),
         [text = std::move(*text)](StreamerDelegate& d) { d.streamerDidReceiveDualNegotiateCapability(text); });
}

// ---- Controlled side --------------------------------------------------------------------------------------------

void controlled_onReceiveControlData(uint32_t handle, const uint8_t* bytes, int32_t length) {
    auto data = copyData(bytes, length);
    if (!data) {
        conversionFailed("controlled_onReceiveControlData");
        return;
    }
    bridge().logf("StreamerCallback --> %s: handle:%u, size: %lu", "controlled_onReceiveControlData", handle,
                  static_cast<unsigned long>(data->size()));
    deliverData(controlled(), DataKind::control, handle, std::move(*data), length);
}

void controlled_onReceiveBinaryData(uint32_t handle, const uint8_t* bytes, int32_t length) {
    auto data = copyData(bytes, length);
    if (!data) {
        conversionFailed("controlled_onReceiveBinaryData");
        return;
    }
    bridge().logf("StreamerCallback --> %s: handle:%u,", "controlled_onReceiveBinaryData", handle);
    deliverData(controlled(), DataKind::binary, handle, std::move(*data), length);
}

void onControlledRoomState(uint32_t handle, uint32_t state, int32_t errorCode) {
    const auto value = static_cast<ConnectionControlledRoomState>(static_cast<int64_t>(state));
    bridge().logf("StreamerCallback-->onControlledRoomState handle:%u, state:%s, error_code:%d", handle,
                  ("kControlled-room-state-" + streamer::stateName(value)).c_str(), errorCode);
    const uint64_t wide = handle;
    post(delegateFor(controlled(), handle),
         [=](StreamerDelegate& d) { d.streamerConnectionControlledRoomState(value, errorCode, wide); });
}

void controlled_onPush(uint32_t handle, const char* text) {
    auto push = decodeText(text);
    if (!push) {
        conversionFailed("controlled_onPush");
        return;
    }
    bridge().logf("StreamerCallback --> %s: handle:%u, %s", "controlled_onPush", handle, push->c_str());
    // Looked up when the task runs: a room destroyed in the meantime gets nothing.
    DispatchQueue::main().async([handle, push = std::move(*push)] {
        if (auto delegate = delegateFor(controlled(), handle))
            delegate->streamerPush(push);
    });
}

void controlled_onStats(uint32_t handle, const char* json) {
    auto text = decodeText(json);
    if (!text) {
        conversionFailed("controlled_onStats");
        return;
    }
    auto stats = ConnectionStats::fromJSON(*text, ConnectionStats::Side::controlled);
    post(delegateFor(controlled(), handle),
         [stats = std::move(stats)](StreamerDelegate& d) { d.streamerUpdateConnectInfo(stats); });
}

void onControlledPeerConnectionState(uint32_t handle, uint32_t state, int32_t errorCode) {
    const auto value = static_cast<ConnectionPeerConnectionState>(static_cast<int64_t>(state));
    bridge().logf("StreamerCallback-->onControlledPeerConnectionState handle:%u, state:%s, error_code:%d", handle,
                  ("kControlled-peerConnection-state-" + streamer::stateName(value)).c_str(), errorCode);
    const uint64_t wide = handle;
    post(delegateFor(controlled(), handle),
         [=](StreamerDelegate& d) { d.streamerConnectionControlledPeerState(value, errorCode, wide); });
}

void controlled_onEventReport(uint32_t handle, const char* event, int32_t eventLength, const char* json,
                              int32_t jsonLength) {
    bridge().logf("StreamerCallback-->onEventReport handle:%u,", handle);
    deliverEventReport(controlled(), "controlled_onEventReport", handle, event, eventLength, json, jsonLength);
}

// ---- Slots the program does not use -----------------------------------------------------------------------------

void ignoreText(uint32_t, const char*) {}
void ignoreData(uint32_t, const uint8_t*, int32_t) {}
void ignoreCode(uint32_t, int32_t) {}
void ignorePeerData(uint32_t, uint32_t, uint32_t, const uint8_t*, int32_t) {}
void ignorePeerAppData(uint32_t, uint32_t, uint32_t, const uint8_t*, int32_t, const char*) {}

} // namespace

void fillControllerCallbacks(ControllerCallback& table) {
    table.OnReceiveMediaTrack = onReceiveMediaTrack;
    table.OnRemoveMediaTrack = onRemoveMediaTrack;
    table.OnFrameChange = onFrameSizeChange;
    table.OnReceiveControlData = onReceiveControlData;
    table.OnReceiveTextData = onReceiveTextData;
    table.OnReceiveFileData = onReceiveFileData;
    table.OnReceiveBinaryData = onReceiveBinaryData;
    table.OnRoomState = onControllerRoomState;
    table.OnSignalPush = onPush;
    table.OnQosStats = onStats;
    table.OnNatInfo = onNatInfo;
    table.OnPeerConnectionState = onControllerPeerConnectionState;
    table.OnEventReport = onEventReport;
    table.OnDualNegotiateCapability = onDualNegotiateCapability;
    table.OnReceiveDataChannel = ignorePeerData;
}

void fillControlledCallbacks(ControlledCallback& table) {
    table.OnReceiveControlData = controlled_onReceiveControlData;
    table.OnReceiveTextData = ignoreData;
    table.OnReceiveFileData = ignoreData;
    table.OnReceiveBinaryData = controlled_onReceiveBinaryData;
    table.OnRoomState = onControlledRoomState;
    table.OnSignalPush = controlled_onPush;
    table.OnQosStats = controlled_onStats;
    table.OnCursorChange = ignoreText;
    table.OnCaptureFailed = ignoreCode;
    table.OnBeXaData = ignoreData;
    table.OnAppData = ignorePeerAppData;
    table.OnPeerConnectionState = onControlledPeerConnectionState;
    table.OnEventReport = controlled_onEventReport;
    table.OnReceiveDataChannel = ignorePeerData;
}
