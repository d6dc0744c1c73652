#include "Module/PasteFile/ViewController/PasteFileProcessWindows.h"

#include "Module/PasteFile/View/PasteFileProcessView.h"
#include "Module/PasteFile/ViewController/PasteFileProcessViewController.h"
#include "Module/PasteFile/ViewController/PasteFileProcessWindowController.h"

PasteFileProcessWindowController* PasteFileProcessWindows::find(uint32_t taskId) const {
    for (auto* controller :
         list_.controllers ? list_.controllers() : std::vector<PasteFileProcessWindowController*>{}) {
        if (controller && controller->input() && controller->input()->taskId == taskId)
            return controller;
    }
    return nullptr;
}

void PasteFileProcessWindows::show(const ClipboardFileReceiveCopyTaskData& input) {
    auto* controller = new PasteFileProcessWindowController(input);
    if (list_.adopt)
        list_.adopt(controller);
    controller->showWindow();
}

void PasteFileProcessWindows::updateProcess(uint32_t taskId, const ClipboardFileReceiveCopyTaskProcessData& data) {
    if (auto* controller = find(taskId))
        controller->contentVC().processView().updateProcess(data);
}

void PasteFileProcessWindows::updateResult(uint32_t taskId, ClipboardFileReceiveCopyState state) {
    if (auto* controller = find(taskId))
        controller->contentVC().processView().updateResult(state);
}

void PasteFileProcessWindows::close(uint32_t taskId) {
    if (auto* controller = find(taskId); controller && controller->window())
        controller->window()->close();
}

void PasteFileProcessWindows::closeDevice(const std::string& deviceId) {
    for (auto* controller :
         list_.controllers ? list_.controllers() : std::vector<PasteFileProcessWindowController*>{}) {
        if (controller && controller->input() && controller->input()->deviceId == deviceId && controller->window())
            controller->window()->close();
    }
}

void PasteFileProcessWindows::remove(uint32_t taskId) {
    if (list_.release)
        list_.release(taskId);
}

void PasteFileProcessWindows::showWatchLimited(const std::string& deviceId) {
    showNotice(deviceId, [](PasteFileProcessView& view) { view.showWatchLimited(); });
}

void PasteFileProcessWindows::showPasteUnwatched(const std::string& deviceId) {
    showNotice(deviceId, [](PasteFileProcessView& view) { view.showPasteUnwatched(); });
}

void PasteFileProcessWindows::showNotice(const std::string& deviceId, void (*fill)(PasteFileProcessView&)) {
    bool otherOpen = false;
    for (auto* controller :
         list_.controllers ? list_.controllers() : std::vector<PasteFileProcessWindowController*>{}) {
        if (!controller || !controller->input() || controller->input()->taskId != 0 || !controller->window() ||
            !controller->window()->isVisible())
            continue;
        // The latest of the device's notices is the one shown.
        if (controller->input()->deviceId == deviceId) {
            fill(controller->contentVC().processView());
            return;
        }
        otherOpen = true;
    }
    // A notice belongs to no task, so no task's end releases it: earlier, closed ones go now.
    if (!otherOpen && list_.release)
        list_.release(0);
    ClipboardFileReceiveCopyTaskData input;
    input.deviceId = deviceId;
    auto* controller = new PasteFileProcessWindowController(input);
    fill(controller->contentVC().processView());
    if (list_.adopt)
        list_.adopt(controller);
    controller->showWindow();
}
