#include "Common/Clipboard/Model/ClipboardFileUploadCopyHelper.h"

#include "Common/Log/Log.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferFileUntil.h"
#include "Platform/ProgramExit.h"

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <unistd.h>
#include <variant>

namespace {

using Chunk = std::variant<std::string, Error>;

Chunk readChunk(const std::string& path, uint64_t offset, uint32_t length) {
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        return Error(ClipboardFileUploadCopyHelper::kDomain, ClipboardFileUploadCopyHelper::kMissingCode);
    const auto size = FileTransferFileUntil::getFileDetailInfo(path).size;
    if (!size || offset >= *size)
        return Error(ClipboardFileUploadCopyHelper::kDomain, ClipboardFileUploadCopyHelper::kOutOfRangeCode);
    FileTransferFileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.valid())
        return Error(ClipboardFileUploadCopyHelper::kDomain, errno, "the file cannot be opened");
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
    return bytes;
}

} // namespace

ClipboardFileUploadCopyHelper::ClipboardFileUploadCopyHelper() : unanswered_(std::make_shared<Unanswered>()) {}

ClipboardFileUploadCopyHelper::~ClipboardFileUploadCopyHelper() {
    std::map<uint64_t, Resolver<std::string>> owed;
    {
        std::lock_guard lock(unanswered_->mutex);
        owed.swap(unanswered_->reads);
    }
}

Promise<std::string> ClipboardFileUploadCopyHelper::readFileChunk(const std::string& path,
                                                                  const VexoPb_ClipboardFileContentsRequest& request) {
    auto [promise, resolver] = Promise<std::string>::pending();
    uint64_t id = 0;
    {
        std::lock_guard lock(unanswered_->mutex);
        id = unanswered_->next++;
        unanswered_->reads.emplace(id, std::move(resolver));
    }
    const uint64_t offset = request.pos_offset();
    const uint32_t length = request.requested_len();
    readFileChunkQueue_.async([unanswered = unanswered_, id, path, offset, length] {
        Chunk chunk = readChunk(path, offset, length);
        const auto pass = ProgramExit::enter();
        if (!pass)
            return;
        std::optional<Resolver<std::string>> resolver;
        {
            std::lock_guard lock(unanswered->mutex);
            const auto found = unanswered->reads.find(id);
            if (found == unanswered->reads.end())
                return;
            resolver = std::move(found->second);
            unanswered->reads.erase(found);
        }
        if (chunk.index() == 1) {
            resolver->reject(std::get<1>(chunk));
            return;
        }
        auto& bytes = std::get<0>(chunk);
        Log::verbose("粘贴板-读取本地块-" + std::to_string(bytes.size()));
        if (bytes.empty())
            resolver->reject(Error(kDomain, kEmptyReadCode));
        else
            resolver->fulfill(std::move(bytes));
    });
    return promise;
}
