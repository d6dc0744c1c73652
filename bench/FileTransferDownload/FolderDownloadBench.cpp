// A folder of 100 000 files fetched by the file-transfer window's model from the simulated device, on the program's
// own main-queue driver: the longest time the main queue stays busy while the task is prepared (from the send
// button until the first bytes move), the same while the files arrive (the task list with every file of the folder
// is stored meanwhile), and whether every file arrived byte-identical. The window's view is a stand-in; its model,
// engine, store and session are the program's.

#include "DevService/SimDevice/SimFileSystem.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferStatusModel.h"
#include "bench/support/FolderTransferStage.h"

#include <algorithm>
#include <benchmark/benchmark.h>

namespace {

using namespace FolderTransferBench;
using State = FileTransferStatusModel::Case;

// The stage with a folder of 100 folders of 1000 files each on the device, and an empty local folder.
struct Stage : FolderTransferStage {
    fs::path local;
    fs::path remote;

    Stage() {
        remote = device->fileSystem().defaultFolder() / "Big";
        writeBigFolder(remote);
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
    SendGaps gaps;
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
        auto sent = sendBig(stage, meter, stage.model->remoteFileDataSource, stage.view->remoteSelection,
                            [&] { stage.model->tapRemoteSentButton(); }, State::acceptSuccess, "download");
        if (auto* failure = std::get_if<std::string>(&sent)) {
            state.SkipWithError(failure->c_str());
            return;
        }
        gaps = std::get<SendGaps>(sent);
        identical = contents(stage.local / "Big") == contents(stage.remote);
    }
    state.counters["prepare_longest_gap_ms"] = gaps.preparing;
    state.counters["transfer_longest_gap_ms"] = gaps.transferring;
    state.counters["byte_identical"] = identical ? 1 : 0;
}
BENCHMARK(BM_FolderDownloadMainQueueGap)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
