#pragma once

#include "Module/NowDevice/View/NowDeviceCellDelegate.h"
#include "Module/NowDevice/View/SubViews/NowDeviceAppListView.h"
#include "Module/NowDevice/View/SubViews/NowDeviceControllingListView.h"
#include "Module/NowDevice/View/SubViews/NowDeviceControllingMiniStateView.h"
#include "Module/NowDevice/View/SubViews/NowDeviceDesktopView.h"
#include "Module/NowDevice/View/WakeOnLan/NowDeviceWakeOnLanFailCell.h"
#include "Module/NowDevice/ViewModel/NowDeviceMenuDelegate.h"
#include "Module/NowDevice/ViewModel/NowDeviceViewModel.h"
#include "Module/SpiltHome/ViewController/SpiltHomeBaseViewController.h"
#include "Platform/NotificationToken.h"

#include <QAbstractAnimation>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class NowDeviceMoreMenu;
class QScrollArea;
class QMessageBox;

// The home window's page of the selected device: on top either the bar and list of those who use the device or the
// notice of a failed wake-up, then the desktop card, then the pinned applications. It is the delegate of all its
// parts and of the More menu; its model runs the requests, the wake-up count-down and the windows.
class NowDeviceController final : public SpiltHomeBaseViewController,
                                  public NowDeviceCellDelegate,
                                  public NowDeviceMenuDelegate {
public:
    static constexpr long moreMenuTag = 1;
    static constexpr long restartDeviceTag = 2;
    static constexpr long deleteDeviceTag = 3;
    static constexpr long renameDeviceTag = 4;
    static constexpr long appendAppTag = 5;
    static constexpr long manageAppTag = 6;
    static constexpr long closeConnectByOtherTag = 7;
    static constexpr int kPageSize = 680;

    using DesktopView = NowDeviceDesktopView;
    using ControllingMiniView = NowDeviceControllingMiniStateView;
    using ControllingListView = NowDeviceControllingListView;
    using WakeOnLanFailView = NowDeviceWakeOnLanFailCell;
    using AppListView = NowDeviceAppListView;

    explicit NowDeviceController(std::shared_ptr<NowDeviceViewModel> model = nullptr);
    ~NowDeviceController() override;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewDidAppear() override;
    void viewWillDisappear() override;
    [[nodiscard]] std::optional<std::string> pageTitle() const override { return "newUI_home"; }

    // The home's page interface.
    void reloadData() override;
    [[nodiscard]] SpiltHomePageType pageType() const override { return SpiltHomePageType::nowDevice; }
    void receivePopupEvent(const SpiltHomeEvent& event) override;
    // Closes every open popup, then forgets them.
    void clearPopups() override;

    // NowDeviceCellDelegate.
    void joinRoom() override;
    void showControlledWindow() override;
    void showFileTransferWindow() override;
    void wakeOnLanCurrentDevice() override;
    void disconnectControlled(const std::string& client) override;
    void disconnectAllControlled() override;
    void quickLaunch(const LaunchAppInfo& info) override;
    void showAddAppAlert() override;
    void showAppManagePage(const std::vector<std::shared_ptr<ApplicationItemModel>>& apps) override;
    void closeWakeOnLanFail() override;

    // NowDeviceMenuDelegate.
    void restartDevice() override;
    void renameDevice() override;
    void removeDevice() override;
    void showOfflineBootGuide() override;

    void showMoreMenu(QWidget* card);
    void refreshTopZone();
    void updateControllingListHeight(bool animated);
    void showPinedAppManagePage();
    void showWakeOnLanAlert(WakeOnLanResultType type, const std::optional<Error>& error);
    void showTakeOverAlert(const std::shared_ptr<ApplicationItemModel>& app, bool isControl);
    void presentAddAppPage();
    void showRestartAlert(bool isControlled);
    void menuWillOpen(NowDeviceMoreMenu& menu);
    void menuDidClose(NowDeviceMoreMenu& menu);

    // The address of the power-on help article; not opened when it is not a valid https address.
    [[nodiscard]] static std::optional<std::string> wakeOnLanHelpURL();

    [[nodiscard]] const std::shared_ptr<NowDeviceViewModel>& viewModel() const { return viewModel_; }
    [[nodiscard]] QScrollArea* scrollView() const { return scrollView_; }
    [[nodiscard]] QWidget* contentView() const { return contentView_; }
    [[nodiscard]] DesktopView* desktopView() const { return desktopView_; }
    [[nodiscard]] ControllingMiniView* controllingMiniView() const { return controllingMiniView_; }
    [[nodiscard]] ControllingListView* controllingListView() const { return controllingListView_; }
    [[nodiscard]] WakeOnLanFailView* wolFailView() const { return wolFailView_; }
    [[nodiscard]] AppListView* appListView() const { return appListView_; }
    [[nodiscard]] NowDeviceMoreMenu* currentMoreMenu() const;
    [[nodiscard]] const std::vector<QWidget*>& preDisplayPartViews() const { return preDisplayPartViews_; }
    // The expand or collapse of the controllers list while it runs.
    [[nodiscard]] QAbstractAnimation* controllingListAnimation() const { return listAnimation_; }

private:
    struct ContentFrames {
        std::vector<std::pair<QWidget*, QRect>> parts;
        QSize contentSize;
    };
    [[nodiscard]] ContentFrames contentFrames() const;
    void applyFrames(const ContentFrames& frames);
    void setupUI();
    void bindViewModel();
    void currentDeviceDidUpdate();
    void layoutContent();
    [[nodiscard]] bool connectivityPasses() const;
    [[nodiscard]] QWidget* pageWindow();
    QMessageBox* tagged(QMessageBox* alert, long tag);
    void presentSheet(const std::shared_ptr<SpiltHomeBaseViewController>& sheet, long tag);
    std::function<void()> reloadClosure();
    template <class T> std::weak_ptr<T> weakAs() { return std::dynamic_pointer_cast<T>(shared_from_this()); }

    std::shared_ptr<NowDeviceViewModel> viewModel_;
    std::vector<QWidget*> preDisplayPartViews_;
    QPointer<NowDeviceMoreMenu> currentMoreMenu_;
    QPointer<QAbstractAnimation> listAnimation_;
    QScrollArea* scrollView_ = nullptr;
    QWidget* contentView_ = nullptr;
    DesktopView* desktopView_ = nullptr;
    ControllingMiniView* controllingMiniView_ = nullptr;
    ControllingListView* controllingListView_ = nullptr;
    WakeOnLanFailView* wolFailView_ = nullptr;
    AppListView* appListView_ = nullptr;
    std::optional<NotificationToken> deviceToken_;
    bool recoverOnReload_ = false;
};
