#pragma once

#include "Module/NowDevice/ViewModel/NowDeviceCellDelegate.h"

#include <functional>
#include <string>
#include <vector>

// Records what the page's parts ask of the page, in order.
class RecordingCellDelegate final : public NowDeviceCellDelegate {
public:
    void joinRoom() override { record("joinRoom"); }
    void showControlledWindow() override { record("showControlledWindow"); }
    void showFileTransferWindow() override { record("showFileTransferWindow"); }
    void wakeOnLanCurrentDevice() override { record("wakeOnLanCurrentDevice"); }
    void disconnectControlled(const std::string& client) override { record("disconnect:" + client); }
    void disconnectAllControlled() override { record("disconnectAll"); }
    void quickLaunch(const LaunchAppInfo& info) override { record("launch:" + info.info.dapp_id()); }
    void showAddAppAlert() override { record("addApp"); }
    void showAppManagePage(const std::vector<std::shared_ptr<ApplicationItemModel>>& apps) override {
        record("manage:" + std::to_string(apps.size()));
    }
    void closeWakeOnLanFail() override { record("closeWakeOnLanFail"); }

    std::vector<std::string> calls;
    // Run after each call is recorded: what a page might do at once in answer.
    std::function<void()> onCall;

private:
    void record(std::string call) {
        calls.push_back(std::move(call));
        if (onCall)
            onCall();
    }
};
