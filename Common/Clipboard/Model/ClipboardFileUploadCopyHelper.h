#pragma once

#include "Platform/DispatchQueue.h"
#include "Platform/Promise.h"
#include "Proto/VexoPb.h"

#include <string>

// Reads the chunks of local files the peer asks for, one at a time on its own queue.
class ClipboardFileUploadCopyHelper final {
public:
    static constexpr char kDomain[] = "readFileChunk";
    static constexpr int kMissingCode = 100006;
    static constexpr int kOutOfRangeCode = 100007;
    static constexpr int kEmptyReadCode = 100008;

    // The bytes from `pos_offset`, at most `requested_len` of them; fails when nothing can be read there.
    [[nodiscard]] Promise<std::string> readFileChunk(const std::string& path,
                                                     const VexoPb_ClipboardFileContentsRequest& request);

private:
    DispatchQueue readFileChunkQueue_{"com.vexo.clipboard.file.upload.copy.helper"};
};
