// Large copies of another program's on a real X server (run it with DISPLAY set, e.g. under Xvfb): a file
// manager's copy of 10,000 and 100,000 files, and a 200 MB text. Reported: the longest gap of the main queue from
// the copy until the device's question about it is answered (what every window would freeze for), and the time
// to that answer.

#include "Common/Clipboard/Manager/ClipboardManager.h"
#include "Platform/DispatchQueue.h"
#include "Platform/linux/QtMainQueueDriver.h"
#include "Platform/linux/QtPasteboard.h"
#include "Proto/FeatureLevels.h"
#include "bench/support/MainQueueTicker.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

using SteadyClock = std::chrono::steady_clock;

// The session as far as these questions need one: the answers are recorded, requests go nowhere.
class LargeCopySession final : public ClipboardDelegate {
public:
    Promise<VexoPb_RpcResponse> sendClipboardRpc(const VexoPb_RpcRequest&, std::optional<SentProtoBufMessageChannel>,
                                                 std::function<void(int)>) override {
        return Promise<VexoPb_RpcResponse>::pending().first;
    }
    void sendClipboardMessage(const VexoPb_ClipboardResponse& response) override { answers.push_back(response); }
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

    std::vector<VexoPb_ClipboardResponse> answers;
};

// Runs the program's event loop until the predicate holds or the limit passes.
bool runUntil(const std::function<bool()>& predicate, std::chrono::milliseconds limit) {
    const auto end = SteadyClock::now() + limit;
    while (!predicate()) {
        if (SteadyClock::now() >= end)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

struct Figures {
    double gapMs = 0;
    double answerMs = 0;
    bool answered = false;
};

// Another program copies `representation` ("<mime>=<file>"); the poll sees the change and the device asks
// (`ask`); measured until the answer the predicate waits for.
Figures measure(const QString& representation, const std::function<void(ClipboardManager&)>& ask,
                const std::function<bool(const LargeCopySession&)>& answered) {
    Figures figures;
    auto pasteboard = std::make_shared<QtPasteboard>();
    auto session = std::make_shared<LargeCopySession>();
    auto manager = ClipboardManager::make(pasteboard);
    manager->setManagerDelegate(session);
    const int64_t before = pasteboard->changeCount();

    MainQueueTicker ticker;
    (void)runUntil([&] { return ticker.ticks() > 0; }, std::chrono::seconds(1));
    const auto began = SteadyClock::now();
    QProcess owner;
    owner.start(CLIPBOARD_X_CLIENT, {"set", representation});
    // Waited for in the event loop: a wait that blocks would count as the program's own gap.
    if (!runUntil([&] { return owner.canReadLine(); }, std::chrono::seconds(60)))
        return figures;
    // The control window's poll sees the change, and the device's question follows, each a turn of the main queue
    // of its own as in the program.
    bool announced = false;
    (void)runUntil(
        [&] {
            if (pasteboard->changeCount() != before && !announced) {
                announced = true;
                DispatchQueue::main().async([&] {
                    manager->checkForChangesInPasteboard();
                    DispatchQueue::main().async([&] { ask(*manager); });
                });
            }
            return announced && answered(*session);
        },
        std::chrono::seconds(120));
    figures.answerMs = std::chrono::duration<double, std::milli>(SteadyClock::now() - began).count();
    figures.answered = answered(*session);
    (void)runUntil([] { return false; }, std::chrono::milliseconds(30));
    ticker.stop();
    figures.gapMs = ticker.longestGapMs();
    owner.kill();
    owner.waitForFinished();
    manager.reset();
    (void)runUntil([] { return false; }, std::chrono::milliseconds(30));
    return figures;
}

void BM_FilesCopiedByAFileManager(benchmark::State& state) {
    const int count = int(state.range(0));
    QTemporaryDir folder;
    QDir(folder.path()).mkdir("files");
    QByteArray list;
    for (int i = 0; i < count; ++i) {
        const QString path = folder.filePath("files/f" + QString::number(i));
        QFile(path).open(QIODevice::WriteOnly);
        list += QUrl::fromLocalFile(path).toEncoded() + "\r\n";
    }
    QFile uris(folder.filePath("uris"));
    uris.open(QIODevice::WriteOnly);
    uris.write(list);
    uris.close();

    Figures figures;
    for (auto _ : state) {
        figures = measure(
            "text/uri-list=" + uris.fileName(),
            [](ClipboardManager& manager) {
                VexoPb_ClipboardFileDescriptorListRequest request;
                request.set_task_id(7);
                manager.receiveFileDescriptorListRequest(request);
            },
            [](const LargeCopySession& session) {
                for (const auto& answer : session.answers)
                    if (answer.has_file_desc_list_response())
                        return true;
                return false;
            });
        if (!figures.answered) {
            state.SkipWithError("the device's list request was not answered");
            break;
        }
    }
    state.counters["longest_main_gap_ms"] = figures.gapMs;
    state.counters["answer_ms"] = figures.answerMs;
}
BENCHMARK(BM_FilesCopiedByAFileManager)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_LargeTextCopiedByAnotherProgram(benchmark::State& state) {
    const qsizetype size = qsizetype(state.range(0)) * 1024 * 1024;
    QTemporaryDir folder;
    QFile text(folder.filePath("text"));
    text.open(QIODevice::WriteOnly);
    const QByteArray line = QByteArray("A line of a large copied text, 0123456789.\n").repeated(1024);
    for (qsizetype written = 0; written < size; written += line.size())
        text.write(line);
    text.close();

    Figures figures;
    int32_t blocks = 0;
    for (auto _ : state) {
        figures = measure(
            "text/plain=" + text.fileName(),
            [](ClipboardManager& manager) {
                VexoPb_ClipboardFormatDataAsk ask;
                ask.set_format_id(13);
                ask.set_block_key("bench");
                manager.receiveRichTextFormatFormatDataAsk(ask);
            },
            [&](const LargeCopySession& session) {
                for (const auto& answer : session.answers) {
                    if (answer.has_format_data_confirm()) {
                        blocks = answer.format_data_confirm().block_count();
                        return true;
                    }
                }
                return false;
            });
        if (!figures.answered) {
            state.SkipWithError("the device's ask was not answered");
            break;
        }
    }
    state.counters["longest_main_gap_ms"] = figures.gapMs;
    state.counters["answer_ms"] = figures.answerMs;
    state.counters["blocks"] = double(blocks);
}
BENCHMARK(BM_LargeTextCopiedByAnotherProgram)->Arg(200)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "xcb", 0);
    QGuiApplication application(argc, argv);
    installMainQueueDriver(std::make_shared<QtMainQueueDriver>());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::_Exit(0);
}
