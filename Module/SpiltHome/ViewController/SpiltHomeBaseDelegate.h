#pragma once

#include "Module/SpiltHome/ViewController/SpiltHomeBaseProtocol.h"
#include "Module/SpiltHome/ViewModel/SpiltHomeConnectionState.h"
#include "Module/SpiltHome/ViewModel/SpiltHomeViewModel.h"
#include "Module/SwitchDevice/SwitchDeviceItemData.h"

#include <memory>
#include <optional>
#include <vector>

namespace Ruvane {
class ViewController;
}

// The home view controller as its pages and sheets see it.
class SpiltHomeBaseDelegate {
public:
    virtual ~SpiltHomeBaseDelegate() = default;
    virtual void addListen(const std::shared_ptr<SpiltHomeBaseProtocol>& page) = 0;
    virtual void removeListen(const SpiltHomeBaseProtocol* page) = 0;
    // The sidebar's choice.
    virtual void showPage(const SwitchDeviceItemData& item) = 0;
    // A sheet reports that it closes (event 13 carrying the sheet).
    virtual void dismissPresentedPages(const SpiltHomeEvent& event) = 0;
    virtual void handleViewModelCallback(SpiltHomeViewModelCallbackType type) = 0;
    // The registered pages of a kind that are still alive.
    [[nodiscard]] virtual std::vector<std::shared_ptr<SpiltHomeBaseProtocol>> listenPages(SpiltHomePageType) const {
        return {};
    }
    // Opens the settings window, or brings it forward.
    virtual void showAppSettingWindow() {}
    // The sidebar's history sets the toolbar's back and forward buttons (true = disabled).
    virtual void setHistoryButtonsDisabled(bool /*back*/, bool /*forward*/) {}
    // The sidebar's retry: reconnects the home connection when it failed.
    virtual void retryHomeConnection() = 0;
    // The current state of the home's own connection; nothing while the home has no connection model.
    [[nodiscard]] virtual std::optional<SpiltHomeConnectionState> homeConnectionState() const { return std::nullopt; }
    // Where pages present their sheets.
    virtual Ruvane::ViewController& presentingController() = 0;
};
