// The engine stand-in on loopback, end to end through the signalling broker: what a control message costs there
// and back, and how fast file blocks cross.

#include "DevService/Broker/SignalBroker.h"
#include "Quarn/quarn.h"

#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace {

struct Link {
    std::mutex mutex;
    std::condition_variable changed;
    uint32_t controllerState = 0;
    uint32_t peerState = 0;
    uint32_t devicePeer = 0;
    uint64_t echoes = 0;
    uint64_t fileBytes = 0;
    uint32_t device = 0;
    const Controlled* controlled = nullptr;

    template <class Predicate> bool wait(Predicate predicate) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(30), predicate);
    }
    template <class Change> void update(Change change) {
        {
            std::lock_guard lock(mutex);
            change();
        }
        changed.notify_all();
    }
};

Link& link() {
    static Link shared;
    return shared;
}

void onControllerRoomState(uint32_t, uint32_t state, int32_t) {
    link().update([&] { link().controllerState = state; });
}
void onControllerPeerState(uint32_t, uint32_t state, int32_t) {
    link().update([&] { link().peerState = state; });
}
void onControllerControl(uint32_t, const uint8_t*, int32_t) {
    link().update([] { ++link().echoes; });
}
void onDevicePeer(uint32_t, uint32_t peer, uint32_t state, const uint8_t*, int32_t, const char*) {
    if (state == ConnectionPeerConnected)
        link().update([&] { link().devicePeer = peer; });
}
// The device answers control messages at once and counts file bytes.
void onDeviceData(uint32_t handle, uint32_t peer, uint32_t channel, const uint8_t* data, int32_t length) {
    if (channel == QuarnChannelControl)
        link().controlled->sendData(handle, peer, QuarnChannelControl, data, uint32_t(length));
    else if (channel == QuarnChannelFile)
        link().update([&] { link().fileBytes += uint64_t(length); });
}

struct Session {
    std::unique_ptr<SignalBroker> broker = SignalBroker::start();
    const Controller* controller = nullptr;
    uint32_t handle = 0;

    Session() {
        static const ControllerCallback controllerCallbacks{
            nullptr, nullptr, nullptr, &onControllerControl,   nullptr, nullptr, nullptr, &onControllerRoomState,
            nullptr, nullptr, nullptr, &onControllerPeerState, nullptr, nullptr, nullptr};
        static const ControlledCallback deviceCallbacks{nullptr,       nullptr, nullptr, nullptr,      nullptr,
                                                        nullptr,       nullptr, nullptr, nullptr,      nullptr,
                                                        &onDevicePeer, nullptr, nullptr, &onDeviceData};
        controller = ExchangeControllerInterface(&controllerCallbacks);
        link().controlled = ExchangeControlledInterface(&deviceCallbacks);
        const std::string address = broker->address();
        const char* servers[] = {address.c_str()};
        const uint32_t lengths[] = {uint32_t(address.size())};
        auto params = [&](const std::string& token) {
            return RoomParams{token.c_str(), uint32_t(token.size()), servers, lengths, 1, 5000, 0, "", 0, "", 0};
        };
        const std::string deviceToken = broker->issueToken("bench", SignalBroker::Role::controlled);
        const auto deviceParams = params(deviceToken);
        link().device = link().controlled->createRoom(&deviceParams);
        // The device must be in the room before the controller asks for it.
        if (!broker->waitForMembers("bench", {1, 0}))
            return;
        const std::string token = broker->issueToken("bench", SignalBroker::Role::controller);
        const auto controllerParams = params(token);
        handle = controller->loginRoom(&controllerParams);
        link().wait([] { return link().controllerState == ConnectionControllerRoomLoggedIn; });
        const ConnectParams none{nullptr, 0, nullptr, 0};
        controller->connect(handle, &none);
        link().wait([] { return link().peerState == ConnectionPeerConnected && link().devicePeer != 0; });
    }
    ~Session() {
        controller->exitRoom(handle);
        link().controlled->destroyRoom(link().device);
        link().update([] {
            link().controllerState = 0;
            link().peerState = 0;
            link().devicePeer = 0;
        });
    }
};

// One control message to the device and its answer back; p50 is the median of single round trips.
void BM_ControlChannelRoundTrip(benchmark::State& state) {
    Session session;
    const std::string message(64, 'c');
    std::vector<double> samples;
    for (auto _ : state) {
        const uint64_t expected = link().echoes + 1;
        const auto start = std::chrono::steady_clock::now();
        session.controller->sendControlData(session.handle, reinterpret_cast<const uint8_t*>(message.data()),
                                            uint32_t(message.size()));
        link().wait([&] { return link().echoes >= expected; });
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        samples.push_back(seconds);
    }
    std::sort(samples.begin(), samples.end());
    if (!samples.empty()) {
        state.counters["p50_us"] = samples[samples.size() / 2] * 1e6;
        state.counters["p99_us"] = samples[samples.size() * 99 / 100] * 1e6;
    }
}
BENCHMARK(BM_ControlChannelRoundTrip)->UseManualTime()->Iterations(20000)->Unit(benchmark::kMicrosecond);

// 204800-byte blocks on the file channel until the device has all of them.
void BM_FileChannelThroughput(benchmark::State& state) {
    Session session;
    constexpr size_t kBlock = 204800;
    constexpr int kBlocks = 500;
    const std::vector<uint8_t> block(kBlock, 0x5a);
    for (auto _ : state) {
        const uint64_t expected = link().fileBytes + kBlock * kBlocks;
        for (int i = 0; i < kBlocks; ++i)
            session.controller->sendFileData(session.handle, block.data(), uint32_t(block.size()));
        link().wait([&] { return link().fileBytes >= expected; });
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kBlock * kBlocks);
}
BENCHMARK(BM_FileChannelThroughput)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
