#pragma once

#include "Bridge/StreamerDelegate.h"
#include "Bridge/StreamerManager.h"
#include "Bridge/StreamerViewContainer.h"
#include "Platform/DispatchQueue.h"
#include "tests/Bridge/FakeEngine/FakeEngine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Every line the bridge writes during a test.
class BridgeLog final {
public:
    void install() {
        StreamerManager::share().setVerboseLogHandler([this](const std::string& line) {
            std::lock_guard lock(mutex_);
            lines_.push_back(line);
        });
    }
    static void uninstall() { StreamerManager::share().setVerboseLogHandler(nullptr); }
    [[nodiscard]] std::vector<std::string> lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    [[nodiscard]] bool contains(const std::string& text) const {
        for (const auto& line : lines()) {
            if (line.find(text) != std::string::npos)
                return true;
        }
        return false;
    }
    void clear() {
        std::lock_guard lock(mutex_);
        lines_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

// A delegate that writes down what reaches it, and whether it came on the main thread.
class RecordingDelegate : public StreamerDelegate {
public:
    std::vector<std::string> events;
    bool allOnMainThread = true;
    std::vector<std::string> data;
    std::vector<int32_t> lengths;
    std::vector<ConnectionStats> stats;

    void note(std::string event) {
        allOnMainThread = allOnMainThread && DispatchQueue::isMainThread();
        events.push_back(std::move(event));
    }

    void streamerDidReciveMediaTrackType(int64_t type, uint32_t trackIndex) override {
        note("track " + std::to_string(type) + " " + std::to_string(trackIndex));
    }
    void streamerFrameChange(int32_t frameChange, int32_t content, int32_t source, uint32_t track,
                             streamer::ViewPortModel viewPort, uint64_t handle) override {
        note("frame " + std::to_string(frameChange) + " " + std::to_string(content) + " " + std::to_string(source) +
             " " + std::to_string(track) + " " + std::to_string(int(viewPort.width)) + "x" +
             std::to_string(int(viewPort.height)) + " " + std::to_string(handle));
    }
    void streamerConnectionControlledRoomState(streamer::ConnectionControlledRoomState state, int32_t code,
                                               uint64_t handle) override {
        note("controlledRoom " + std::to_string(int64_t(state)) + " " + std::to_string(code) + " " +
             std::to_string(handle));
    }
    void streamerConnectionControlledPeerState(streamer::ConnectionPeerConnectionState state, int32_t code,
                                               uint64_t handle) override {
        note("controlledPeer " + std::to_string(int64_t(state)) + " " + std::to_string(code) + " " +
             std::to_string(handle));
    }
    void streamerConnectionControllerRoomState(streamer::ConnectionControllerRoomState state, int32_t code,
                                               uint64_t handle) override {
        note("room " + std::to_string(int64_t(state)) + " " + std::to_string(code) + " " + std::to_string(handle));
    }
    void streamerConnectionControllerPeerState(streamer::ConnectionPeerConnectionState state, int32_t code,
                                               uint64_t handle) override {
        note("peer " + std::to_string(int64_t(state)) + " " + std::to_string(code) + " " + std::to_string(handle));
    }
    void streamerPush(const std::string& text) override { note("push " + text); }
    void streamerUpdateConnectInfo(const ConnectionStats& report) override {
        stats.push_back(report);
        note("stats");
    }
    void streamerOnNatInfo(const std::string& text) override { note("nat " + text); }
    void streamerDidReceiveEventReport(const std::string& event, int32_t eventLength,
                                       const std::optional<std::string>& json, int32_t jsonLength) override {
        note("event " + event + " " + std::to_string(eventLength) + " " + json.value_or("<none>") + " " +
             std::to_string(jsonLength));
    }
    void streamerDidReceiveDualNegotiateCapability(const std::string& json) override { note("negotiate " + json); }
    void streamerDidReceiveBinaryData(const std::string& bytes, int32_t length) override {
        record("binary", bytes, length);
    }
    void streamerDidReceiveControlData(const std::string& bytes, int32_t length) override {
        record("control", bytes, length);
    }
    void streamerDidReceiveTextData(const std::string& bytes, int32_t length) override {
        record("text", bytes, length);
    }
    void streamerDidReceiveFileData(const std::string& bytes, int32_t length) override {
        record("file", bytes, length);
    }

private:
    void record(const std::string& channel, const std::string& bytes, int32_t length) {
        data.push_back(bytes);
        lengths.push_back(length);
        note(channel);
    }
};

// A container that stands in for a widget: it says where the render view went.
class RecordingContainer final : public StreamerViewContainer {
public:
    bool firstIsRenderView = false;
    int created = 0;
    int reused = 0;
    uint32_t lastHandle = 0;
    bool released = false;
    std::vector<float> transform;
    int storage = 0;

    void* placeRenderView(uint32_t handle) override {
        lastHandle = handle;
        if (firstIsRenderView)
            ++reused;
        else
            ++created;
        firstIsRenderView = true;
        return &storage;
    }
    bool releaseRenderView() override {
        if (!firstIsRenderView)
            return false;
        firstIsRenderView = false;
        released = true;
        return true;
    }
    bool setRenderTransform(float a, float b, float c, float d, float e, float f) override {
        if (!firstIsRenderView)
            return false;
        transform = {a, b, c, d, e, f};
        return true;
    }
};

class BridgeTest : public testing::Test {
protected:
    void SetUp() override {
        (void)StreamerManager::share();
        engine().reset();
        log.install();
    }
    void TearDown() override {
        engine().settle();
        BridgeLog::uninstall();
        engine().reset();
    }

    static FakeEngine& engine() { return FakeEngine::shared(); }
    static StreamerManager& bridge() { return StreamerManager::share(); }

    // A logged-in controller handle with the delegate registered.
    uint64_t login(const std::shared_ptr<StreamerDelegate>& delegate) {
        return bridge().loginRoomWithToken("token", {"127.0.0.1:1"}, 5000, 2000, "", "", delegate);
    }

    BridgeLog log;
};
