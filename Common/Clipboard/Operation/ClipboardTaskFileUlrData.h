#pragma once

#include "Common/Clipboard/Operation/ClipboardTaskFileUlrItemData.h"
#include "Common/Helper/SafeArray.h"

#include <memory>

// The file list of one copied set of files, in insertion order; several threads touch it.
struct ClipboardTaskFileUlrData {
    SafeArray<std::shared_ptr<ClipboardTaskFileUlrItemData>> allUrlList;
};
