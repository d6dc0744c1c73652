// One key press from the desktop's key event to the bytes handed to the engine stand-in's send: the key monitor,
// the key state, the wire format, the conversion for the remote platform, the flag and the real bridge, on a
// session connected over loopback.

#include "Bridge/StreamerManager.h"
#include "DevService/Broker/SignalBroker.h"
#include "Input/InputManager.h"
#include "Module/ControlEvent/ControlEventManager.h"
#include "Module/ControlEvent/ControlEventPage.h"
#include "Module/ControlEvent/View/ControlEventView.h"
#include "Platform/MainQueueDriver.h"
#include "Platform/TestMainLoop.h"

#include <QApplication>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <vector>

namespace {

struct Peer final : StreamerDelegate {
    int64_t roomState = 0;
    size_t controlData = 0;
    void streamerDidReceiveControlData(const std::string&, int32_t) override { ++controlData; }
    int64_t peerState = 0;
    void streamerConnectionControllerRoomState(streamer::ConnectionControllerRoomState state, int32_t,
                                               uint64_t) override {
        roomState = int64_t(state);
    }
    void streamerConnectionControllerPeerState(streamer::ConnectionPeerConnectionState state, int32_t,
                                               uint64_t) override {
        peerState = int64_t(state);
    }
    void streamerConnectionControlledPeerState(streamer::ConnectionPeerConnectionState state, int32_t,
                                               uint64_t) override {
        peerState = int64_t(state);
    }
};

// The bridge's own send, noting when the action's bytes have been handed over (the bookkeeping after that, such as
// starting the heart-beat, is not on the way to the remote side).
class TimedSender final : public ControlDataSending {
public:
    std::chrono::steady_clock::time_point handed;
    void sendControlData(std::string_view text, uint64_t handle) override {
        bridge_->sendControlData(text, handle);
        if (text.find("heartbeat") == std::string_view::npos)
            handed = std::chrono::steady_clock::now();
    }
    int32_t sendPbControlData(std::string_view data, uint64_t handle) override {
        return bridge_->sendPbControlData(data, handle);
    }
    int32_t sendPbTextData(std::string_view data, uint64_t handle) override {
        return bridge_->sendPbTextData(data, handle);
    }
    int32_t sendTextData(std::string_view text, uint64_t handle) override {
        return bridge_->sendTextData(text, handle);
    }

private:
    std::shared_ptr<ControlDataSending> bridge_ = ControlDataSending::streamer();
};

// The control page as far as keys need one.
class Page final : public ControlEventPage {
public:
    LocalMouse mouse;
    LocalMouse& localMouse() override { return mouse; }
    double backingScaleFactor() const override { return 1; }
    bool hasView() const override { return true; }
    CustomVideoConfig* customVideoConfig() override { return nullptr; }
    std::string deviceKey() const override { return "bench"; }
    void updateCursorCaptureConfig() override {}
    void showToast(const std::string&, double, double) override {}
    std::optional<ExitGameModeGeometry> exitGameModeGeometry() const override { return std::nullopt; }
    bool pointerOverInputView() const override { return true; }
    void useSystemCursor() override {}
    void setInputViewCursor(const LocalCursor&) override {}
    void stopInputViewMonitor() override {}
    void hideConnectStateInfo() override {}
    void noActionForFloatingBall() override {}
    bool isFullScreenAnimating() const override { return false; }
    void toggleFullScreen() override {}
    void floatingBallHiddenChanged(bool) override {}
    void switchScreen(bool) override {}
};

void BM_KeyEventToEngineSend(benchmark::State& state) {
    auto loop = std::make_shared<TestMainLoop>();
    installMainQueueDriver(loop);
    {
        auto broker = SignalBroker::start();
        const std::vector<std::string> servers{broker->address()};
        auto device = std::make_shared<Peer>();
        auto controller = std::make_shared<Peer>();
        auto& bridge = StreamerManager::share();
        bridge.setVerboseLogHandler([](const std::string&) {});
        const uint64_t deviceRoom = bridge.createRoomWithToken(
            broker->issueToken("bench", SignalBroker::Role::controlled), servers, 5000, 0, "", "", device);
        // The device must be in the room before the controller asks for it.
        if (!broker->waitForMembers("bench", {1, 0})) {
            state.SkipWithError("device not in the room");
            return;
        }
        const uint64_t handle = bridge.loginRoomWithToken(broker->issueToken("bench", SignalBroker::Role::controller),
                                                          servers, 5000, 0, "", "", controller);
        loop->runUntil([&] { return controller->roomState == 2; }, std::chrono::seconds(30));
        bridge.connectForHandle(handle, std::nullopt, std::nullopt);
        if (!loop->runUntil([&] { return controller->peerState == 5; }, std::chrono::seconds(30))) {
            state.SkipWithError("no loopback session");
            return;
        }

        InputManager converter;
        converter.registerDevice();
        converter.setDisplayInfoForSize({1280, 720}, 0, 1.0);
        auto sender = std::make_shared<TimedSender>();
        ControlEventManager manager(sender);
        manager.setInputManager(&converter);
        manager.setConnectionHandle(handle);
        Page page;
        manager.setContainerViewController(&page);

        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* view = new ControlEventView(&window);
        layout->addWidget(view);
        view->setControlEventManager(&manager);
        view->setContainerViewController(&page);
        window.show();
        window.activateWindow();
        QApplication::setActiveWindow(&window);
        QApplication::processEvents();

        // A on the physical keyboard: kernel code 30, X11 code 38.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, 38, 0, 0, "a");
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, 38, 0, 0, "a");
        std::vector<double> samples;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            QCoreApplication::sendEvent(window.windowHandle(), &press);
            const double seconds = std::chrono::duration<double>(sender->handed - start).count();
            state.SetIterationTime(seconds);
            samples.push_back(seconds);
            QCoreApplication::sendEvent(window.windowHandle(), &release);
            loop->drain();
        }
        // Every press and release reached the device.
        loop->runUntil([&] { return device->controlData >= 2 * samples.size(); }, std::chrono::seconds(30));
        state.counters["delivered"] = double(device->controlData);
        std::sort(samples.begin(), samples.end());
        if (!samples.empty()) {
            state.counters["p50_us"] = samples[samples.size() / 2] * 1e6;
            state.counters["p99_us"] = samples[samples.size() * 99 / 100] * 1e6;
        }
        manager.releaseAllKey();
        bridge.exitRoomForHandle(handle);
        bridge.destroyRoomForHandle(deviceRoom);
        loop->drain();
    }
    installMainQueueDriver(nullptr);
}
BENCHMARK(BM_KeyEventToEngineSend)->UseManualTime()->Iterations(20000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
