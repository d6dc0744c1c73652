#pragma once

#include "Common/Tools/LocalMouse/LocalMouse.h"
#include "Common/UI/BaseView.h"
#include "Common/UI/BaseViewController.h"
#include "Module/ControlDevice/ViewController/RemoteFrameCustomScrollView.h"
#include "Module/ControlEvent/ControlEventPage.h"
#include "Module/ControlEvent/View/ControlEventView.h"
#include "Platform/NotificationToken.h"
#include "Platform/Timer.h"
#include "Ruvane/Geometry.h"

#include <QImage>
#include <QLabel>
#include <QPointer>
#include <memory>
#include <optional>
#include <vector>

class ControlDeviceTopViewController;
class ControlDeviceWindow;
class ControlDeviceWindowController;
class ControlEventManager;
class GamePadControlViewModel;
class QuickUnlockViewModel;

// The page of a control window. From back to front: the remote frame view (added by the window controller), the
// strip, a separator, the scroll view of the original-size mode, the state panel and its arrow, the blurred
// wallpaper shown until the first frame, the network detail, then the input view and the views of later steps
// below the floating ball, and views on top of the ball. The session model drives its views; the page itself
// reacts to its window and to the frame-size reports. Main thread only.
class ControlDeviceViewController final : public BaseViewController, public ControlEventPage {
public:
    static constexpr double kTitleBarHeight = 40;
    static constexpr double kStatePanelWidth = 280;

    ControlDeviceViewController();
    ~ControlDeviceViewController() override;

    void loadView() override;
    void viewDidLoad() override;
    // Render mode, then the observers; the window controller calls it before the window first shows.
    void viewWillAppear();
    void viewDidAppear() override;
    void viewDidDisappear() override;

    // ---- What the window controller calls --------------------------------------------------------------------
    void bindTitleBar(ControlDeviceWindow* window);
    void setControlEventManager(ControlEventManager* manager);
    // The remote frame view goes behind every view of the page.
    void setRemoteFrameView(QWidget* view);
    void showWallpaper();
    void hideConnectStateInfo() override;
    void showWindowButtonsAndFloatingBall();
    void dimTitleBarButtons();
    void showMinimizeSnapshot(const QPixmap& snapshot);
    void hideMinimizeSnapshot();

    // ---- Remote picture (ControlDeviceViewController+RemoteFrame.cpp) -----------------------------------------
    void setScrollView(int renderMode);
    void updateLayoutForControlEventView(double bottom, double right);
    void updateScrollControlEventView();
    void scrollViewDidScroll();
    void remoteFrameSizeDidChange(Ruvane::Size pixels);
    void windowWillEnterFullScreen();
    void windowWillExitFullScreen();
    void windowDidResize();
    void resetStateInfoLayout(bool isFull);
    void updateWindowSizeIfNeed();
    // The widths of the visible vertical and the heights of the visible horizontal scroll bar.
    [[nodiscard]] Ruvane::Size scrollerAllowance() const;

    // ---- Session models of the page ----------------------------------------------------------------------------
    [[nodiscard]] QuickUnlockViewModel& quickUnlockModel();
    [[nodiscard]] bool hasQuickUnlockModel() const { return quickUnlockModel_ != nullptr; }
    [[nodiscard]] GamePadControlViewModel& gamePadViewModel() { return *gamePadViewModel_; }

    // ---- Later steps' views ----------------------------------------------------------------------------------
    // Directly below the floating ball (above the input view and what came before).
    void insertBelowFloatingBall(QWidget* view);
    // Above the ball.
    void addOnTop(QWidget* view);

    // ---- Idle timer of the floating ball ---------------------------------------------------------------------
    void startTimer();
    void noteActivity();

