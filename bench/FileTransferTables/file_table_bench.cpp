// A pane's table sorting 10 000 rows by name and showing them again (the Qt model reset and the visible cells
// included), as after every listing.
// Run: build/bench/file_table_bench (an offscreen window unless QT_QPA_PLATFORM says otherwise)

#include "Module/FileTransfer/View/FileTransferTableView.h"
#include "Module/FileTransfer/ViewModel/FileTransferViewModel.h"
#include "Module/FileTransfer/ViewModel/FileTransferWindowSeam.h"

#include <QApplication>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <random>

namespace {

constexpr int kRows = 10000;

QApplication& application() {
    static int argc = 1;
    static char name[] = "file_table_bench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static auto* app = new QApplication(argc, argv);
    return *app;
}

std::vector<FileTransferModel> shuffledRows() {
    const char* const extensions[] = {"txt", "pdf", "jpg", "docx", "zip", "mp4", "xlsx", ""};
    std::vector<FileTransferModel> rows;
    for (int i = 0; i < kRows; ++i) {
        FileTransferModel row;
        row.transferType = FileTransferListType::remote;
        const std::string extension = extensions[i % 8];
        row.name = "Item " + std::to_string(i) + (extension.empty() ? "" : "." + extension);
        row.path = "C:\\Users\\me\\Documents\\" + row.name;
        row.size = int64_t(i) * 1237;
        row.sizeDes = std::to_string(i) + " KB";
        row.type = extension;
        row.time = "2024年03月01日";
        row.remoteType = 1;
        row.icon = FileTransferIcon{FileTransferIcon::Source::asset, "icon_file_other"};
        rows.push_back(std::move(row));
    }
    std::shuffle(rows.begin(), rows.end(), std::mt19937(7));
    return rows;
}

void sortAndReloadByName(benchmark::State& state) {
    application();
    auto model = FileTransferViewModel::make(std::weak_ptr<FileTransferWindowSeam>());
    FileTransferTableView table(FileTransferListType::remote);
    table.viewModel = model;
    table.resize(600, 420);
    table.show();
    const auto rows = shuffledRows();
    for (auto _ : state) {
        state.PauseTiming();
        model->remoteFileDataSource = rows;
        state.ResumeTiming();
        table.sortAndReload();
        benchmark::DoNotOptimize(model->remoteFileDataSource.data());
    }
}
BENCHMARK(sortAndReloadByName)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
