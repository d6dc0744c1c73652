// A folder of 100 000 files sent from the file-transfer window's model to the simulated device, on the program's
// own main-queue driver: the longest time the main queue stays busy while the task is prepared (from the send
// button until the first bytes move), the same while the files move, and whether every file arrived
// byte-identical. The window's view is a stand-in; its model, engine and session are the program's.

#include "DevService/SimDevice/SimFileSystem.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferStatusModel.h"
#include "bench/support/FolderTransferStage.h"

#include <benchmark/benchmark.h>

namespace {

using namespace FolderTransferBench;
using State = FileTransferStatusModel::Case;

// The stage with a local folder of 100 folders of 1000 files each.
struct Stage : FolderTransferStage {
    fs::path folder;

    Stage() {
        std::string pattern = (fs::temp_directory_path() / "velkor-folder-upload-bench-XXXXXX").string();
        folder = ::mkdtemp(pattern.data());
        writeBigFolder(folder / "Big");
    }
    ~Stage() {
        std::error_code error;
        fs::remove_all(folder, error);
        fs::remove_all(device->fileSystem().defaultFolder() / "Big", error);
    }
};

void BM_FolderUploadMainQueueGap(benchmark::State& state) {
    Stage stage;
    GapMeter meter;
    SendGaps gaps;
    bool identical = false;
    for (auto _ : state) {
        std::error_code error;
        fs::remove_all(stage.device->fileSystem().defaultFolder() / "Big", error);
        stage.model->loadLocalFileListInDirectory(stage.folder.string(), false);
        if (!Stage::wait([&] { return !stage.model->isLocalLoading(); })) {
            state.SkipWithError("the folder was never listed");
            return;
        }
        auto sent = sendBig(stage, meter, stage.model->localFileDataSource, stage.view->localSelection,
                            [&] { stage.model->tapLocalSentButton(); }, State::sendSuccess, "upload");
        if (auto* failure = std::get_if<std::string>(&sent)) {
            state.SkipWithError(failure->c_str());
            return;
        }
        gaps = std::get<SendGaps>(sent);
        identical = contents(stage.device->fileSystem().defaultFolder() / "Big") == contents(stage.folder / "Big");
    }
    state.counters["prepare_longest_gap_ms"] = gaps.preparing;
    state.counters["transfer_longest_gap_ms"] = gaps.transferring;
    state.counters["byte_identical"] = identical ? 1 : 0;
}
BENCHMARK(BM_FolderUploadMainQueueGap)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
