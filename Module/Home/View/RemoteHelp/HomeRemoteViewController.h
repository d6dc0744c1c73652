#pragma once

#include "Common/UI/BaseViewController.h"
#include "Module/Home/View/RemoteHelp/RemoteHelpDelegate.h"

#include <memory>

class ConnectOtherView;
class ConnectOtherViewModel;
class MyLabel;
class QWidget;
class ShareView;

// The remote-help page: the connect panel, with a notice under it that this computer itself cannot be assisted.
// It keeps a slot for a share panel and a divider but places neither.
class HomeRemoteViewController final : public BaseViewController, public RemoteHelpDelegate {
public:
    static constexpr int kWidth = 1100;
    static constexpr int kHeight = 704;
    static constexpr int kPanelHeight = 410;
    static constexpr int kNoticeGap = 30;

    // Tests hand in the panel's model; the program's by default.
    explicit HomeRemoteViewController(std::shared_ptr<ConnectOtherViewModel> model = {});
    ~HomeRemoteViewController() override;

    [[nodiscard]] ShareView* shareView() const { return shareView_; }
    [[nodiscard]] QWidget* lineView() const { return lineView_; }
    ConnectOtherView& connectOtherView();
    MyLabel& macInfoLabel();

    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear() override;

    [[nodiscard]] Ruvane::MacNavigationController* remoteHelpNavigationController() const override;

private:
    void layout();

    std::shared_ptr<ConnectOtherViewModel> model_;
    ShareView* shareView_ = nullptr;
    QWidget* lineView_ = nullptr;
    ConnectOtherView* connectOtherView_ = nullptr;
    MyLabel* macInfoLabel_ = nullptr;
};

// The remote-help page, as the tabbed home's title bar opens it.
[[nodiscard]] std::shared_ptr<Ruvane::ViewController> makeRemoteHelpPage();
