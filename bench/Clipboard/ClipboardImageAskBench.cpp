// A 4K PNG picture copied here (on the application's clipboard, as a picture program puts it there) and asked for by
// the device as a bitmap: the longest gap of the main queue from the ask until the answer leaves, and the time to
// the answer. The gap is what the windows would freeze for while the picture is converted.

#include "Common/Clipboard/Manager/ClipboardManager.h"
#include "Platform/DispatchQueue.h"
#include "Platform/TestMainLoop.h"
#include "Platform/linux/QtPasteboard.h"
#include "Proto/FeatureLevels.h"
#include "bench/support/MainQueueTicker.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using SteadyClock = std::chrono::steady_clock;

// The session as far as a bitmap ask needs one: the answer is recorded, the blocks that follow go nowhere.
class AskSession final : public ClipboardDelegate {
public:
    Promise<VexoPb_RpcResponse> sendClipboardRpc(const VexoPb_RpcRequest&, std::optional<SentProtoBufMessageChannel>,
                                                 std::function<void(int)>) override {
        return Promise<VexoPb_RpcResponse>::pending().first;
    }
    void sendClipboardMessage(const VexoPb_ClipboardResponse& response) override {
        if (response.has_format_data_confirm())
            confirms.push_back(response.format_data_confirm());
    }
    bool windowIsKey() override { return true; }
    std::optional<VexoPb_FeatureFlag> peerFeatureList() override {
        FeatureLevels levels;
        levels.clipboard = 2;
        return levels.toFlag();
    }
    std::optional<std::string> clipboardDeviceId() override { return std::string("dev-win-01"); }
    void sendClipboardText(const std::string&) override {}
    void clipboardFilesLeftOut(const std::vector<std::string>&) override {}
    void clipboardFilesNotUtf8(const std::vector<std::string>&) override {}
    void clipboardFilesRefused(const std::string&) override {}
    void clipboardPictureTooLarge() override {}

    std::vector<VexoPb_ClipboardFormatDataConfirm> confirms;
};

QByteArray png4K() {
    QImage image(3840, 2160, QImage::Format_RGB888);
    for (int y = 0; y < image.height(); ++y) {
        uchar* row = image.scanLine(y);
        for (int x = 0; x < image.width() * 3; ++x)
            row[x] = uchar((unsigned(x) * 2654435761u + unsigned(y) * 40503u) >> 24);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void BM_DeviceAsksForA4KPngCopiedHere(benchmark::State& state) {
    auto loop = std::make_shared<TestMainLoop>();
    installMainQueueDriver(loop);
    auto pasteboard = std::make_shared<QtPasteboard>();
    auto session = std::make_shared<AskSession>();
    auto manager = ClipboardManager::make(pasteboard);
    manager->setManagerDelegate(session);
    const QByteArray png = png4K();

    double gap = 0;
    double answerMs = 0;
    for (auto _ : state) {
        auto* mime = new QMimeData;
        mime->setData("image/png", png);
        QGuiApplication::clipboard()->setMimeData(mime);
        manager->checkForChangesInPasteboard();
        loop->drain();
        const size_t before = session->confirms.size();
        VexoPb_ClipboardFormatDataAsk ask;
        ask.set_format_id(8);
        ask.set_block_key("bench");

        MainQueueTicker ticker;
        // A tick ran before the ask, so a stall from its very start counts.
        (void)loop->runUntil([&] { return ticker.ticks() > 0; }, std::chrono::seconds(1));
        const auto began = SteadyClock::now();
        DispatchQueue::main().async([&] { manager->receiveRichTextFormatFormatDataAsk(ask); });
        const bool answered =
            loop->runUntil([&] { return session->confirms.size() > before; }, std::chrono::seconds(60));
        answerMs = std::chrono::duration<double, std::milli>(SteadyClock::now() - began).count();
        // A few ticks after the answer, so a stall right before it counts.
        (void)loop->runUntil([] { return false; }, std::chrono::milliseconds(30));
        ticker.stop();
        loop->drain();
        gap = ticker.longestGapMs();
        if (!answered || session->confirms.back().err() != vexo_pb::CB_SUCCEEDED) {
            state.SkipWithError("the ask was not answered with the picture");
            break;
        }
        state.counters["blocks"] = double(session->confirms.back().block_count());
    }
    state.counters["longest_main_gap_ms"] = gap;
    state.counters["answer_ms"] = answerMs;
    manager.reset();
    loop->drain();
    installMainQueueDriver(nullptr);
}
BENCHMARK(BM_DeviceAsksForA4KPngCopiedHere)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::_Exit(0);
}
