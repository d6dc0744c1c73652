#pragma once

#include "Common/Tools/LocalMouse/LocalMouse.h"
#include "Common/UI/BaseView.h"
#include "Common/UI/BaseViewController.h"
#include "Module/ControlDevice/View/ControlPageOperations.h"
#include "Module/ControlDevice/ViewController/RemoteFrameCustomScrollView.h"
#include "Module/ControlEvent/ControlEventPage.h"
#include "Module/ControlEvent/View/ControlEventView.h"
#include "Module/FloatingBall/View/FloatingBallMenuActionProtocol.h"
#include "Module/FloatingBall/View/FloatingBallView.h"
#include "Platform/NotificationToken.h"
#include "Platform/Timer.h"
#include "Ruvane/Geometry.h"

#include <QImage>
#include <QLabel>
#include <QPointF>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ControlDeviceTitleBar;
class FloatingBallNSMenu;
struct ConnectDeviceInput;
struct ScreenSourceInput;
class ControlDeviceTopViewController;
class ControlStateInfoModel;
class QuickUnlockViewModel;
class RemoteUnlockFlow;
class ScreenSourceModel;
struct ControlDevicePageViews;
struct NegotiateInfoMatchReason;
enum class NegotiateInfoSupportResult;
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
class ControlDeviceViewController final : public BaseViewController,
                                          public ControlEventPage,
                                          public ControlPageOperations,
                                          public FloatingBallViewProtocol,
                                          public FloatingBallMenuActionProtocol {
public:
    static constexpr double kTitleBarHeight = 40;

    ControlDeviceViewController();
    ~ControlDeviceViewController() override;

    void loadView() override;
    void viewDidLoad() override;
    // Render mode, then the observers; the window controller calls it before the window first shows.
    void viewWillAppear() override;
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
    // Has the engine draw the picture as the session's render mode now says: scaled to its view or 1:1.
    void renderForMode();
    void updateLayoutForControlEventView(double bottom, double right);
    // Fits the input view to the part of the scroll view its scroll bars leave, `scroller` as scrollerAllowance gives.
    void updateScrollControlEventView(Ruvane::Size scroller);
    void scrollViewDidScroll();
    void remoteFrameSizeDidChange(Ruvane::Size pixels);
    void windowWillEnterFullScreen();
    void windowWillExitFullScreen();
    void windowDidResize();
    void resetStateInfoLayout(bool isFull);
    void updateWindowSizeIfNeed() override;
    // The width of the vertical and the height of the horizontal scroll bar at original size, 0 for a bar not
    // shown, in a scroll view of `area` (its present size when none is given).
    [[nodiscard]] Ruvane::Size scrollerAllowance(std::optional<Ruvane::Size> area = std::nullopt) const;

    // ---- Session models of the page ----------------------------------------------------------------------------
    [[nodiscard]] GamePadControlViewModel& gamePadViewModel() { return *gamePadViewModel_; }

    // ---- Later steps' views ----------------------------------------------------------------------------------
    // Directly below the floating ball (above the input view and what came before).
    void insertBelowFloatingBall(QWidget* view);
    // Above the ball.
    void addOnTop(QWidget* view);

    // ---- Title bar, panels and tips (ControlDeviceViewController+TitleBar.cpp) --------------------------------
    [[nodiscard]] ControlDeviceTitleBar* titleBar() const;
    [[nodiscard]] QWidget* netDetail() const { return netDetail_; }
    // The add-tab button's refusals: 1 s, 80 from the top, centred, no icon.
    void showTitleBarToast(const std::string& text);
    void toggleConnectStateInfo();
    void bindStatistics(const ControlStateInfoModel& model, bool showNetDetail) override;
    void configTitleBarTabs(std::int32_t selectedId,
                            const std::vector<std::shared_ptr<ScreenSourceModel>>& screens) override;
    void removeMockScreenTab() override;
    void collapsePlusButtonContainer() override;
    [[nodiscard]] std::pair<int, int> screenTabCounts() const override;
    [[nodiscard]] QWidget* recordTipButton() const;
    [[nodiscard]] QWidget* recordTipView() const;
    [[nodiscard]] bool isRecordTipButtonVisible() const override;
    [[nodiscard]] bool isRecordTipViewVisible() const override;
    void hideRecordTip() override;
    void showRecordTip(const std::string& iconName, const std::string& sentence) override;

    // ---- Remote unlock (ControlDeviceViewController+Unlock.cpp) ----------------------------------------------
    [[nodiscard]] RemoteUnlockFlow& unlockFlow();
    [[nodiscard]] std::shared_ptr<QuickUnlockViewModel> quickUnlockModel();
    [[nodiscard]] QWidget* unlockBarView() const;
    [[nodiscard]] ControlDevicePageViews& secondPartViews() { return *pageViews_; }
    void relayoutSecondPartViews() { layoutSecondPartViews(); }
    // The window is closing: the answer check, a running biometric check and the count-down end, and an open
    // floating-ball menu goes at once.
    void tearDownSecondPart();
    // Closes the floating-ball menu, its submenus first, without the closing fade; nothing when it never opened.
    void cancelFloatingBallMenuTracking();
    [[nodiscard]] QWidget* unlockGuideView() const;
    void autoUnlockDevice() override;
    void showUnlockGuideOrBar() override;

    // ---- The session's operations on the page (ControlDeviceViewController+Session.cpp) ------------------------
    [[nodiscard]] std::optional<std::pair<double, double>> inputViewSize() const override;
    void resetKeyboard() override;
    void setLocalMouseResolutionSize(double width, double height) override;
    void showTitleBar() override;
    void raiseTitleBar() override;
    void gamePadConnectToAll() override;
    void disconnectAllGamePads() override;
    void receiveHaptic(std::int64_t index, std::int64_t leftMotor, std::int64_t rightMotor) override;
    // The state panel shows the session's model from the window's set-up, before any statistics arrive.
    void bindStatePanel(const ControlStateInfoModel& model);

    void closeUnlockViews() override;

    // ---- Upgrades and warnings (ControlDeviceViewController+Upgrades.cpp) ------------------------------------
    void showSilentUpgradeLoading(bool show) override;
    void updateSilentUpgradeLoadingText(const std::string& text) override;
    void updateSilentUpgradeLoadingCountDownText(std::optional<int> seconds) override;
    void updateSilentUpgradeLoadingResult(SilentUpgradeFinishResult result) override;
    [[nodiscard]] std::optional<std::string> getSilentUpgradeLoadingResultText() const override;
    void updateSilentUpgradeLoadingLayout(bool isFullScreen);
    [[nodiscard]] QWidget* silentUpgradeLoading() const;
    [[nodiscard]] std::shared_ptr<TriggerUpgradeTopToast>
    addTriggerUpgradeTopToast(std::function<void()> laterUpgradeBlock, std::function<void()> closeBlock) override;
    void showTriggerUpgradeAlert(const std::string& title, const std::string& message, const std::string& confirm,
                                 const std::string& cancel, std::function<void(bool)> chosen) override;
    void showControlledUpgradePrompt(int source);
    void showNoSupportRealColorToast();
    void showColorNotSupportAlert(NegotiateInfoSupportResult result,
                                  const std::optional<NegotiateInfoMatchReason>& reason);
    void showHDRNotSupportAlert(NegotiateInfoSupportResult result,
                                const std::optional<NegotiateInfoMatchReason>& reason);
    void showFrameQualityNotSupportAlert(const std::optional<NegotiateInfoMatchReason>& reason);
    // The switches the two-button alerts offer; the floating-ball menu brings the real ones.
    std::function<void()> switchToTrueColorClosingHDR;
    std::function<void()> switchToHDRClosingTrueColor;

    // ---- Floating ball and its menu (ControlDeviceViewController+FloatingBall.cpp) ---------------------------
    // The file-transfer windows the program keeps; the file-transfer window installs them.
    struct FileTransferWindows {
        // Brings the device's open window forward; false when there is none.
        std::function<bool(const std::string& deviceId)> bringToFront;
        std::function<void(const ConnectDeviceInput& input)> open;
    };
    static void setFileTransferWindows(FileTransferWindows windows);

    [[nodiscard]] FloatingBallView* floatingBall() const { return floatingBallView_; }
    [[nodiscard]] FloatingBallNSMenu& floatingBallNSMenu();
    [[nodiscard]] bool isMenuVisible() const { return isMenuVisible_; }
    void showFloatingBall();
    void userClickFixFloatingBall();
    // Location: the menu's top-left corner in the page view's superview, bottom-left origin.
    void popUpFloatingBallMenu(bool isTab, std::optional<std::int32_t> screenId, QPointF location);
    void updateScreenForMenu(bool needRefresh, std::optional<std::int32_t> screenID) override;
    void updateResolutionForMenu(bool needRefresh, std::optional<std::int32_t> screenID) override;
    void updateFrameQualityForMenu(std::optional<int> quality) override;
    void refreshOpenMenu() override;
    void setScaleLowVersion(bool lowVersion) override;
    void menuWillOpen();
    void menuDidClose();
    void floatingBallMouseEntered() override;
    void floatingBallMouseExited() override;
    void floatingBallMouseUpOutside() override;
    void userMouseDownFloatingBall() override;
    [[nodiscard]] FloatingBallGeometry::Point floatingBallDragLimit() override;
    [[nodiscard]] FloatingBallGeometry::Point floatingBallMaxOrigin() override;
    void moveFloatingBall(double dx, double dy) override;
    void saveFloatingBallPositionForNormal();

    // ---- Menu actions (ControlDeviceViewController+MenuActions.cpp, +MenuSettings.cpp) --------------------------
    void handleFloatingBallMenu(const FloatingBallMenuOutput& item) override;
    [[nodiscard]] bool checkControlledFeature(bool showUpgrade) override;
    void applyVideoConfig(const ScreenSourceInput& input, bool needSend);
    [[nodiscard]] std::optional<std::string> currentDeviceIdentify() const;
    void updateNetDetailVisibility();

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
    void noActionForFloatingBall() override;
    [[nodiscard]] bool isFullScreenAnimating() const override;
    void toggleFullScreen() override;
    void floatingBallHiddenChanged(bool wasHidden) override;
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
    [[nodiscard]] QWidget* connectStateInfoTopIcon() const { return connectStateInfoTopIcon_; }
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
    void installSecondPartViews();
    void layoutSecondPartViews();
    void layoutPage();
    void loadWallpaper();
    void showBlurredWallpaper(Ruvane::Size size);
    void clearWallpaper();
    [[nodiscard]] QWidget* floatingBallAnchor() const;
    void installFloatingBall();
    void hideFloatingBall();
    void parkFloatingBall(FloatingBallFixDirection edge, FloatingBallGeometry::Rect from,
                          FloatingBallGeometry::Point most);
    void keepFloatingBallOnPage();
    [[nodiscard]] bool isFullScreenOnScreen() const;
    // Menu actions by topic.
    [[nodiscard]] bool handleForResolutionSetting(const FloatingBallMenuItemData& item);
    void handleForZoomSetting(const FloatingBallMenuItemData& item);
    void handleForTransitionSetting(const FloatingBallMenuItemData& item);
    [[nodiscard]] bool handleForQualitySetting(const FloatingBallMenuItemData& item);
    [[nodiscard]] bool handleForColorSetting(const FloatingBallMenuItemData& item);
    [[nodiscard]] bool handleForHDRSettingAndNeedUpdateConfig(const FloatingBallMenuItemData& item);
    void handleForScreenScale(const FloatingBallMenuItemData& item);
    void handleForSwitchScreen(const FloatingBallMenuItemData& item);
    [[nodiscard]] int handleForCustomBitrateSetting(const FloatingBallMenuOutput& output);
    void applyCustomBitrateResult(int result);
    void switchToMenuScreenIfNeeded();
    void handleNewFollowLocal(const FloatingBallMenuItemData& item);
    void showExitSuperScreenAlert();
    void quitSuperScreen();
    void handlerRemoveScreen(const FloatingBallMenuItemData& item);
    void handleForSafeSetting(const FloatingBallMenuItemData& item);
    void authenticateForUnlockSetting(bool open, std::function<void()> completion);
    void handleForMacShortcut(const FloatingBallMenuItemData& item);
    void handleForNetworkDetail(const FloatingBallMenuItemData& item);
    void handleForHideFloatingBall(const FloatingBallMenuItemData& item);
    void openFileTransfer();
    void showUpgradeToast();

    LocalMouse localMouse_;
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
    // Topmost view of the page's own.
    QPointer<QWidget> floatingBall_;
    QPointer<FloatingBallView> floatingBallView_;
    QPointer<FloatingBallNSMenu> floatingBallNSMenu_;
    bool isMenuVisible_ = false;
    bool isFirstSetFloatingBallPosition_ = false;
    // Until the user drags it, the ball keeps the default place of whatever size the page has.
    bool floatingBallDraggedByUser_ = false;
    // The pending slide's number; a new trigger or a cancel moves it on.
    std::uint64_t floatingBallDelayItem_ = 0;
    std::unique_ptr<Timer> parkAnimation_;
    // Kept in the page only: the ball's origin as fractions of the page and its nearest edge.
    FloatingBallGeometry::Point floatingBallPositionPersent_;
    FloatingBallFixDirection floatingBallCurrentDirection_ = FloatingBallFixDirection::normal;
    ControlEventManager* controlEventManager_ = nullptr;
    std::vector<NotificationToken> observerNotifications_;
    std::unique_ptr<Timer> timer_;
    std::optional<QImage> wallpaperImage_;
    std::optional<QImage> wallpaperBlurImage_;
    bool wallpaperLoading_ = false;
    // The second part's views and state.
    std::unique_ptr<ControlDevicePageViews> pageViews_;
    Ruvane::Size wallpaperViewSize_;
    double inputTop_ = kTitleBarHeight;
    double inputBottom_ = 0;
    double inputRight_ = 0;
    bool observersAdded_ = false;
};
