// A folder of 100 000 files fetched by the file-transfer window's model from the simulated device, on the program's
// own main-queue driver: the longest time the main queue stays busy while the task is prepared (from the send
// button until the first bytes move), the same while the files arrive (the task list with every file of the folder
// is stored meanwhile), and whether every file arrived byte-identical. The window's view is a stand-in; its model,
// engine, store and session are the program's.

#include "DevService/SimDevice/SimFileSystem.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferStatusModel.h"
#include "bench/support/FolderTransferStage.h"

#include <QTimer>
#include <benchmark/benchmark.h>
#include <fstream>

namespace {

using namespace FolderTransferBench;
using State = FileTransferStatusModel::Case;

constexpr int kFolders = 100;
constexpr int kFilesPerFolder = 1000;

// The stage with a folder of 100 folders of 1000 files each on the device, and an empty local folder.
struct Stage : FolderTransferStage {
    fs::path local;
    fs::path remote;

    Stage() {
        remote = device->fileSystem().defaultFolder() / "Big";
        for (int f = 0; f < kFolders; ++f) {
            const fs::path sub = remote / ("part-" + std::to_string(f));
            fs::create_directories(sub);
            for (int i = 0; i < kFilesPerFolder; ++i) {
                const int n = f * kFilesPerFolder + i;
                std::ofstream(sub / ("file-" + std::to_string(n) + ".txt"), std::ios::binary)
                    << randomBytes(size_t(n % 211), unsigned(n));
            }
        }
        std::string pattern = (fs::temp_directory_path() / "velkor-folder-download-bench-XXXXXX").string();
        local = ::mkdtemp(pattern.data());
    }
    ~Stage() {
        std::error_code error;
        fs::remove_all(local, error);
        fs::remove_all(remote, error);
    }
};

void BM_FolderDownloadMainQueueGap(benchmark::State& state) {
    Stage stage;
    GapMeter meter;
    double preparing = 0, transferring = 0;
    bool identical = false;
    for (auto _ : state) {
        std::error_code error;
        fs::remove_all(stage.local / "Big", error);
        stage.model->loadLocalFileListInDirectory(stage.local.string(), false);
        stage.model->refreshRemoteTable();
        if (!Stage::wait([&] {
                const auto& rows = stage.model->remoteFileDataSource;
                return !stage.model->isLocalLoading() &&
                       std::any_of(rows.begin(), rows.end(), [](const auto& row) { return row.name == "Big"; });
            })) {
            state.SkipWithError("the folders were never listed");
            return;
        }
        const auto& rows = stage.model->remoteFileDataSource;
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].name == "Big")
                stage.view->remoteSelection = {i};
        const std::size_t before = stage.model->statusFileDataSource.size();
        meter.restart();
        QTimer::singleShot(0, [&] { stage.model->tapRemoteSentButton(); });
        const auto row = [&]() -> const FileTransferStatusListModel* {
            const auto& list = stage.model->statusFileDataSource;
            return list.size() > before ? &list.front() : nullptr;
        };
        const auto ended = [&] {
            return row() && (row()->status.state == State::acceptSuccess || row()->status.state == State::failed);
        };
        if (!Stage::wait([&] { return ended() || (row() && row()->status.state == State::progress); })) {
            state.SkipWithError("the download never started");
            return;
        }
        preparing = meter.longestMs();
        meter.restart();
        if (!Stage::wait(ended) || row()->status.state != State::acceptSuccess) {
            state.SkipWithError("the download failed");
            return;
        }
        transferring = meter.longestMs();
        identical = contents(stage.local / "Big") == contents(stage.remote);
    }
    state.counters["prepare_longest_gap_ms"] = preparing;
    state.counters["transfer_longest_gap_ms"] = transferring;
    state.counters["byte_identical"] = identical ? 1 : 0;
}
BENCHMARK(BM_FolderDownloadMainQueueGap)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
