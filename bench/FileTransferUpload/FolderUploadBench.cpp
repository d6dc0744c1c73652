// A folder of 100 000 files sent from the file-transfer window's model to the simulated device, on the program's
// own main-queue driver: the longest time the main queue stays busy while the task is prepared (from the send
// button until the first bytes move), the same over the whole transfer, and whether every file arrived
// byte-identical. The window's view is a stand-in; its model, engine and session are the program's.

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

// The stage with a local folder of 100 folders of 1000 files each.
struct Stage : FolderTransferStage {
    fs::path folder;

    Stage() {
        std::string pattern = (fs::temp_directory_path() / "velkor-folder-upload-bench-XXXXXX").string();
        folder = ::mkdtemp(pattern.data());
        for (int f = 0; f < kFolders; ++f) {
            const fs::path sub = folder / "Big" / ("part-" + std::to_string(f));
            fs::create_directories(sub);
            for (int i = 0; i < kFilesPerFolder; ++i) {
                const int n = f * kFilesPerFolder + i;
                std::ofstream(sub / ("file-" + std::to_string(n) + ".txt"), std::ios::binary)
                    << randomBytes(size_t(n % 211), unsigned(n));
            }
        }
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
    double preparing = 0, transferring = 0;
    bool identical = false;
    for (auto _ : state) {
        std::error_code error;
        fs::remove_all(stage.device->fileSystem().defaultFolder() / "Big", error);
        stage.model->loadLocalFileListInDirectory(stage.folder.string(), false);
        if (!Stage::wait([&] { return !stage.model->isLocalLoading(); })) {
            state.SkipWithError("the folder was never listed");
            return;
        }
        const auto& rows = stage.model->localFileDataSource;
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].name == "Big")
                stage.view->localSelection = {i};
        const std::size_t before = stage.model->statusFileDataSource.size();
        meter.restart();
        QTimer::singleShot(0, [&] { stage.model->tapLocalSentButton(); });
        const auto row = [&]() -> const FileTransferStatusListModel* {
            const auto& list = stage.model->statusFileDataSource;
            return list.size() > before ? &list.front() : nullptr;
        };
        const auto ended = [&] {
            return row() && (row()->status.state == State::sendSuccess || row()->status.state == State::failed);
        };
        if (!Stage::wait([&] { return ended() || (row() && row()->status.state == State::progress); })) {
            state.SkipWithError("the upload never started");
            return;
        }
        preparing = meter.longestMs();
        if (!Stage::wait(ended) || row()->status.state != State::sendSuccess) {
            state.SkipWithError("the upload failed");
            return;
        }
        transferring = meter.longestMs();
        identical = contents(stage.device->fileSystem().defaultFolder() / "Big") == contents(stage.folder / "Big");
    }
    state.counters["prepare_longest_gap_ms"] = preparing;
    state.counters["transfer_longest_gap_ms"] = transferring;
    state.counters["byte_identical"] = identical ? 1 : 0;
}
BENCHMARK(BM_FolderUploadMainQueueGap)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
