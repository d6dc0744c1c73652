// A 1 GiB file of the peer pasted here: throughput through the paste's downloads and confined writes, with the
// peer answered in-process, and how far resident memory grows meanwhile (it must stay flat, not follow the size).
#include "Common/Clipboard/Manager/ClipboardManager.h"
#include "Common/Clipboard/Manager/ClipboardSessionSupport.h"
#include "Common/Tools/ProtobufFileApi/PbRpcManager.h"
#include "Platform/MainQueueDriver.h"
#include "Platform/Paths.h"
#include "Platform/TestMainLoop.h"
#include "Platform/fake/FakeFileWatcher.h"
#include "Platform/fake/FakePasteboard.h"
#include "Proto/FeatureLevels.h"
#include "Proto/VexoPb.h"

#include <benchmark/benchmark.h>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr uint64_t kFileSize = uint64_t(1) << 30;

int64_t residentKiB(const char* field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(field, 0) == 0)
            return std::stoll(line.substr(std::string(field).size()));
    }
    return 0;
}

// The peer: its requests are answered at once from one repeated piece.
class Peer final : public ClipboardDelegate {
public:
    Peer() {
        rpc->setSendContent([this](const VexoPb_Message& message, const PbRpcRequest&) {
            pending.push_back(message.rpc_request());
            return 0;
        });
        FeatureLevels levels;
        levels.clipboard = 2;
        rpc->channelDidReady(levels.toFlag());
    }
    Promise<VexoPb_RpcResponse> sendClipboardRpc(const VexoPb_RpcRequest& request,
                                                 std::optional<SentProtoBufMessageChannel> channel,
                                                 std::function<void(int)> block) override {
        return ClipboardSessionSupport::sendClipboardRpc(*rpc, request, channel, std::move(block));
    }
    void sendClipboardMessage(const VexoPb_ClipboardResponse&) override {}
    bool windowIsKey() override { return true; }
    std::optional<VexoPb_FeatureFlag> peerFeatureList() override { return rpc->serverFeatureList(); }
    std::optional<std::string> clipboardDeviceId() override { return std::string("bench-device"); }
    void sendClipboardText(const std::string&) override {}
    void clipboardFilesLeftOut(const std::vector<std::string>&) override {}
    void clipboardFilesNotUtf8(const std::vector<std::string>&) override {}
    void clipboardFilesRefused(const std::string&) override {}
    void clipboardPictureTooLarge() override {}

    void answer(const VexoPb_RpcRequest& request, const VexoPb_ClipboardResponse& clip) {
        VexoPb_RpcResponse response;
        response.mutable_response_header()->set_request_id(request.request_header().request_id());
        *response.mutable_clip_response() = clip;
        rpc->deliverAnswer(response);
    }

    std::shared_ptr<PbRpcManager> rpc = PbRpcManager::make();
    std::deque<VexoPb_RpcRequest> pending;
};

void pasteOneGiB(benchmark::State& state) {
    auto loop = std::make_shared<TestMainLoop>();
    installMainQueueDriver(loop);
    char folder[] = "/tmp/velkor-paste-bench-XXXXXX";
    const fs::path root = ::mkdtemp(folder) ? fs::path(folder) : fs::path();
    Paths::setRootForTesting(root);
    fs::create_directories(root / "home/Desktop");
    auto watcher = std::make_shared<FakeFileWatcher>();
    FileWatcher::setShared(watcher);
    const std::string piece(358400, 'p');
    int64_t growth = 0;
    int64_t peak = 0;

    for (auto _ : state) {
        fs::remove(root / "home/Desktop/big.bin");
        auto peer = std::make_shared<Peer>();
        auto manager = ClipboardManager::make(std::make_shared<FakePasteboard>());
        manager->setManagerDelegate(peer);
        VexoPb_ClipboardRequest offer;
        for (auto kind : {ClipboardFormatKind::fileDescriptors, ClipboardFormatKind::fileContents})
            *offer.mutable_format_list()->add_formats() = ClipboardProtocol::format(kind);
        manager->dispatchClipRequest(offer);
        loop->drain();
        uint32_t task = 0;
        const int64_t before = residentKiB("VmRSS:");
        bool done = false;
        while (!done) {
            loop->runUntil(
                [&] {
                    return !peer->pending.empty() ||
                           (task && manager->fileReceiveModel().record(task) &&
                            manager->fileReceiveModel().record(task)->result != ClipboardFileReceiveCopyState::unknow);
                },
                std::chrono::milliseconds(2000));
            if (peer->pending.empty()) {
                done = true;
                break;
            }
            const auto request = peer->pending.front();
            peer->pending.pop_front();
            const auto& clip = request.clip_request();
            VexoPb_ClipboardResponse answer;
            if (clip.has_file_desc_list_request()) {
                task = clip.file_desc_list_request().task_id();
                answer.mutable_file_desc_list_response()->set_task_id(task);
                answer.mutable_file_desc_list_response()->set_segment_count(1);
                answer.mutable_file_desc_list_response()->set_err(vexo_pb::CB_SUCCEEDED);
                peer->answer(request, answer);
                VexoPb_ClipboardRequest segment;
                segment.mutable_desc_segment()->set_task_id(task);
                segment.mutable_desc_segment()->set_segment_id(1);
                auto* descriptor = segment.mutable_desc_segment()->add_file_descs();
                descriptor->set_file_name("big.bin");
                descriptor->set_file_size(kFileSize);
                descriptor->set_file_attributes(128);
                manager->dispatchClipRequest(segment);
                loop->runUntil([&] { return manager->fileReceiveModel().record(task)->emptyFileName.has_value(); });
                const auto name = *manager->fileReceiveModel().record(task)->emptyFileName;
                std::ofstream(root / "home/Desktop" / name);
                watcher->created((root / "home/Desktop" / name).string());
            } else if (clip.has_file_contents_request()) {
                auto* contents = answer.mutable_file_contents_response();
                contents->set_task_id(task);
                contents->set_data(piece.data(), clip.file_contents_request().requested_len());
                contents->set_err(vexo_pb::CB_SUCCEEDED);
                peer->answer(request, answer);
                peak = std::max(peak, residentKiB("VmRSS:") - before);
            }
        }
        growth = residentKiB("VmRSS:") - before;
        loop->drain();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFileSize));
    state.counters["rss_growth_MiB"] = double(growth) / 1024;
    state.counters["rss_peak_growth_MiB"] = double(peak) / 1024;
    state.counters["written_GiB"] = double(fs::file_size(root / "home/Desktop/big.bin")) / double(kFileSize);
    FileWatcher::setShared(nullptr);
    Paths::setRootForTesting({});
    fs::remove_all(root);
}

BENCHMARK(pasteOneGiB)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
