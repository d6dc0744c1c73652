#include "Common/Clipboard/Manager/ClipboardPasteWindows.h"

namespace {

// Installed once at launch on the main thread, read there afterwards.
std::shared_ptr<ClipboardPasteWindows>& installed() {
    static std::shared_ptr<ClipboardPasteWindows> windows;
    return windows;
}

} // namespace

std::shared_ptr<ClipboardPasteWindows> ClipboardPasteWindows::shared() {
    return installed();
}

void ClipboardPasteWindows::setShared(std::shared_ptr<ClipboardPasteWindows> windows) {
    installed() = std::move(windows);
}
