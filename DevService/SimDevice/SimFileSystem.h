#pragma once

#include "Proto/FeatureLevels.h"
#include "Proto/VexoPb.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// The file system of a simulated device, kept in a temporary folder and named with Windows paths: drive "C:" is
// the folder's "C" and ":/Default" its Default folder. It answers the program's listings, file operations and
// uploads (into temporary files per task_unique_id, so the bytes on disk are the resume point), and pushes
// downloads in blocks of 204800 bytes: on the file channel 0.002 s after the previous block was taken when the
// program speaks the speedy variant, else after each block confirm. Everything goes out on the text channel but
// those blocks. Messages arrive on the device's queue; hooks and accessors may be called from any thread.
class SimFileSystem final {
public:
    using Request = VexoPb_FileTransferFtpRequest;
    // Stamped send to a peer on a channel; the channel's result (0: taken).
    using Send = std::function<int32_t(uint32_t peer, uint32_t channel, VexoPb_Message message)>;
    // Runs the work on the device's queue after the delay, in seconds on the dispatch clock.
    using After = std::function<void(double seconds, std::function<void()> work)>;

    static constexpr std::size_t kBlockSize = 204800;
    static constexpr double kSpeedyInterval = 0.002;
    static constexpr double kRefusedRetryInterval = 0.01;
    // Larger blocks are refused rather than written.
    static constexpr std::size_t kMaxBlockBytes = 16u << 20;

    SimFileSystem(Send send, After after, std::function<FeatureLevels()> levels);
    ~SimFileSystem();
    SimFileSystem(const SimFileSystem&) = delete;
    SimFileSystem& operator=(const SimFileSystem&) = delete;

    // A file-transfer request of the program, or its answer to one of the device's pushes; false for anything else.
    bool handle(uint32_t peer, uint32_t channel, const VexoPb_Message& message);

    // The host folder behind "C:\".
    [[nodiscard]] std::filesystem::path driveFolder() const;
    // The host folder behind ":/Default" (C:\Default).
    [[nodiscard]] std::filesystem::path defaultFolder() const;
    // The host path of a device path; nothing for the drive list ":/" and for paths that leave the drive.
    [[nodiscard]] std::optional<std::filesystem::path> hostPath(std::string_view devicePath) const;
    [[nodiscard]] std::string devicePath(const std::filesystem::path& host) const;
    // Where the temporary files of an upload task lie.
    [[nodiscard]] std::filesystem::path uploadTempFolder(const std::string& taskUniqueId) const;

    // Answers of requests of this member carry the error from now on (FT_SUCCEEDED or nothing clears it).
    void setFailure(Request::WhichCase request, std::optional<vexo_pb::FileTransferError> error);
    // Requests of this member are not answered.
    void setWithholds(Request::WhichCase request, bool withholds);
    // The answers of the requests the rule picks wait, in order of arrival, until releaseHeld(). The rule runs on
    // the device's queue for every request until then.
    void holdAnswers(std::function<bool(const Request&)> rule);
    // Drops the rule and sends the answers it held back.
    void releaseHeld();
    // The per-file completes of downloads carry this error (nothing: FT_SUCCEEDED).
    void setDownloadCompleteError(std::optional<vexo_pb::FileTransferError> error);
    // A run stops moving data after this many bytes (blocks pushed for a download, confirmed for an upload) and
    // waits for the program to pause or cancel it.
    void setPausePoint(std::optional<uint64_t> bytes);

    // The requests of the program, in order of arrival.
    [[nodiscard]] std::vector<Request> receivedRequests() const;
    // Task ids of the downloads still pushing or waiting for an answer.
    [[nodiscard]] std::vector<int32_t> activeDownloads() const;

    // The transfers under way (SimFileSystem+Tasks.h).
    struct Outgoing;
    struct Incoming;

private:
    // Queue only.
    void answerRequest(uint32_t peer, const VexoPb_Message& message);
    void answer(uint32_t peer, const VexoPb_Message& request, VexoPb_FileTransferFtpResponse response);
    // The channel's result.
    int32_t push(uint32_t peer, Request request, uint32_t channel = 0);
    [[nodiscard]] std::optional<vexo_pb::FileTransferError> failureFor(Request::WhichCase request) const;
    [[nodiscard]] bool withholds(Request::WhichCase request) const;
    [[nodiscard]] static std::string hexName(const std::string& text);
    // The temporary file of an upload's file, within a folder's name limit at any length of its path.
    [[nodiscard]] static std::string uploadTempName(const std::string& relPath);

    VexoPb_FileTransferFtpResponse readDir(const VexoPb_ReadDir& request);
    VexoPb_FileTransferFtpResponse createDir(const VexoPb_FileDirCreate& request);
    VexoPb_FileTransferFtpResponse rename(const VexoPb_FileRename& request);
    VexoPb_FileTransferFtpResponse removeFile(const VexoPb_FileRemoveFile& request);
    VexoPb_FileTransferFtpResponse removeDir(const VexoPb_FileRemoveDir& request);
    VexoPb_FileTransferFtpResponse fileExist(const VexoPb_FileExist& request);
    VexoPb_FileTransferFtpResponse clearSendTemp(const VexoPb_ClearSendTemp& request);

    // Uploads (SimFileSystem+Upload.cpp).
    VexoPb_FileTransferFtpResponse receiveRequest(uint32_t peer, const VexoPb_FileTransferReceiveRequest& request);
    VexoPb_FileTransferFtpResponse uploadAsk(const VexoPb_FileTransferAsk& ask);
    std::optional<VexoPb_FileTransferFtpResponse> uploadBlock(const VexoPb_FileTransferBlock& block);
    VexoPb_FileTransferFtpResponse uploadComplete(const VexoPb_FileTransferComplete& complete);
    VexoPb_FileTransferFtpResponse taskComplete(const VexoPb_FileTransferComplete& complete);

    // Downloads (SimFileSystem+Download.cpp).
    VexoPb_FileTransferFtpResponse sendRequest(uint32_t peer, const VexoPb_FileTransferSendRequest& request);
    void answerReceived(const VexoPb_FileTransferFtpResponse& response);
    void askNextFile(Outgoing& task);
    void pushBlock(int32_t taskId);
    void finishFile(Outgoing& task);

    Send send_;
    After after_;
    std::function<FeatureLevels()> levels_;
    std::filesystem::path root_;

    mutable std::mutex mutex_; // hooks and records
    std::map<Request::WhichCase, vexo_pb::FileTransferError> failures_;
    std::set<Request::WhichCase> withheld_;
    struct HeldAnswer {
        uint32_t peer;
        VexoPb_Message request;
        VexoPb_FileTransferFtpResponse response;
    };
    std::function<bool(const Request&)> holdRule_;
    std::vector<HeldAnswer> held_;
    std::optional<vexo_pb::FileTransferError> downloadCompleteError_;
    std::optional<uint64_t> pausePoint_;
    std::vector<Request> received_;
    std::set<int32_t> activeDownloads_;

    // Queue only.
    std::map<int32_t, std::unique_ptr<Outgoing>> outgoing_;
    std::map<int32_t, std::unique_ptr<Incoming>> incoming_;
    int64_t nextRequestId_ = 2000000;
};
