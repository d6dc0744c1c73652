#pragma once

#include "Common/Clipboard/Operation/ClipboardOperationType.h"

#include <cstdint>
#include <optional>
#include <string>

// One entry of a copied set of files: a local file (folder, url) or a remote one (the other fields).
struct ClipboardTaskFileUlrItemData {
    std::optional<std::string> folder;
    std::optional<std::string> url;
    std::string file;
    uint64_t fileSize = 0;
    bool isDirectory = false;
    uint64_t lastWriteTime = 0;
    ClipboardFileReceiveCopyState result = ClipboardFileReceiveCopyState::unknow;
};
