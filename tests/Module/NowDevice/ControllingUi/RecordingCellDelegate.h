#pragma once

#include "Module/NowDevice/ViewModel/NowDeviceCellDelegate.h"

#include <string>
#include <vector>

// Records what the page's parts ask of the page, in order.
class RecordingCellDelegate final : public NowDeviceCellDelegate {
public:
    void joinRoom() override { calls.push_back("joinRoom"); }
    void showControlledWindow() override { calls.push_back("showControlledWindow"); }
    void showFileTransferWindow() override { calls.push_back("showFileTransferWindow"); }
    void wakeOnLanCurrentDevice() override { calls.push_back("wakeOnLanCurrentDevice"); }
    void disconnectControlled(const std::string& client) override { calls.push_back("disconnect:" + client); }
    void disconnectAllControlled() override { calls.push_back("disconnectAll"); }
    void quickLaunch(const LaunchAppInfo& info) override { calls.push_back("launch:" + info.info.dapp_id()); }
    void showAddAppAlert() override { calls.push_back("addApp"); }
    void showAppManagePage(const std::vector<std::shared_ptr<ApplicationItemModel>>& apps) override {
        calls.push_back("manage:" + std::to_string(apps.size()));
    }
    void closeWakeOnLanFail() override { calls.push_back("closeWakeOnLanFail"); }

    std::vector<std::string> calls;
};
