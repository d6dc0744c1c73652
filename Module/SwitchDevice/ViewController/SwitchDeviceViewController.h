#pragma once

#include "Module/SpiltHome/ViewController/SpiltHomeBaseViewController.h"
#include "Module/SwitchDevice/SwitchDeviceConnectionNotice.h"
#include "Module/SwitchDevice/SwitchDeviceViewModel.h"

#include <QPointer>
#include <memory>

class AutoHideShadowLine;
class HomeConnectionFailNoticeView;
class SwitchDeviceView;
namespace Ruvane {
class Animation;
}

// The home window's sidebar: the own devices, the all-devices row and the assistance entry, the back/forward
// history the toolbar walks, and the notice of a failed home connection that slides in above the list.
class SwitchDeviceViewController final : public SpiltHomeBaseViewController, public SwitchDeviceConnectionNotice::Host {
public:
    // The home window's title area above the list.
    static constexpr int kTitleAreaHeight = 48;
    static constexpr double kSlideSeconds = 0.3;

    SwitchDeviceViewController();
    ~SwitchDeviceViewController() override;

    void loadView() override;
    void viewDidLoad() override;
    [[nodiscard]] SpiltHomePageType pageType() const override { return SpiltHomePageType::switchDevice; }
    void reloadData() override;
    void receiveHomeEvent(const SpiltHomeEvent& event) override;

    void refreshSidebar();
    [[nodiscard]] SwitchDeviceView* switchDeviceView() const { return switchDeviceView_; }
    [[nodiscard]] HomeConnectionFailNoticeView* connectionView();
    [[nodiscard]] SwitchDeviceViewModel& switchDeviceModel() { return switchDeviceModel_; }
    [[nodiscard]] SwitchDeviceConnectionNotice& notice() { return notice_; }

    // SwitchDeviceConnectionNotice::Host.
    void applyState(SpiltHomeConnectionState state) override;
    void setNoticeShown(bool shown) override;
    void setHint(const std::string& text) override;
    void setCountDown(int64_t seconds) override;
    void retryConnection() override;

private:
    void setupViews();
    void layoutContainer(double shownFraction);

    SwitchDeviceViewModel switchDeviceModel_;
    SwitchDeviceConnectionNotice notice_{*this};
    QWidget* containerView_ = nullptr;
    QPointer<HomeConnectionFailNoticeView> connectionView_;
    SwitchDeviceView* switchDeviceView_ = nullptr;
    AutoHideShadowLine* topLine_ = nullptr;
    double shownFraction_ = 0;
    std::shared_ptr<Ruvane::Animation> slide_;
};
