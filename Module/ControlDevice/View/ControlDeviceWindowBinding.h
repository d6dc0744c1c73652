#pragma once

#include "Bridge/View/StreamerWidgetContainer.h"
#include "Module/ControlDevice/Model/ControlDeviceWindowing.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class BaseViewController;
class ControlPageOperations;

// The control window as its session sees it, over the toolkit: the content page's loading box and toasts, the
// remote-frame view as the render view's container, and the screen the window stands on. The control page's
// operations go to the page; a window whose page is another one ignores them.
class ControlDeviceWindowBinding final : public ControlDeviceWindowing {
public:
    struct Parts {
        QWidget* window = nullptr;
        BaseViewController* page = nullptr;
        bool isControlPage = false;
        QWidget* renderContainer = nullptr;
        InputManager* inputManager = nullptr;
        RoomKind roomKind = RoomKind::unknown;
    };

    explicit ControlDeviceWindowBinding(Parts parts);

    [[nodiscard]] ContentPage contentPage() const override;
    void showLoading(const std::string& text, double offset) override;
    void hideLoading() override;
    void updateLoadingText(const std::string& text) override;
    void showToast(const std::string& text, ToastLevel level, double duration, double offset) override;
    void close() override;

    [[nodiscard]] StreamerViewContainer* renderContainer() override;
    [[nodiscard]] std::optional<Size> renderContainerSize() const override;
    [[nodiscard]] std::optional<Size> renderViewSize() const override;
    void fitRenderView() override;

    [[nodiscard]] std::optional<ConnectResolution::Screen> screen() const override;
    [[nodiscard]] int localScreenCount() const override;
    [[nodiscard]] InputManager* inputManager() override { return inputManager_; }
    [[nodiscard]] const void* notificationObject() const override { return window_.data(); }

    [[nodiscard]] RoomKind roomKind() const override { return roomKind_; }
    [[nodiscard]] std::optional<Size> inputViewSize() const override;
    void resetKeyboard() override;
    [[nodiscard]] LocalMouse* localMouse() override;
    [[nodiscard]] bool pointerOverInputView() const override;
    void setInputViewCursor(const LocalCursor& cursor) override;
    void setLocalMouseResolutionSize(Size size) override;
    void receiveHaptic(std::int64_t index, std::int64_t leftMotor, std::int64_t rightMotor) override;
    void showCriticalAlert(const std::string& text) override;
    void nudgePointer() override;
    void showTitleBar() override;
    void bindStatistics(const ControlStateInfoModel& model, bool showNetDetail) override;
    [[nodiscard]] bool isKeyWindow() const override { return window_ && window_->isActiveWindow(); }
    void gamePadConnectToAll() override;
    void disconnectAllGamePads() override;
    void updateWindowSizeIfNeed() override;
    void updateScreenForMenu() override;
    void updateResolutionForMenu() override;
    void updateFrameQualityForMenu(std::optional<int> quality) override;
    void refreshOpenMenu() override;
    void setScaleLowVersion(bool lowVersion) override;

    // The control page's tabs, unlock views and sheets.
    void configTitleBarTabs(std::int32_t selectedId,
                            const std::vector<std::shared_ptr<ScreenSourceModel>>& screens) override;
    void refreshScreenTabs() override;
    void updateTitleBarTabs() override;
    [[nodiscard]] std::pair<int, int> screenTabCounts() const override;
    void autoUnlockDevice() override;
    void showUnlockBarOrGuide() override;
    void updateUnlockBar() override;
    void showSilentUpgradeLoading(bool show) override;
    void updateSilentUpgradeLoadingText(const std::string& text) override;
    void updateSilentUpgradeLoadingCountDownText(std::optional<int> seconds) override;
    void updateSilentUpgradeLoadingResult(SilentUpgradeFinishResult result) override;
    [[nodiscard]] std::optional<std::string> getSilentUpgradeLoadingResultText() const override;
    [[nodiscard]] std::shared_ptr<TriggerUpgradeTopToast>
    addTriggerUpgradeTopToast(std::function<void()> laterUpgradeBlock, std::function<void()> closeBlock) override;
    void showTriggerUpgradeAlert(const std::string& title, const std::string& message, const std::string& confirm,
                                 const std::string& cancel, std::function<void(bool)> chosen) override;
    [[nodiscard]] bool isRecordTipButtonVisible() const override;
    [[nodiscard]] bool isRecordTipViewVisible() const override;
    void hideRecordTip() override;
    void showRecordTip(const std::string& iconName, const std::string& sentence) override;
    [[nodiscard]] std::function<void()> showWarningSheet(const std::string& message, const std::string& informative,
                                                         const std::string& iconName, const std::string& firstButton,
                                                         const std::string& secondButton, SheetEnded ended) override;

    // The screen facts of a toolkit screen; nothing for none.
    [[nodiscard]] static std::optional<ConnectResolution::Screen> facts(const QScreen* screen);

private:
    [[nodiscard]] ControlPageOperations* pageOperations() const;

    QPointer<QWidget> window_;
    QPointer<BaseViewController> page_;
    bool isControlPage_;
    QPointer<QWidget> container_;
    StreamerWidgetContainer streamerContainer_;
    InputManager* inputManager_;
    RoomKind roomKind_;
};
