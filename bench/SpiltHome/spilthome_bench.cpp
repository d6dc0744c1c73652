// Main-thread cost of a 500-device list reply in the home window: from the decoded reply's arrival on the main queue
// to the sidebar and the toolbar showing it. The reply comes from DevService, filled through its hook.

#include "Common/ControllerRoom/RoomServiceRequest.h"
#include "Common/Storage/Network/API.h"
#include "Common/Storage/Network/APIRequest.h"
#include "Common/Storage/Network/APIUserSession.h"
#include "Common/Storage/Network/DataResponse.h"
#include "DevService/DevService.h"
#include "Module/SpiltHome/ViewController/SpiltHomeViewController.h"
#include "Module/SpiltHome/ViewModel/SpiltHomeDeviceData.h"
#include "Module/SpiltHome/Window/SplitHomeWindowController.h"
#include "Module/SwitchDevice/View/SwitchDeviceView.h"
#include "Module/SwitchDevice/ViewController/SwitchDeviceViewController.h"
#include "Platform/Locale.h"
#include "Platform/Preferences.h"
#include "Platform/TestMainLoop.h"
#include "Platform/fake/FakePreferences.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdlib>

namespace {

constexpr size_t kDevices = 500;

struct Setup {
    std::shared_ptr<TestMainLoop> loop = std::make_shared<TestMainLoop>();
    DevService service;
    std::string replyJSON;
    std::unique_ptr<SplitHomeWindowController> window;

    Setup() {
        installMainQueueDriver(loop);
        Preferences::setStandard(std::make_shared<FakePreferences>());
        Locale::setCurrentForTesting(Locale{"en", "US"});
        if (!service.start())
            std::abort();
        setenv("VELKOR_SERVICE_URL", service.address().c_str(), 1);
        setenv("VELKOR_CA_FILE", service.caFile().c_str(), 1);
        APIUserSession::install({.token = [] { return std::optional<std::string>("demo-token"); },
                                 .userID = [] { return std::optional<std::string>("10001"); }});
        service.hook().updateAccount([](DevServiceAccount& account) { account.devices.clear(); });
        service.hook().fillDevices(kDevices);
        // The home connection is not what is measured: its room request never answers.
        RoomServiceRequest::replaceForTesting([](const API&) { return Promise<JoinRoomResponse>::pending().first; });
        window = std::make_unique<SplitHomeWindowController>();
        window->window()->show();
    }

    // One reply as the request layer delivers it: decoded, new device objects each time.
    DevicesResponse fetch() {
        auto reply = makeAPIRequest<DataResponse<DevicesResponse>>(API::getDeviceList());
        loop->runUntil([&] { return !reply.isPending(); });
        if (!reply.value() || reply.value()->data.bindedDevices.size() != kDevices)
            std::abort();
        return reply.value()->data;
    }
};

Setup& setup() {
    static Setup* made = new Setup;
    return *made;
}

void BM_DeviceListReplyToSidebarAndToolbar(benchmark::State& state) {
    auto& s = setup();
    auto& home = *s.window->contentVC();
    auto& sidebar = dynamic_cast<SwitchDeviceViewController&>(*home.switchItem());
    for (auto _ : state) {
        state.PauseTiming();
        DevicesResponse reply = s.fetch();
        SpiltHomeDeviceData::shared().clearData();
        state.ResumeTiming();
        SpiltHomeDeviceData::shared().applyDeviceList(std::move(reply));
        s.loop->drain();
        QApplication::sendPostedEvents();
        // Drawn too: the visible rows and the toolbar paint within the measured time.
        s.window->window()->repaint();
        // The device rows and the all-devices row.
        if (sidebar.switchDeviceView()->categoryModels().front()->childrens.size() != kDevices + 1)
            state.SkipWithError("the sidebar does not list every device");
    }
}
BENCHMARK(BM_DeviceListReplyToSidebarAndToolbar)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
