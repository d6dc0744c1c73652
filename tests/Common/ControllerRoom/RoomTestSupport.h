#pragma once

#include "Bridge/StreamerManager.h"
#include "Common/ControllerRoom/ConnectErrorRecord.h"
#include "Common/ControllerRoom/ControllerConnectRoom.h"
#include "Common/ControllerRoom/RoomAnalytics.h"
#include "Common/ControllerRoom/RoomServiceRequest.h"
#include "Common/Log/Log.h"
#include "Common/Storage/Network/APIError.h"
#include "Platform/fake/FakeSystemLog.h"
#include "tests/Bridge/FakeEngine/FakeEngine.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// The service side of the room calls: every request waits until the test answers it, or is answered at once
// by the automatic reply when one is set.
class FakeRoomService final {
public:
    struct Request {
        API target;
        Resolver<JoinRoomResponse> resolver;
    };
    using AutoReply = std::function<Promise<JoinRoomResponse>::Result(const API&)>;

    std::vector<Request> requests;
    std::vector<double> times;
    AutoReply autoReply;

    void install() {
        RoomServiceRequest::replaceForTesting([this](const API& target) {
            auto [promise, resolver] = Promise<JoinRoomResponse>::pending();
            requests.push_back({target, resolver});
            times.push_back(testLoop().manualClock().now());
            if (autoReply)
                resolver.resolve(autoReply(target));
            return promise;
        });
    }
    static void uninstall() { RoomServiceRequest::replaceForTesting(nullptr); }

    static JoinRoomResponse room(const std::string& token) {
        JoinRoomResponse response;
        response.signalingServer = "127.0.0.1:7000";
        response.token = token;
        response.signalingList = std::vector<std::string>{"127.0.0.1:7000"};
        response.wsConnectTimeoutMs = 5000;
        response.streamerRetryDeltaMs = 2000;
        response.reportToken = "report-token";
        response.reportUrl = "https://127.0.0.1/report";
        return response;
    }
    // As the request layer makes them: the reply rides along.
    static Error serviceError(int64_t code) {
        HTTPResponse reply;
        reply.statusCode = 200;
        reply.body = R"({"code":)" + std::to_string(code) + R"(,"msg":"service says no"})";
        return APIError::make(code, "service says no", reply)->toError();
    }

    void answer(size_t index, const JoinRoomResponse& response) { requests.at(index).resolver.fulfill(response); }
    void fail(size_t index, const Error& error) { requests.at(index).resolver.reject(error); }
    [[nodiscard]] std::vector<std::string> paths() const {
        std::vector<std::string> all;
        for (const auto& request : requests)
            all.push_back(request.target.path());
        return all;
    }
};

// A session model as the room sees one: it writes down what reaches it.
class RecordingRoomDelegate : public StreamerDelegate, public ControllerConnectRoomDelegate {
public:
    std::vector<std::string> events;
    std::vector<VexoPb_Message> messages;
    std::function<void(streamer::ConnectionControllerRoomState)> onRoomState;

    void streamerConnectionControllerRoomState(streamer::ConnectionControllerRoomState state, int32_t code,
                                               uint64_t handle) override {
        events.push_back("room " + std::to_string(int64_t(state)) + " " + std::to_string(code) + " " +
                         std::to_string(handle));
        if (onRoomState)
            onRoomState(state);
    }
    void streamerConnectionControllerPeerState(streamer::ConnectionPeerConnectionState state, int32_t code,
                                               uint64_t handle) override {
        events.push_back("peer " + std::to_string(int64_t(state)) + " " + std::to_string(code) + " " +
                         std::to_string(handle));
    }
    void streamerDidReciveMediaTrackType(int64_t type, uint32_t index) override {
        events.push_back("track " + std::to_string(type) + " " + std::to_string(index));
    }
    void streamerDidReceiveControlData(const std::string& data, int32_t length) override {
        events.push_back("raw control " + std::to_string(data.size()) + " " + std::to_string(length));
    }
    void streamerDidReceiveTextData(const std::string& data, int32_t) override {
        events.push_back("raw text " + std::to_string(data.size()));
    }
    void streamerPush(const std::string& text) override { events.push_back("push " + text); }
    void streamerDidReceiveEventReport(const std::string& event, int32_t, const std::optional<std::string>&,
                                       int32_t) override {
        events.push_back("event " + event);
    }

