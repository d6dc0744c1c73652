#pragma once

#include "Common/Clipboard/Operation/ClipboardFileReceiveCopyTaskData.h"
#include "Common/Clipboard/Operation/ClipboardFileReceiveCopyTaskProcessData.h"

#include <cstdint>
#include <memory>
#include <string>

// The paste-progress windows as the clipboard managers drive them, one per pasted task, found by task id. Main
// thread. Closing a window, whatever closes it, posts "pasteFileProcessWindowClose" with its task id.
class ClipboardPasteWindows {
public:
    virtual ~ClipboardPasteWindows() = default;

    virtual void show(const ClipboardFileReceiveCopyTaskData& input) = 0;
    virtual void updateProcess(uint32_t taskId, const ClipboardFileReceiveCopyTaskProcessData& processData) = 0;
    virtual void updateResult(uint32_t taskId, ClipboardFileReceiveCopyState state) = 0;
    virtual void close(uint32_t taskId) = 0;
    // Closes every window of the device's tasks.
    virtual void closeDevice(const std::string& deviceId) = 0;
    // Forgets the task's windows once they closed.
    virtual void remove(uint32_t taskId) = 0;
    // Tells that pastes into some folders go unseen (the watch reached its limit): one window per device, which
    // belongs to no task and closes with the device's others.
    virtual void showWatchLimited(const std::string& deviceId) = 0;
    // Tells that a paste went into a folder the watch does not cover, as that notice does.
    virtual void showPasteUnwatched(const std::string& deviceId) = 0;

    // The windows the program installed at launch; nothing before that (no window is shown then).
    [[nodiscard]] static std::shared_ptr<ClipboardPasteWindows> shared();
    static void setShared(std::shared_ptr<ClipboardPasteWindows> windows);
};
