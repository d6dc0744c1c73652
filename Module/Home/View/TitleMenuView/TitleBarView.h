#pragma once

#include "Common/UI/BaseView.h"

#include <memory>

class CustomLabel;
class HomeConnectionViewModel;
class NavigationTitleBarDelegate;
class RedDotView;
class TitleBarPopoverViewButton;
namespace Ruvane {
class MacButton;
}

// The strip across the top of the tabbed home window: the product name with a "Beta" tag in its centre and, at the
// right end, the connection, message-centre, user and settings buttons. It lays out and shows state; every click
// goes to its delegate. Dragging it moves the window.
class TitleBarView : public BaseView {
public:
    explicit TitleBarView(QWidget* parent = nullptr);

    // The page hosting the title bar; held weakly, a click after it has gone does nothing.
    std::weak_ptr<NavigationTitleBarDelegate> delegate;

    [[nodiscard]] BaseView* contentView() const { return contentView_; }
    [[nodiscard]] Ruvane::MacButton* userButton() const { return userButton_; }
    [[nodiscard]] Ruvane::MacButton* messagerCenterButton() const { return messagerCenterButton_; }
    [[nodiscard]] RedDotView* redDotView() const { return redDotView_; }
    [[nodiscard]] TitleBarPopoverViewButton* connectState() const { return connectState_; }
    [[nodiscard]] Ruvane::MacButton* setButton() const { return setButton_; }
    [[nodiscard]] CustomLabel* logoTitle() const { return logoTitle_; }
    [[nodiscard]] CustomLabel* betaTitle() const { return betaTitle_; }
    [[nodiscard]] BaseView* bottomLine() const { return bottomLine_; }

    void clickButton(Ruvane::MacButton* sender);
    // The connection button follows this model from now on; every observer the state had before is dropped.
    void bindConnection(const std::shared_ptr<HomeConnectionViewModel>& model);
    void resetSelection();
    void updateUnreadCount(int count);
    [[nodiscard]] bool mouseDownCanMoveWindow() const override { return true; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void setupViews();
    void layoutViews();
    void layoutRedDot();

    BaseView* contentView_;
    Ruvane::MacButton* userButton_ = nullptr;
    Ruvane::MacButton* messagerCenterButton_ = nullptr;
    RedDotView* redDotView_ = nullptr;
    TitleBarPopoverViewButton* connectState_ = nullptr;
    Ruvane::MacButton* setButton_ = nullptr;
    CustomLabel* logoTitle_ = nullptr;
    CustomLabel* betaTitle_ = nullptr;
    BaseView* bottomLine_ = nullptr;
};
