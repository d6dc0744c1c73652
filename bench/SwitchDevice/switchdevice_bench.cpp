// Rebuilding the device sidebar for an account of 1000 devices: the sections from the list, then the list's rows
// and headers, laid out offscreen.

#include "Module/SpiltHome/ViewModel/SpiltHomeDeviceData.h"
#include "Module/SwitchDevice/SwitchDeviceViewModel.h"
#include "Module/SwitchDevice/View/SwitchDeviceView.h"
#include "Platform/MainQueueDriver.h"
#include "Platform/TestMainLoop.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

DevicesResponse accountOf(size_t count) {
    DevicesResponse reply;
    for (size_t i = 0; i < count; ++i) {
        auto device = std::make_shared<DeviceModel>();
        device->deviceID = "dev-" + std::to_string(i);
        device->alias = "Computer " + std::to_string(i);
        device->platform = int64_t(1 + i % 5);
        device->status.wrappedValue = i % 3 ? DeviceStatus::connected : DeviceStatus::disconnected;
        reply.bindedDevices.push_back(device);
    }
    return reply;
}

void BM_SidebarRebuild(benchmark::State& state) {
    installMainQueueDriver(std::make_shared<TestMainLoop>());
    const auto reply = accountOf(size_t(state.range(0)));
    SwitchDeviceViewModel model;
    SwitchDeviceView view;
    view.resize(224, 632);
    view.show();
    for (auto _ : state) {
        view.setCategoryModels(model.buildCategoryModels(reply));
        view.outlineView()->reloadData();
        QApplication::sendPostedEvents();
        benchmark::DoNotOptimize(view.outlineView()->documentHeight());
    }
}
BENCHMARK(BM_SidebarRebuild)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
