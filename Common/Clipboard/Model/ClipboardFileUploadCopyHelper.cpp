#include "Common/Clipboard/Model/ClipboardFileUploadCopyHelper.h"

#include "Common/Log/Log.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferFileUntil.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

Promise<std::string> ClipboardFileUploadCopyHelper::readFileChunk(const std::string& path,
                                                                  const VexoPb_ClipboardFileContentsRequest& request) {
    auto [promise, resolver] = Promise<std::string>::pending();
    const uint64_t offset = request.pos_offset();
    const uint32_t length = request.requested_len();
    readFileChunkQueue_.async([path, offset, length, resolver] {
        std::error_code error;
        if (!std::filesystem::exists(path, error)) {
            resolver.reject(Error(kDomain, kMissingCode));
            return;
        }
        const auto size = FileTransferFileUntil::getFileDetailInfo(path).size;
        if (!size || offset >= *size) {
            resolver.reject(Error(kDomain, kOutOfRangeCode));
            return;
        }
        FileTransferFileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
        if (!file.valid()) {
            resolver.reject(Error(kDomain, errno, "the file cannot be opened"));
            return;
        }
        std::string bytes(size_t(std::min<uint64_t>(length, *size - offset)), '\0');
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t got = ::pread(file.get(), bytes.data() + done, bytes.size() - done, off_t(offset + done));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            done += size_t(got);
        }
        bytes.resize(done);
        Log::verbose("粘贴板-读取本地块-" + std::to_string(done));
        if (bytes.empty())
            resolver.reject(Error(kDomain, kEmptyReadCode));
        else
            resolver.fulfill(std::move(bytes));
    });
    return promise;
}
