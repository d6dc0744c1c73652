// A peer's clipboard traffic as the manager of a session takes it: requests, answers to the program's own requests
// and passing time, in any order. Whatever comes, every operation ends once its time-outs have passed.
#include "Common/Clipboard/Manager/ClipboardManager.h"
#include "Common/Clipboard/Manager/ClipboardSessionSupport.h"
#include "Common/Tools/ProtobufFileApi/PbRpcManager.h"
#include "Platform/FileWatcher.h"
#include "Platform/MainQueueDriver.h"
#include "Platform/Paths.h"
#include "Platform/TestMainLoop.h"
#include "Platform/fake/FakePasteboard.h"
#include "Proto/FeatureLevels.h"
#include "Proto/VexoPb.h"
#include "fuzz/support/FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unistd.h>

namespace {

TestMainLoop& loop() {
    static auto driver = [] {
        auto made = std::make_shared<TestMainLoop>();
        installMainQueueDriver(made);
        // A completed file list makes a placeholder: never in the user's own folders.
        char folder[] = "/tmp/velkor-fuzz-XXXXXX";
        if (::mkdtemp(folder))
            Paths::setRootForTesting(folder);
        FileWatcher::setShared(nullptr);
        return made;
    }();
    return *driver;
}

class Session final : public ClipboardDelegate {
public:
    Session() {
        rpc->setSendContent([this](const VexoPb_Message& message, const PbRpcRequest&) {
            lastRequestId = message.rpc_request().request_header().request_id();
            return 0;
        });
    }
    Promise<VexoPb_RpcResponse> sendClipboardRpc(const VexoPb_RpcRequest& request,
                                                 std::optional<SentProtoBufMessageChannel> channel,
                                                 std::function<void(int)> block) override {
        return ClipboardSessionSupport::sendClipboardRpc(*rpc, request, channel, std::move(block));
    }
    void sendClipboardMessage(const VexoPb_ClipboardResponse&) override {}
    bool windowIsKey() override { return true; }
    std::optional<VexoPb_FeatureFlag> peerFeatureList() override { return rpc->serverFeatureList(); }
    std::optional<std::string> clipboardDeviceId() override { return std::string("device"); }
    void sendClipboardText(const std::string&) override {}
    void clipboardFilesLeftOut(const std::vector<std::string>&) override {}
    void clipboardFilesNotUtf8(const std::vector<std::string>&) override {}
    void clipboardFilesRefused(const std::string&) override {}
    void clipboardPictureTooLarge() override {}

    std::shared_ptr<PbRpcManager> rpc = PbRpcManager::make();
    int64_t lastRequestId = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    TestMainLoop& mainLoop = loop();
    auto pasteboard = std::make_shared<FakePasteboard>();
    auto session = std::make_shared<Session>();
    auto manager = ClipboardManager::make(pasteboard);
    manager->setManagerDelegate(session);
    FeatureLevels levels;
    levels.clipboard = data[0] % 4;
    session->rpc->channelDidReady(levels.toFlag());

    // Chunks: a kind byte, a length byte, then the bytes.
    for (size_t at = 1; at + 2 <= size;) {
        const uint8_t kind = data[at] % 3;
        const size_t length = std::min<size_t>(data[at + 1], size - at - 2);
        const std::string_view bytes(reinterpret_cast<const char*>(data + at + 2), length);
        at += 2 + length;
        if (kind == 0) {
            VexoPb_ClipboardRequest request;
            if (request.ParseFromArray(bytes.data(), int(bytes.size())))
                manager->dispatchClipRequest(request);
        } else if (kind == 1) {
            VexoPb_RpcResponse answer;
            if (answer.mutable_clip_response()->ParseFromArray(bytes.data(), int(bytes.size()))) {
                answer.mutable_response_header()->set_request_id(session->lastRequestId);
                session->rpc->deliverAnswer(answer);
            }
        } else {
            mainLoop.advance(double(length));
        }
        mainLoop.drain();
    }
    // Each waiting operation may take its full time-out once it starts.
    for (int round = 0; round < 100000 && (manager->receiveCopyOperationQueue().operationCount() > 0 ||
                                           manager->uploadCopyOperationQueue().operationCount() > 0);
         ++round) {
        mainLoop.advance(31);
        mainLoop.drain();
    }
    FUZZ_CHECK(manager->receiveCopyOperationQueue().operationCount() == 0);
    FUZZ_CHECK(manager->uploadCopyOperationQueue().operationCount() == 0);
    return 0;
}
