#pragma once

#include "Proto/VexoPb.h"

#include <optional>
#include <string>

// One file inside a task. URLs are kept as their absolute text.
struct FileTransferOperationFileInfo {
    // Where the file lies or will lie on this machine, once known.
    std::optional<std::string> localUrl;
    // The file as the task addresses it; for a download, its relative path from the peer made into a file URL.
    std::string url;
    // Exactly as exchanged with the peer.
    VexoPb_FileInfo fileInfo;
};
