// Laying the application list out again (a reload of the table) with 500 applications whose icons the loader
// already holds: every row is handed out, configured and placed, its icon asked of the loader and delivered from
// memory on the main queue. The loader has no HTTP client, so a request would leave a row without its picture:
// the run stops with an error if any row lacks one.

#include "Common/Tools/RemoteImageLoader.h"
#include "Module/ApplicationList/View/ApplicationListView.h"
#include "Module/ApplicationList/View/ApplicationListViewTable.h"
#include "Module/ApplicationList/View/ApplictaionSearchCell.h"
#include "Module/ApplicationList/ViewModel/ApplicationListViewModel.h"
#include "Platform/MainQueueDriver.h"
#include "Platform/TestMainLoop.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <fstream>
#include <thread>

namespace {

constexpr int kApplications = 500;

std::string iconAddress(size_t i) {
    return "https://icons.invalid/app-" + std::to_string(i) + ".png";
}

std::string pngBytes() {
    QImage image(64, 64, QImage::Format_ARGB32);
    image.fill(QColor(40, 120, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

void BM_RelayoutWithCachedIcons(benchmark::State& state) {
    auto loop = std::make_shared<TestMainLoop>();
    installMainQueueDriver(loop);
    // As many distinct icons as the loader keeps in memory, placed in its disk cache and read once to warm it.
    QTemporaryDir folder;
    auto& loader = RemoteImageLoader::shared();
    loader.setDiskCacheFolder(folder.path().toStdString());
    const size_t distinct = std::min<size_t>(kApplications, RemoteImageLoader::kCachedImages);
    const std::string png = pngBytes();
    size_t warmed = 0;
    for (size_t i = 0; i < distinct; ++i) {
        std::ofstream(loader.diskCacheFile(iconAddress(i)), std::ios::binary) << png;
        loader.load(iconAddress(i), [&warmed](std::optional<QImage> image) { warmed += image ? 1 : 0; });
    }
    // The disk is read on a worker, which posts the pictures back.
    for (int wait = 0; wait < 5000 && warmed < distinct; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        loop->drain();
    }
    if (warmed < distinct) {
        state.SkipWithError("the icons did not reach the memory cache");
        return;
    }

    auto model = ApplicationListViewModel::make({}, HomeDeviceWindows{});
    auto device = std::make_shared<DeviceModel>();
    device->deviceID = "pc";
    model->currentDeviceModel =
        std::make_shared<HomeDeviceInfoViewModel>(device, std::weak_ptr<HomeDeviceViewDelegate>());
    ApplicationListViewModel::Applications list;
    for (int i = 0; i < kApplications; ++i) {
        auto app = std::make_shared<ApplicationItemModel>();
        app->dappId = "d" + std::to_string(i);
        app->name = "Application " + std::to_string(i);
        app->iconUrl = iconAddress(size_t(i) % distinct);
        app->lastLaunchedAt = i;
        list.push_back(app);
    }
    model->updateApplicationList(list);
    model->refreshCellModelList();

    ApplicationListView view;
    view.viewModel = model;
    // Tall enough for every row to be in sight, so that each is laid out.
    view.resize(1100, 200 + kApplications * 52 + 168);
    view.show();
    QApplication::processEvents();
    view.reloadData();
    loop->drain();

    for (auto _ : state) {
        view.reloadData();
        loop->drain();
    }

    for (int row = 0; row < kApplications; ++row) {
        auto* cell = dynamic_cast<ApplictaionSearchCell*>(view.tableView()->viewAtRow(row));
        if (!cell || cell->shownIconAddress().empty() || !cell->iconAssetName().isEmpty()) {
            state.SkipWithError(
                ("row " + std::to_string(row) + (cell ? " has no cached icon" : " not laid out")).c_str());
            break;
        }
    }
    state.counters["rows"] = kApplications;
    state.counters["per_row"] =
        benchmark::Counter(kApplications, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    installMainQueueDriver(nullptr);
}
BENCHMARK(BM_RelayoutWithCachedIcons)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