    // ---- ControlEventPage ------------------------------------------------------------------------------------
    [[nodiscard]] LocalMouse& localMouse() override { return localMouse_; }
    [[nodiscard]] double backingScaleFactor() const override;
    [[nodiscard]] bool hasView() const override { return isViewLoaded(); }
    [[nodiscard]] CustomVideoConfig* customVideoConfig() override;
    [[nodiscard]] std::string deviceKey() const override;
    void updateCursorCaptureConfig() override;
    void showToast(const std::string& text, double seconds, double offset) override;
    [[nodiscard]] std::optional<ExitGameModeGeometry> exitGameModeGeometry() const override;
    [[nodiscard]] bool pointerOverInputView() const override;
    void useSystemCursor() override;
    void setInputViewCursor(const LocalCursor& cursor) override;
    void stopInputViewMonitor() override;
    void noActionForFloatingBall() override {}
    [[nodiscard]] bool isFullScreenAnimating() const override;
    void toggleFullScreen() override;
    void floatingBallHiddenChanged(bool wasHidden) override { (void)wasHidden; }
    void switchScreen(bool isNext) override;

    [[nodiscard]] ControlDeviceWindowController* windowController() const;
    [[nodiscard]] ControlDeviceTopViewController& controlTitleBarController();
    [[nodiscard]] ControlEventView* controlEventView() const { return controlEventView_; }
    [[nodiscard]] RemoteFrameCustomScrollView* scrollView() const { return scrollView_; }
    [[nodiscard]] QWidget* scrollEmptyView() const { return scrollEmptyView_; }
    [[nodiscard]] QWidget* wallpaperView() const { return wallpaperView_; }
    // The blurred wallpaper on show; none before it is loaded and after the first frame.
    [[nodiscard]] const std::optional<QImage>& wallpaperBlurImage() const { return wallpaperBlurImage_; }
    [[nodiscard]] QWidget* bottomLine() const { return bottomLine_; }
    [[nodiscard]] QWidget* connectStateInfo() const { return connectStateInfo_; }
    [[nodiscard]] double inputViewTop() const { return inputTop_; }
    [[nodiscard]] bool hasIdleTimer() const { return timer_ != nullptr; }

    bool isInFullScreen = false;
    bool isFirstDisplay = true;
    bool needUpdateWindowSize = false;
    bool isInChangeWindowSize = false;
    // The device's wallpaper; set by the window controller from the device record, none shows the default.
    std::optional<std::string> wallpaperUrl;
    // Seconds since 1970 on the dispatch clock; refreshed whenever the floating ball is shown.
    double currentTimeStamp = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void addNotification();
    void layoutPage();
    void loadWallpaper();
    void showBlurredWallpaper(Ruvane::Size size);
    void clearWallpaper();
    [[nodiscard]] QWidget* floatingBallAnchor() const;

    LocalMouse localMouse_;
    std::shared_ptr<QuickUnlockViewModel> quickUnlockModel_;
    std::shared_ptr<GamePadControlViewModel> gamePadViewModel_;
    std::shared_ptr<ControlDeviceTopViewController> titleBarController_;
    QPointer<QWidget> remoteFrameView_;
    QPointer<BaseView> bottomLine_;
    QPointer<RemoteFrameCustomScrollView> scrollView_;
    QPointer<QWidget> scrollEmptyView_;
    QPointer<BaseView> connectStateInfo_;
    QPointer<BaseView> connectStateInfoTopIcon_;
    QPointer<BaseView> wallpaperView_;
    QPointer<QLabel> wallpaper_;
    QPointer<BaseView> wallpaperMask_;
    QPointer<BaseView> netDetail_;
    QPointer<ControlEventView> controlEventView_;
    QPointer<QLabel> minimumImage_;
    // Topmost view of the page's own; the ball of a later step takes this place.
    QPointer<QWidget> floatingBall_;
    ControlEventManager* controlEventManager_ = nullptr;
    std::vector<NotificationToken> observerNotifications_;
    std::unique_ptr<Timer> timer_;
    std::optional<QImage> wallpaperImage_;
    std::optional<QImage> wallpaperBlurImage_;
    bool wallpaperLoading_ = false;
    Ruvane::Size wallpaperViewSize_;
    double inputTop_ = kTitleBarHeight;
    double inputBottom_ = 0;
    double inputRight_ = 0;
    bool observersAdded_ = false;
};
