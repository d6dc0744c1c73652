// A folder of 100,000 files copied here and pasted on a simulated device over loopback (DevService, the engine
// stand-in and a control session): the longest gap of the main queue while the list is built, published and the
// files fetched, and whether every file arrived byte-identical. The gap is what a window would freeze for. The
// argument says which files have bytes: one in a hundred (the others the device makes from the list alone), or
// every one, when the device fetches contents for all 100,000.

#include "Bridge/StreamerManager.h"
#include "Common/Clipboard/Manager/ClipboardManager.h"
#include "Common/ControllerRoom/ControllerConnectRoom.h"
#include "Common/UI/BaseViewController.h"
#include "DevService/DevService.h"
#include "DevService/DevServiceSignaling.h"
#include "DevService/SimDevice/SimClipboard.h"
#include "DevService/SimDevice/SimDevice.h"
#include "Module/ControlDevice/View/ControlDeviceWindowBinding.h"
#include "Module/ControlDevice/ViewModel/ConnectManager.h"
#include "Module/ControlDevice/ViewModel/ControlStreamerModel.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferFileUntil.h"
#include "Platform/Pasteboard.h"
#include "Platform/TestMainLoop.h"
#include "Platform/fake/FakeNetworkPathMonitor.h"
#include "Platform/fake/FakePasteboard.h"
#include "Quarn/quarn.h"
#include "bench/support/BenchServiceSide.h"
#include "bench/support/MainQueueTicker.h"

#include <QApplication>
#include <QWidget>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

