// A full rebuild of the in-session menu, as before every pop-up: every list built, every item and submenu made.

#include "Common/Storage/KeyValueStorageManager.h"
#include "Module/FloatingBall/View/FloatingBallNSMenu.h"
#include "Platform/Preferences.h"
#include "Platform/fake/FakePreferences.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

void fullRefresh(benchmark::State& state) {
    auto preferences = std::make_shared<FakePreferences>();
    Preferences::setStandard(preferences);
    KeyValueStorageManager::resetSharedForTesting();
    FloatingBallNSMenu menu;
    auto& model = menu.viewModel();
    model.deviceIdentify = "bench-device";
    model.connectType = ControllerConnectRoomType::control;
    model.canUseBiometrics = [] { return true; };
    model.resolutionScreen = ConnectResolution::Screen{{{1440, 900}, 0, 24, true}, 2, 60};
    model.resolutionInitResolution = {2560, 1440};
    model.resolutionOriginResolution = {1920, 1080};
    model.resolutionResolutions = {{3840, 2160}, {2560, 1440}, {1920, 1080}, {1600, 900}, {1280, 720}};
    auto screen = std::make_shared<ScreenSourceModel>();
    screen->screenId = 1;
    model.screenTotalInfo = FloatingBallMenuViewModel::Screens{screen};
    model.screenIndex = 0;
    for (auto _ : state) {
        menu.refreshMenu();
        benchmark::DoNotOptimize(menu.actions().size());
        // The replaced items go at the next turn of the event loop, as they would between pop-ups.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    Preferences::setStandard(nullptr);
}
BENCHMARK(fullRefresh)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
