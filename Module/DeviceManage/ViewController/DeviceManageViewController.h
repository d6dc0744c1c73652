#pragma once

#include "Common/UI/BaseViewController.h"
#include "Module/DeviceManage/ViewModel/DeviceManagePageFlow.h"
#include "Module/DeviceManage/ViewModel/DeviceManagePresenter.h"

#include <QSize>
#include <memory>

class CommonPopup;
class DeviceManageView;
class EditMyComputerNameView;

// The device management page, shown by the tabbed home window in a common pop-up 716 × 540.
class DeviceManageViewController final : public BaseViewController, public DeviceManagePresenter {
public:
    static constexpr QSize kSize{716, 540};

    explicit DeviceManageViewController(
        DeviceManageViewModel::Services services = DeviceManageViewModel::programServices());
    ~DeviceManageViewController() override;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillLayout() override;
    [[nodiscard]] std::optional<std::string> pageTitle() const override { return "device_detail"; }

    [[nodiscard]] DeviceManageView* deviceManageView() const { return deviceManageView_; }
    [[nodiscard]] const std::shared_ptr<DeviceManagePageFlow>& flow() const { return flow_; }
    [[nodiscard]] std::shared_ptr<DeviceManageViewModel> deviceManageViewModel() const {
        return flow_->deviceManageViewModel();
    }
    [[nodiscard]] const std::shared_ptr<CommonPopup>& editPopup() const { return editPopup_; }
    [[nodiscard]] EditMyComputerNameView* editView() const;

    void refreshViews(const std::shared_ptr<DeviceManageListViewModel>& list) override;
    void updateLayout(bool showDetail, bool hideAction) override;
    void reloadListTable() override;
    // The page's own loading views stay callable beside the presenter's.
    using BaseViewController::showLoading;
    void showLoading(const std::string& text) override;
    void hideLoading() override;
    void showError(const Error& error) override;
    void showSuccessToast(const std::string& text) override;
    bool showEditPopup(const std::string& name, std::function<bool(const std::string&)> confirm,
                       std::function<void()> cancel) override;
    void closeEditPopup() override;
    bool showDeleteAlert(std::function<void(int button)> completion) override;

private:
    std::shared_ptr<DeviceManagePageFlow> flow_;
    DeviceManageView* deviceManageView_ = nullptr;
    std::shared_ptr<CommonPopup> editPopup_;
};
