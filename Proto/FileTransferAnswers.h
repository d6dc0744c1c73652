#pragma once

#include "Proto/FeatureLevels.h"
#include "Proto/VexoPb.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Reading what the device sends in a file-transfer session: answers to the client's requests, file lists and the
// requests it pushes during a download.
class FileTransferAnswers final {
public:
    // The answer member that belongs to a request member; WHICH_NOT_SET for dir_size_read, which has none.
    [[nodiscard]] static VexoPb_FileTransferFtpResponse::WhichCase
    answerCase(VexoPb_FileTransferFtpRequest::WhichCase request);

    struct Judgement {
        enum class Outcome {
            succeeded,
            // No file-transfer answer, or not the member paired with the request.
            unexpectedAnswer,
            // The outcome field says anything but FT_SUCCEEDED; its number is the failure code.
            failed,
        };
        Outcome outcome = Outcome::unexpectedAnswer;
        int32_t failureCode = 0;

        [[nodiscard]] bool succeeded() const { return outcome == Outcome::succeeded; }
    };
    // In order: the RPC answer must hold a file-transfer answer, that answer the member paired with the request,
    // and its outcome field FT_SUCCEEDED (0 included, anything else fails). file_exist_response has no outcome.
    [[nodiscard]] static Judgement judge(const VexoPb_RpcResponse& response,
                                         VexoPb_FileTransferFtpRequest::WhichCase request);

    // A listing's entries: from the compressed dir_data when the device takes compressed lists, else from
    // entries; a dir_data that does not inflate or decode is an empty listing.
    [[nodiscard]] static std::vector<VexoPb_FileEntry> listingEntries(const VexoPb_FileDirectory& listing,
                                                                      const FeatureLevels& peer);
    // The files a send response announces, chosen the same way between list_data and files.
    [[nodiscard]] static std::vector<VexoPb_FileInfo> sendResponseFiles(const VexoPb_FileTransferSendResponse& answer,
                                                                        const FeatureLevels& peer);
    // The names the user must resolve before an upload: the results that have a same-named item.
    [[nodiscard]] static std::vector<std::string> conflictingNames(const VexoPb_FileExistResponse& answer);

    // The file-transfer request an envelope from the device carries, when it carries one with a member set.
    [[nodiscard]] static const VexoPb_FileTransferFtpRequest* pushedRequest(const VexoPb_Message& envelope);
    // Whether a running download acts on a pushed request: an ask, a block, a completion or a size report of
    // the download's own task (a missing id counts as task 0).
    [[nodiscard]] static bool belongsToDownload(const VexoPb_FileTransferFtpRequest& request,
                                                std::optional<int32_t> downloadTask);

    static constexpr const char* kAskIndexNotFound = "ask fileIndex not find";
    static constexpr const char* kDiskSpaceNotAvailable = "disk space not available";
    // The failure text for an ask of the device during a download, or nothing when the file can come: the index
    // must name one of the `fileCount` files of the send response (1...fileCount; 0 and negative values other than
    // -1 name the first), and what is still to come of the file (all of it, less the `alreadyHeld` bytes a resumed
    // file has on disk) must be smaller than the free space.
    [[nodiscard]] static std::optional<std::string> checkDownloadAsk(const VexoPb_FileTransferAsk& ask,
                                                                     std::size_t fileCount, uint64_t freeSpace,
                                                                     uint64_t alreadyHeld = 0);

    // The key of the text a failed transfer shows, or nullptr for a failure without a text of its own.
    [[nodiscard]] static const char* failureTextKey(int32_t error);
    // Drives and folders open as folders; links to folders do not.
    [[nodiscard]] static bool opensAsFolder(int entryType);
};
