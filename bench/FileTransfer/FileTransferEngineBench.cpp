// The transfer engine moving one file up to and down from the simulated device through the engine stand-in, on the
// program's own main-queue driver and clock: its throughput against the bare pacing loop of the same run, its CPU
// time per GiB (the simulated device and DevService run in this process too) and how far resident memory grows
// while it runs.

#include "Bridge/StreamerManager.h"
#include "Common/ControllerRoom/ControllerConnectRoom.h"
#include "Common/Storage/Network/APIUserSession.h"
#include "Common/Tools/NetworkMonitor.h"
#include "DevService/DevService.h"
#include "DevService/DevServiceSignaling.h"
#include "DevService/SimDevice/SimDevice.h"
#include "DevService/SimDevice/SimFileSystem.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferFileUntil.h"
#include "Platform/Preferences.h"
#include "Platform/fake/FakeNetworkPathMonitor.h"
#include "Platform/fake/FakePreferences.h"
#include "Platform/linux/QtMainQueueDriver.h"
#include "Quarn/quarn.h"
#include "bench/FileTransfer/FileTransferBenchFigures.h"
#include "bench/support/BenchServiceSide.h"
#include "tests/integration/FileTransfer/FileTransferWindowDoubles.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>

namespace {

using namespace FileTransferWindowDoubles;
namespace figures = FileTransferBenchFigures;

struct Stage {
    int argc = 0;
    QCoreApplication app{argc, nullptr};
    std::unique_ptr<DevService> service;
    std::shared_ptr<FakeNetworkPathMonitor> network = std::make_shared<FakeNetworkPathMonitor>();
    std::shared_ptr<SimDevice> device;
    std::shared_ptr<WindowModel> model = std::make_shared<WindowModel>();
    std::shared_ptr<WindowView> view = std::make_shared<WindowView>();
    std::shared_ptr<ControllerConnectRoom> room;
    std::shared_ptr<FileTransferConnectManager> manager;
    fs::path folder;
    // Wakes the waiting loop now and then for state that changes without a post.
    QTimer wake;

    Stage() {
        installMainQueueDriver(std::make_shared<QtMainQueueDriver>());
        wake.start(10);
        service = startBenchServiceSide(network);

        SimDeviceOptions deviceOptions;
        deviceOptions.framesPerSecond = 0;
        device = joinedDevice(deviceOptions);
        if (!device)
            std::abort();
        wait([&] { return device->roomState() == ConnectionControlledRoomCreated; }, nullptr);

        model->makeManagers();
        view->model = model;
        room = ControllerConnectRoom::make(kDevice, ControllerConnectRoomType::control, std::nullopt);
        manager = startSession(*model, view, room);
        if (!wait([&] { return manager->controlStreamerModel().pbRpcManager().isReady(); }, nullptr))
            std::abort();

        std::string pattern = (fs::temp_directory_path() / "velkor-ft-bench-XXXXXX").string();
        folder = ::mkdtemp(pattern.data());
        fs::create_directories(folder / "Downloads");
        model->download->setLocalDocumentsPath((folder / "Downloads").string());
    }
    ~Stage() {
        std::error_code error;
        fs::remove_all(folder, error);
    }

    // Runs the program's event loop until the predicate holds (30 minutes at most), sampling resident memory.
    bool wait(const std::function<bool()>& predicate, uint64_t* peakResident) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(30);
        for (uint64_t turn = 0; !predicate(); ++turn) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            if (peakResident && turn % 64 == 0)
                *peakResident = std::max(*peakResident, figures::residentBytes());
        }
        return true;
    }

    // The file the upload sends: fixed pseudo-random bytes, written once.
    fs::path source(uint64_t bytes) {
        const fs::path path = folder / ("source-" + std::to_string(bytes));
        if (fs::exists(path))
            return path;
        std::ofstream out(path, std::ios::binary);
        const std::string chunk = randomBytes(1 << 20, 7);
        for (uint64_t written = 0; written < bytes; written += chunk.size())
            out.write(chunk.data(), std::streamsize(std::min<uint64_t>(chunk.size(), bytes - written)));
        return path;
    }

    // One task from start to end; false when it failed.
    bool transfer(FileTransferManager& direction, const std::string& url, uint64_t* peakResident) {
        static int64_t index = 0;
        model->completed.clear();
        model->failures.clear();
        FileTransferGrouInfo task;
        task.transferIndex = ++index;
        task.uuidString = "bench-" + std::to_string(index);
        task.url = url;
        direction.addTransferTaskGroup({task});
        return wait([&] { return !model->completed.empty() || !model->failures.empty(); }, peakResident) &&
               model->failures.empty();
    }
};

