// What the peer sends a download: the send answer naming the files, then asks, blocks and completes. Whatever
// it names, nothing may be written outside the download folder. The input: one byte of conflict answer, then
// chunks of a two-byte big-endian length and that many bytes, the first a serialised send answer, each further
// one a serialised request (the length's top bit set: keep the request's own task id).
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferDelegate.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferDownloadOperation.h"
#include "Platform/OperationQueue.h"
#include "Platform/TestMainLoop.h"
#include "fuzz/support/FuzzCheck.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

TestMainLoop& loop() {
    static auto driver = [] {
        auto made = std::make_shared<TestMainLoop>();
        installMainQueueDriver(made);
        return made;
    }();
    return *driver;
}

// A window that answers the send request with the fuzzed answer and drops everything else.
class Window final : public FileTransferDelegate {
public:
    VexoPb_FileTransferSendResponse answer;

    Promise<std::map<int64_t, FileTransferFileConflictHandle>>
    transferFileConflict(const std::vector<FileTransferGrouInfo>&) override {
        return Promise<std::map<int64_t, FileTransferFileConflictHandle>>::fulfilled({});
    }
    Promise<VexoPb_RpcResponse> sendFileTransferRequest(VexoPb_RpcRequest request,
                                                        std::optional<SentProtoBufMessageChannel>,
                                                        std::function<void(int)>) override {
        VexoPb_RpcResponse response;
        if (request.file_transfer_ftp_request().has_send_request())
            *response.mutable_file_transfer_ftp_response()->mutable_send_response() = answer;
        return Promise<VexoPb_RpcResponse>::fulfilled(response);
    }
    void sendFileTransferResponse(const VexoPb_RpcResponse&) override {}
    bool isSupportListCompress() override { return false; }
    void transferSizeIndicator(int64_t, uint64_t) override {}
    bool updateTaskTotalBytes(const std::shared_ptr<FileTransferTaskInfoModel>&) override { return true; }
    void updateTaskFileInfos(const std::shared_ptr<FileTransferTaskInfoModel>&) override {}
    void transferFileProgressDetail(int64_t, const FileTransferOperationFileInfo&, const std::optional<std::string>&,
                                    FileTransferGroupFileStatus) override {}
    void transferProgress(int64_t, uint64_t, float, float, double) override {}
    void transferCompleted(int64_t, const std::string&, const FileTransferResultInfo&) override {}
    void transferFailed(int64_t, const Error&, const FileTransferResultInfo&) override {}
    void transferPaused(int64_t, const FileTransferResultInfo&, bool) override {}
    void waitingTaskPaused(int64_t, bool) override {}
    void transferFileDeleted(FileTransferType, int64_t, const std::string&) override {}
};

// Removed when the process ends.
struct Scratch {
    fs::path root;
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "velkor-fuzz-XXXXXX").string();
        root = mkdtemp(pattern.data());
    }
    ~Scratch() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
};

const fs::path& scratch() {
    static const Scratch folder;
    return folder.root;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    loop();
    if (size < 1)
        return 0;
    std::vector<std::pair<std::string, bool>> chunks;
    for (size_t at = 1; at + 2 <= size;) {
        const size_t header = (size_t(data[at]) << 8) | data[at + 1];
        const size_t length = std::min(header & 0x7fff, size - at - 2);
        chunks.emplace_back(std::string(reinterpret_cast<const char*>(data) + at + 2, length), (header & 0x8000) != 0);
        at += 2 + length;
    }
    if (chunks.empty())
        return 0;
    const fs::path downloads = scratch() / "Downloads";
    const fs::path outside = scratch() / "Outside";
    fs::remove_all(downloads);
    fs::create_directories(downloads);
    fs::create_directories(outside);
    fs::create_directory_symlink(outside, downloads / "link");

    auto window = std::make_shared<Window>();
    if (!window->answer.ParseFromString(chunks[0].first))
        return 0;
    window->answer.set_err(vexo_pb::FT_SUCCEEDED);
    FileTransferGrouInfo task;
    task.transferIndex = 1;
    task.url = ":/x";
    task.localDocumentsPath = downloads.string();
    task.conflictStrategy = static_cast<FileTransferFileConflictHandle>(data[0] % 5);
    auto operation = std::make_shared<FileTransferDownloadOperation>(task);
    operation->delegate = window;
    OperationQueue queue(1, DispatchQueue::main());
    queue.addOperation(operation);
    loop().drain();
    for (size_t i = 1; i < chunks.size(); ++i) {
        VexoPb_FileTransferFtpRequest request;
        if (!request.ParseFromString(chunks[i].first))
            continue;
        if (!chunks[i].second) {
            switch (request.which_case()) {
            case VexoPb_FileTransferFtpRequest::kFileAsk:
                request.mutable_file_ask()->mutable_id()->set_task_id(operation->taskId());
                break;
            case VexoPb_FileTransferFtpRequest::kFileBlock:
                request.mutable_file_block()->mutable_id()->set_task_id(operation->taskId());
                break;
            case VexoPb_FileTransferFtpRequest::kComplete:
                request.mutable_complete()->mutable_id()->set_task_id(operation->taskId());
                break;
            default:
                break;
            }
        }
        operation->receivePeerRequest(request);
        loop().drain();
    }
    operation->cancelTransfer(false);
    loop().drain();
    FUZZ_CHECK(fs::is_empty(outside));
    for (const auto& entry : fs::directory_iterator(scratch()))
        FUZZ_CHECK(entry.path().filename() == "Downloads" || entry.path().filename() == "Outside");
    return 0;
}
