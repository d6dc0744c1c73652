#pragma once

#include "Common/Clipboard/Manager/ClipboardPasteWindows.h"

#include <functional>
#include <vector>

class PasteFileProcessView;
class PasteFileProcessWindowController;

// The paste-progress windows of the program. The controllers live in a list the program owns: `adopt` hands a
// new one over, `controllers` reads the list in order, `release` drops the entries of a task.
class PasteFileProcessWindows final : public ClipboardPasteWindows {
public:
    struct List {
        std::function<void(PasteFileProcessWindowController*)> adopt;
        std::function<std::vector<PasteFileProcessWindowController*>()> controllers;
        std::function<void(uint32_t taskId)> release;
    };

    explicit PasteFileProcessWindows(List list) : list_(std::move(list)) {}

    void show(const ClipboardFileReceiveCopyTaskData& input) override;
    void updateProcess(uint32_t taskId, const ClipboardFileReceiveCopyTaskProcessData& processData) override;
    void updateResult(uint32_t taskId, ClipboardFileReceiveCopyState state) override;
    void close(uint32_t taskId) override;
    void closeDevice(const std::string& deviceId) override;
    void remove(uint32_t taskId) override;
    void showWatchLimited(const std::string& deviceId) override;
    void showPasteUnwatched(const std::string& deviceId) override;

    // The first window of the task.
    [[nodiscard]] PasteFileProcessWindowController* find(uint32_t taskId) const;

private:
    // The device's one notice window, its lines set by `fill`.
    void showNotice(const std::string& deviceId, void (*fill)(PasteFileProcessView&));

    List list_;
};
