// A control session on loopback against DevService and a simulated device: how long a start takes to the first
// frame's steps, and how long a 1280x720 frame takes from the device to the render view.

#include "Bridge/StreamerManager.h"
#include "Bridge/View/StreamerWidgetContainer.h"
#include "Common/ControllerRoom/ControllerConnectRoom.h"
#include "Common/Log/Log.h"
#include "Common/Storage/Network/APIUserSession.h"
#include "Common/Tools/NetworkMonitor.h"
#include "Common/UI/BaseViewController.h"
#include "DevService/DevService.h"
#include "DevService/DevServiceSignaling.h"
#include "DevService/SimDevice/SimDevice.h"
#include "Module/ControlDevice/View/ControlDeviceWindowBinding.h"
#include "Module/ControlDevice/ViewModel/ConnectManager.h"
#include "Module/ControlDevice/ViewModel/ControlStreamerModel.h"
#include "Platform/Preferences.h"
#include "Platform/TestMainLoop.h"
#include "Platform/fake/FakeNetworkPathMonitor.h"
#include "Platform/fake/FakePreferences.h"
#include "Quarn/MetalView.h"
#include "Quarn/quarn.h"

#include <QApplication>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

constexpr char kDevice[] = "dev-win-01";

struct Stage {
    std::unique_ptr<DevService> service;
    std::shared_ptr<TestMainLoop> loop = std::make_shared<TestMainLoop>();
    std::shared_ptr<FakeNetworkPathMonitor> network = std::make_shared<FakeNetworkPathMonitor>();
    std::shared_ptr<SimDevice> device;
    QWidget window;
    std::shared_ptr<BaseViewController> page = std::make_shared<BaseViewController>();
    QWidget* container = nullptr;
    std::shared_ptr<ControlDeviceWindowBinding> binding;

    Stage() {
        installMainQueueDriver(loop);
        Preferences::setStandard(std::make_shared<FakePreferences>());
        DevService::Options options;
        options.keepAliveSeconds = 1;
        service = std::make_unique<DevService>(options);
        if (!service->start())
            std::abort();
        setenv("VELKOR_SERVICE_URL", service->address().c_str(), 1);
        setenv("VELKOR_CA_FILE", service->caFile().c_str(), 1);
        APIUserSession::install({.token = [] { return std::optional<std::string>("demo-token"); },
                                 .userID = [] { return std::optional<std::string>("10001"); },
                                 .selectedLanguage = [] { return std::string("English"); },
                                 .signOutEverywhere = [] {}});
        NetworkMonitor::useSharedPathMonitor(network);
        NetworkMonitor::shared().startMonitoring();
        network->report(
            FakeNetworkPathMonitor::path(NetworkPath::Status::satisfied, {NetworkInterfaceType::wiredEthernet}));
        NetworkMonitor::shared().queue().sync([] {});
        StreamerManager::share().setVerboseLogHandler([](const std::string&) {});

        SimDeviceOptions device_options;
        device_options.deviceId = kDevice;
        device_options.screens = {SimScreen{1, 1280, 720, "Display 1"}};
        device_options.framesPerSecond = 0;
        device = SimDevice::create(device_options);
        if (!device->join(DevServiceSignaling::deviceToken(kDevice), {DevServiceSignaling::address("")}))
            std::abort();
        wait([&] { return device->roomState() == ConnectionControlledRoomCreated; });

        window.resize(1280, 760);
        page->view()->setParent(&window);
        page->view()->setGeometry(0, 0, 1280, 760);
        container = new QWidget(page->view());
        container->setGeometry(0, 40, 1280, 720);
        window.show();
        ControlDeviceWindowBinding::Parts parts;
        parts.window = &window;
        parts.page = page.get();
        parts.isControlPage = true;
        parts.renderContainer = container;
        binding = std::make_shared<ControlDeviceWindowBinding>(parts);
    }

    bool wait(const std::function<bool()>& predicate) { return loop->runUntil(predicate, std::chrono::seconds(20)); }

    struct Session {
        std::shared_ptr<ControllerConnectRoom> room;
        std::shared_ptr<ConnectManager> manager;
    };

    Session start() {
        Session session;
        session.room = ControllerConnectRoom::make(kDevice, ControllerConnectRoomType::control, std::nullopt);
        ConnectDeviceInput input;
        input.roomManager = session.room;
        input.deviceId = kDevice;
        session.manager = ConnectManager::make(input);
        session.manager->setContainerWindowController(binding);
        session.manager->startConnection(false);
        return session;
    }

    void end(Session& session) {
        session.manager->removeSelfAndTerminal(false);
        wait([&] { return !session.manager->isConnecting.value(); });
        session.room->exitRoom("bench");
        loop->drain();
    }
};

Stage& stage() {
    static Stage* shared = new Stage;
    return *shared;
}

void BM_StartConnectionToFirstFrame(benchmark::State& state) {
    auto& s = stage();
    for (auto _ : state) {
        const auto began = std::chrono::steady_clock::now();
        auto session = s.start();
        if (!s.wait([&] { return !session.manager->controlStreamerModel().isFirstDisplay; })) {
            state.SkipWithError("no first frame");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
        s.end(session);
    }
}
// One start per repetition: the median of the twenty is the figure.
BENCHMARK(BM_StartConnectionToFirstFrame)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(20)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

void BM_FrameFromDeviceToRenderView(benchmark::State& state) {
    auto& s = stage();
    auto session = s.start();
    if (!s.wait([&] { return !session.manager->controlStreamerModel().isFirstDisplay; })) {
        state.SkipWithError("no first frame");
        return;
    }
    StreamerWidgetContainer container(s.container);
    s.wait([&] { return container.renderView() != nullptr; });
    MetalView* view = container.renderView();
    if (!view) {
        state.SkipWithError("no render view");
        return;
    }
    std::vector<double> samples;
    for (auto _ : state) {
        const qint64 before = view->currentFrame().cacheKey();
        const auto began = std::chrono::steady_clock::now();
        s.device->publishFrame();
        while (view->currentFrame().cacheKey() == before) {
            if (std::chrono::steady_clock::now() - began > std::chrono::seconds(5)) {
                state.SkipWithError("frame never arrived");
                return;
            }
            std::this_thread::yield();
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        state.SetIterationTime(seconds);
        samples.push_back(seconds);
    }
    std::sort(samples.begin(), samples.end());
    if (!samples.empty())
        state.counters["median_ms"] = samples[samples.size() / 2] * 1000;
    const auto [width, height] = s.device->pictureSize();
    state.counters["width"] = width;
    state.counters["height"] = height;
    s.end(session);
}
BENCHMARK(BM_FrameFromDeviceToRenderView)->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::_Exit(0);
}