namespace {

namespace fs = std::filesystem;
using SteadyClock = std::chrono::steady_clock;

constexpr char kDevice[] = "dev-win-01";
constexpr int kFolders = 100;
constexpr int kFilesPerFolder = 1000;

// One file in `every` has bytes the device fetches; the rest are empty, which the device makes from the list alone.
std::string contentsOf(int folder, int file, int every) {
    return file % every == 0 ? "file " + std::to_string(folder) + "/" + std::to_string(file) + "\n" : std::string();
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// In memory where the system has a memory file system: the figure is the program's, not the disk's.
fs::path scratchRoot() {
    std::string folder =
        fs::is_directory("/dev/shm") ? "/dev/shm/velkor-copy-bench-XXXXXX" : "/tmp/velkor-copy-bench-XXXXXX";
    if (!::mkdtemp(folder.data()))
        std::abort();
    return folder;
}

void BM_CopyFolderOf100000FilesPastedOnDevice(benchmark::State& state) {
    const int every = int(state.range(0));
    auto loop = std::make_shared<TestMainLoop>();
    installMainQueueDriver(loop);
    auto network = std::make_shared<FakeNetworkPathMonitor>();
    auto service = startBenchServiceSide(network);
    auto pasteboard = std::make_shared<FakePasteboard>();
    Pasteboard::setGeneral(pasteboard);
    const auto wait = [&](const std::function<bool()>& predicate, std::chrono::seconds limit) {
        return loop->runUntil(predicate, limit);
    };

    const fs::path root = scratchRoot();
    const fs::path copied = root / "local" / "Big";
    for (int folder = 0; folder < kFolders; ++folder) {
        const fs::path at = copied / ("d" + std::to_string(folder));
        fs::create_directories(at);
        for (int file = 0; file < kFilesPerFolder; ++file)
            std::ofstream(at / ("f" + std::to_string(file) + ".txt"), std::ios::binary)
                << contentsOf(folder, file, every);
    }

    SimDeviceOptions options;
    options.deviceId = kDevice;
    options.screens = {SimScreen{1, 320, 180, "Display 1"}};
    options.framesPerSecond = 0;
    auto device = SimDevice::create(options);
    if (!device->join(DevServiceSignaling::deviceToken(kDevice), {DevServiceSignaling::address("")}) ||
        !wait([&] { return device->roomState() == ConnectionControlledRoomCreated; }, std::chrono::seconds(20))) {
        state.SkipWithError("no device");
        return;
    }
    const fs::path pasted = root / "device";
    device->clipboard().setPasteFolder(pasted);

    QWidget window;
    window.resize(640, 400);
    auto page = std::make_shared<BaseViewController>();
    page->view()->setParent(&window);
    auto* container = new QWidget(page->view());
    window.show();
    ControlDeviceWindowBinding::Parts parts;
    parts.window = &window;
    parts.page = page.get();
    parts.isControlPage = true;
    parts.renderContainer = container;
    auto binding = std::make_shared<ControlDeviceWindowBinding>(parts);

    auto room = ControllerConnectRoom::make(kDevice, ControllerConnectRoomType::control, std::nullopt);
    ConnectDeviceInput input;
    input.roomManager = room;
    input.deviceId = kDevice;
    auto manager = ConnectManager::make(input);
    manager->setContainerWindowController(binding);
    manager->startConnection(false);
    auto& model = manager->controlStreamerModel();
    if (!wait([&] { return model.peerFeatureList().has_value(); }, std::chrono::seconds(20))) {
        state.SkipWithError("no session");
        return;
    }

    // Made before the copy: what the pasteboard holds when the manager is made is not announced.
    auto& clipboard = model.clipboard();
    const size_t expected = size_t(kFolders) * kFilesPerFolder;
    double gap = 0;
    double seconds = 0;
    for (auto _ : state) {
        MainQueueTicker ticker;
        const auto began = SteadyClock::now();
        pasteboard->copy(
            {PasteboardItem{{{std::string(PasteboardType::fileUrl), FileTransferFileUntil::fileURL(copied)}}}});
        clipboard.checkForChangesInPasteboard();
        // A fetch for every file is 100,000 round trips: on a busy machine that passes ten minutes.
        const bool done = wait([&] { return device->clipboard().pastedFiles().size() >= expected; },
                               std::chrono::seconds(every == 1 ? 1800 : 600));
        seconds = std::chrono::duration<double>(SteadyClock::now() - began).count();
        ticker.stop();
        loop->drain();
        gap = ticker.longestGapMs();
        state.counters["pasted_files"] = double(device->clipboard().pastedFiles().size());
        size_t lists = 0, segments = 0, answers = 0;
        for (const auto& item : device->received()) {
            if (!item.message)
                continue;
            lists += item.message->rpc_request().clip_request().has_format_list() ? 1 : 0;
            segments += item.message->rpc_request().clip_request().has_desc_segment() ? 1 : 0;
            answers += item.message->rpc_response().clip_response().has_file_desc_list_response() ? 1 : 0;
        }
        state.counters["format_lists_at_device"] = double(lists);
        state.counters["list_answers_at_device"] = double(answers);
        state.counters["segments_at_device"] = double(segments);
        if (!done) {
            std::fprintf(stderr, "pasted %zu of %zu; at the device: %zu format lists, %zu list answers, %zu segments\n",
                         device->clipboard().pastedFiles().size(), expected, lists, answers, segments);
            state.SkipWithError("the paste did not finish");
            break;
        }
    }

    size_t identical = 0;
    for (int folder = 0; folder < kFolders; ++folder) {
        for (int file = 0; file < kFilesPerFolder; ++file) {
            const fs::path at = pasted / "Big" / ("d" + std::to_string(folder)) / ("f" + std::to_string(file) + ".txt");
            identical += fs::is_regular_file(at) && readFile(at) == contentsOf(folder, file, every) ? 1 : 0;
        }
    }
    state.counters["longest_main_gap_ms"] = gap;
    state.counters["paste_s"] = seconds;
    state.counters["files"] = double(expected);
    state.counters["byte_identical"] = double(identical);

    manager->removeSelfAndTerminal(false);
    (void)wait([&] { return !manager->isConnecting.value(); }, std::chrono::seconds(10));
    room->exitRoom("bench");
    device->leave();
    loop->drain();
    std::error_code error;
    fs::remove_all(root, error);
}
BENCHMARK(BM_CopyFolderOf100000FilesPastedOnDevice)->Arg(100)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::_Exit(0);
}
