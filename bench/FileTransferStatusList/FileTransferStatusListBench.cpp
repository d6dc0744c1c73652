// The transfer list's one-second refresh with 1 000 tasks: three running rows move on, then the list reloads, tells
// its owner the bulk flags and repaints its visible rows, in a list of the window's first size.
//
// Run: QT_QPA_PLATFORM=offscreen build/bench/file_transfer_status_list_bench --benchmark_repetitions=10

#include "Module/FileTransfer/View/FileTransferCustomTableView.h"
#include "Module/FileTransfer/View/FileTransferStatusList.h"
#include "Module/FileTransfer/ViewModel/FileTransferViewModel.h"
#include "Platform/MainQueueDriver.h"
#include "Platform/linux/QtMainQueueDriver.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

QApplication& application() {
    static int argc = 1;
    static char name[] = "file_transfer_status_list_bench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static auto* app = new QApplication(argc, argv);
    static const bool driven = (installMainQueueDriver(std::make_shared<QtMainQueueDriver>()), true);
    (void)driven;
    return *app;
}

FileTransferStatusListModel task(int64_t index) {
    using S = FileTransferStatusModel;
    FileTransferStatusListModel row;
    row.index = index;
    row.transferType = index % 2 ? FileTransferListType::local : FileTransferListType::remote;
    row.name = "report-" + std::to_string(index) + ".pdf";
    row.fileType = "pdf";
    row.size = 1048576 * (index % 50 + 1);
    row.sendPath = "/Users/ann/Documents/Reports";
    row.acceptPath = "D:\\Shared\\Reports";
    switch (index % 5) {
    case 0:
        row.status = S::inProgress(0.25f);
        row.speed = 1572864.0f;
        row.remainingTime = 83.0;
        break;
    case 1:
        row.status = S::wait(false);
        break;
    case 2:
        row.status = S::paused(false, 0.4f);
        break;
    case 3:
        row.status = S::sendSuccess();
        break;
    default:
        row.status = S::failed(std::nullopt);
        break;
    }
    return row;
}

void BM_StatusListRefresh1000(benchmark::State& state) {
    application();
    auto model = FileTransferViewModel::make({});
    for (int64_t i = 0; i < 1000; ++i)
        model->statusFileDataSource.push_back(task(i));
    FileTransferStatusList list;
    list.resize(914, 230);
    list.viewModel = model;
    int enabled = 0;
    list.refreshButton = [&](bool start, bool stop, bool cancel, bool remove) {
        enabled = start + stop + cancel + remove;
    };
    list.show();
    list.refreshList();
    float progress = 0.25f;
    for (auto _ : state) {
        progress = progress >= 0.99f ? 0.0f : progress + 0.01f;
        for (std::size_t row : {0u, 5u, 10u})
            model->statusFileDataSource[row].status = FileTransferStatusModel::inProgress(progress);
        list.refreshList();
        list.tableView()->viewport()->repaint();
        benchmark::DoNotOptimize(enabled);
    }
}
BENCHMARK(BM_StatusListRefresh1000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
