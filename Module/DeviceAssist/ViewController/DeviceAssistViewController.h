#pragma once

#include "Module/DeviceAssist/ViewModel/DeviceAssistViewModel.h"
#include "Module/SpiltHome/ViewController/SpiltHomeBaseViewController.h"

#include <QPointer>
#include <memory>

class DeviceAssistView;
class LocalKeyDownMonitor;

// The assistance page of the home window: the form, its model, and Return in the home window as the start button.
class DeviceAssistViewController final : public SpiltHomeBaseViewController, public DeviceAssistPage {
public:
    DeviceAssistViewController();
    ~DeviceAssistViewController() override;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewDidAppear() override;
    void viewWillDisappear() override;

    [[nodiscard]] SpiltHomePageType pageType() const override { return SpiltHomePageType::deviceAssist; }
    void reloadData() override {}
    void startLocalMonitor() override;
    void stopListen() override;
    [[nodiscard]] std::optional<std::string> pageTitle() const override { return "newUI_assistance"; }

    // DeviceAssistPage.
    void setConnecting(bool connecting) override;
    void historyDidChange(bool showHistoryButton) override;

    [[nodiscard]] DeviceAssistView* deviceAssistView() const;
    [[nodiscard]] const std::shared_ptr<DeviceAssistViewModel>& deviceAssistModel() const { return model_; }
    [[nodiscard]] bool hasLocalMonitor() const { return localKeyboardMonitor_ != nullptr; }

private:
    QPointer<DeviceAssistView> deviceAssistView_;
    std::shared_ptr<DeviceAssistViewModel> model_;
    std::unique_ptr<LocalKeyDownMonitor> localKeyboardMonitor_;
};