    void didReceivePbMessage(SentProtoBufMessageChannel channel, const VexoPb_Message& message) override {
        events.push_back("pb " + std::string(channelName(channel)));
        messages.push_back(message);
    }
    void didReceiveText(SentProtoBufMessageChannel channel, const std::string& text) override {
        events.push_back("text " + std::string(channelName(channel)) + " " + text);
    }
    void didUpdateConnectionHandle(uint64_t handle) override { events.push_back("handle " + std::to_string(handle)); }
    void echoChannelDidReady(bool ready, const std::optional<VexoPb_FeatureFlag>& levels) override {
        events.push_back(std::string("ready ") + (ready ? "1" : "0") + " " +
                         (levels ? std::to_string(levels->ff_capture_setting()) : "none"));
    }
    void handleEchoResponse(const std::optional<VexoPb_FeatureFlag>& levels) override {
        events.push_back("echo " + (levels ? std::to_string(levels->ff_capture_setting()) : std::string("none")));
    }

    [[nodiscard]] size_t count(const std::string& prefix) const {
        return std::count_if(events.begin(), events.end(), [&](const auto& e) { return e.starts_with(prefix); });
    }
};

// Every level of the program's log into a scratch folder, kept for the test to read.
class RoomLog final {
public:
    RoomLog() {
        LogSetup setup;
        setup.logsDirectory = scratch_ / "Logs";
        setup.systemLog = systemLog_;
        setup.levelMask = 0x1F;
        Log::setup(setup);
    }
    ~RoomLog() { Log::shutdown(); }
    RoomLog(const RoomLog&) = delete;
    RoomLog& operator=(const RoomLog&) = delete;

    [[nodiscard]] std::vector<std::string> matching(const std::string& text) const {
        Log::flush();
        std::vector<std::string> found;
        for (const auto& line : systemLog_->messages())
            if (line.find(text) != std::string::npos)
                found.push_back(line);
        return found;
    }

private:
    ScratchFolder scratch_;
    std::shared_ptr<FakeSystemLog> systemLog_ = std::make_shared<FakeSystemLog>();
};

class RoomTest : public testing::Test {
protected:
    void SetUp() override {
        // The bridge's own lines are not what these tests look at.
        StreamerManager::share().setVerboseLogHandler([](const std::string&) {});
        FakeEngine::shared().reset();
        service.install();
        ConnectErrorRecord::shared().reset();
        RoomAnalytics::setSink([this](const RoomAnalyticsEvent& event) { events.push_back(event); });
    }
    void TearDown() override {
        FakeEngine::shared().settle();
        FakeRoomService::uninstall();
        RoomAnalytics::setSink(nullptr);
        FakeEngine::shared().reset();
        StreamerManager::share().setVerboseLogHandler(nullptr);
    }

    static FakeEngine& engine() { return FakeEngine::shared(); }

    // Delivers what the engine reported and what the main queue has to do.
    static void settle() {
        FakeEngine::shared().settle();
        testLoop().drain();
    }

    std::shared_ptr<ControllerConnectRoom> makeRoom(const std::string& deviceId = "device-1",
                                                    ControllerConnectRoomType type = ControllerConnectRoomType::control,
                                                    std::optional<std::string> passCode = std::nullopt) {
        return ControllerConnectRoom::make(deviceId, type, std::move(passCode));
    }

    // A room whose engine login went through: logged in, with its handle.
    std::shared_ptr<ControllerConnectRoom> loggedInRoom(const std::shared_ptr<RecordingRoomDelegate>& delegate) {
        auto room = makeRoom();
        service.autoReply = [](const API&) { return FakeRoomService::room("token-1"); };
        auto login = room->loginRoom(false, delegate);
        testLoop().drain();
        engine().controllerRoomState(static_cast<uint32_t>(room->connectionHandle()), 2, 0);
        testLoop().drain();
        return room;
    }

    // A room whose peer is connected.
    std::shared_ptr<ControllerConnectRoom> connectedRoom(const std::shared_ptr<RecordingRoomDelegate>& delegate) {
        auto room = loggedInRoom(delegate);
        auto connect = room->startConnect(delegate, std::string("options"), std::string("session"));
        testLoop().drain();
        engine().controllerPeerState(static_cast<uint32_t>(room->connectionHandle()), 5, 0);
        testLoop().drain();
        return room;
    }

    FakeRoomService service;
    std::vector<RoomAnalyticsEvent> events;
};
