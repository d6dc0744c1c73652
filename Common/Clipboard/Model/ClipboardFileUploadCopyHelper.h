#pragma once

#include "Platform/DispatchQueue.h"
#include "Platform/Promise.h"
#include "Proto/VexoPb.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

// Reads the chunks of local files the peer asks for, one at a time on its own queue.
class ClipboardFileUploadCopyHelper final {
public:
    static constexpr char kDomain[] = "readFileChunk";
    static constexpr int kMissingCode = 100006;
    static constexpr int kOutOfRangeCode = 100007;
    static constexpr int kEmptyReadCode = 100008;

    ClipboardFileUploadCopyHelper();
    // Reads not answered yet are answered with an abandoned promise, here, on the owner's thread.
    ~ClipboardFileUploadCopyHelper();
    ClipboardFileUploadCopyHelper(const ClipboardFileUploadCopyHelper&) = delete;
    ClipboardFileUploadCopyHelper& operator=(const ClipboardFileUploadCopyHelper&) = delete;

    // The bytes from `pos_offset`, at most `requested_len` of them; fails when nothing can be read there.
    [[nodiscard]] Promise<std::string> readFileChunk(const std::string& path,
                                                     const VexoPb_ClipboardFileContentsRequest& request);

private:
    // The answers the reads still owe. A read held in a hung mount may return after the helper, or the whole
    // program, is gone: it then finds its answer taken and leaves.
    struct Unanswered {
        std::mutex mutex;
        uint64_t next = 0;
        std::map<uint64_t, Resolver<std::string>> reads;
    };

    std::shared_ptr<Unanswered> unanswered_;
    // Left, not drained, when the helper goes: closing the window never waits for a read in a hung mount.
    DispatchQueue readFileChunkQueue_{"com.vexo.clipboard.file.upload.copy.helper", DispatchQueue::Attributes::serial,
                                      DispatchQueue::Ending::leave};
};