Stage* sharedStage = nullptr;

Stage& stage() {
    if (!sharedStage) {
        sharedStage = new Stage;
        // The stage is never destroyed, so the gigabytes it moved are removed on the way out: each run would
        // otherwise leave them behind in the temporary folder.
        std::atexit([] {
            std::error_code error;
            fs::remove_all(sharedStage->folder, error);
            fs::remove_all(sharedStage->device->fileSystem().defaultFolder(), error);
        });
    }
    return *sharedStage;
}

void report(benchmark::State& state, uint64_t bytes, double seconds, double cpu, uint64_t residentBefore,
            uint64_t peakResident, double bareRate) {
    const double moved = double(state.iterations()) * double(bytes);
    state.SetBytesProcessed(int64_t(moved));
    state.counters["cpu_s_per_GiB"] = cpu / (moved / figures::kGiB);
    state.counters["rss_growth_MiB"] =
        double(peakResident > residentBefore ? peakResident - residentBefore : 0) / double(1 << 20);
    if (bareRate > 0)
        state.counters["ratio_to_bare"] = moved / seconds / bareRate;
}

// One direction, `iterations` times: `prepare` clears the target and answers the task's URL.
void runDirection(benchmark::State& state, FileTransferManager& direction, const std::function<std::string()>& prepare,
                  double bareRate) {
    auto& s = stage();
    const uint64_t bytes = uint64_t(state.range(0)) << 20;
    double seconds = 0, cpu = 0;
    const uint64_t residentBefore = figures::residentBytes();
    uint64_t peak = residentBefore;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string url = prepare();
        state.ResumeTiming();
        const double cpuBefore = figures::cpuSeconds();
        const auto began = std::chrono::steady_clock::now();
        if (!s.transfer(direction, url, &peak)) {
            state.SkipWithError("the transfer failed");
            return;
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        cpu += figures::cpuSeconds() - cpuBefore;
    }
    report(state, bytes, seconds, cpu, residentBefore, peak, bareRate);
}

// Range: MiB per run. Up: this machine to the device.
void BM_EngineUpload(benchmark::State& state) {
    auto& s = stage();
    const fs::path file = s.source(uint64_t(state.range(0)) << 20);
    runDirection(
        state, *s.model->upload,
        [&] {
            std::error_code error;
            fs::remove(s.device->fileSystem().defaultFolder() / file.filename(), error);
            return FileTransferFileUntil::fileURL(file);
        },
        figures::bareUpRate);
}
BENCHMARK(BM_EngineUpload)->Arg(1024)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Down: the device to this machine.
void BM_EngineDownload(benchmark::State& state) {
    auto& s = stage();
    const fs::path file = s.source(uint64_t(state.range(0)) << 20);
    const fs::path remote = s.device->fileSystem().defaultFolder() / ("down-" + file.filename().string());
    fs::copy_file(file, remote, fs::copy_options::overwrite_existing);
    runDirection(
        state, *s.model->download,
        [&] {
            std::error_code error;
            fs::remove(s.folder / "Downloads" / remote.filename(), error);
            return ":/Default\\" + remote.filename().string();
        },
        figures::bareDownRate);
}
BENCHMARK(BM_EngineDownload)->Arg(1024)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
