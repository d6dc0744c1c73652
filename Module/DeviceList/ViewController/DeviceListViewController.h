#pragma once

#include "Common/UI/CustomOutlineScrollView.h"
#include "Module/DeviceList/DeviceListViewModel.h"
#include "Module/SpiltHome/ViewController/SpiltHomeBaseViewController.h"

#include <QWidget>

// The all-devices page: the account's devices in collapsible groups under the add-device banner. A row chooses
// its device in the sidebar; its detail button opens the device info sheet.
class DeviceListViewController final : public SpiltHomeBaseViewController,
                                       public CustomOutlineScrollViewDataSource,
                                       public CustomOutlineScrollViewDelegate {
public:
    DeviceListViewController();
    ~DeviceListViewController() override;

    void loadView() override;
    void viewDidLoad() override;
    [[nodiscard]] SpiltHomePageType pageType() const override { return SpiltHomePageType::deviceList; }
    [[nodiscard]] std::optional<std::string> pageTitle() const override { return "newUI_device_list"; }
    void reloadData() override;

    [[nodiscard]] DeviceListViewModel& viewModel() { return *viewModel_; }
    [[nodiscard]] CustomOutlineScrollView* tableView() const { return tableView_; }
    void selectDeviceInSidebar(const std::shared_ptr<DeviceListCellModel>& model);
    void showDeviceInfo(const std::shared_ptr<DeviceListCellModel>& model);
    void closeGuideBanner();

    // CustomOutlineScrollViewDataSource.
    std::optional<int64_t> numOfSection(CustomOutlineScrollView&) override;
    std::optional<int64_t> rowOf(CustomOutlineScrollView&, int64_t section) override;
    std::optional<double> heightOf(CustomOutlineScrollView&, int64_t section) override;
    std::optional<double> heightRowOf(CustomOutlineScrollView&, OutlineIndexPath) override { return 64; }
    CustomOutlineSectionView* sectionViewOf(CustomOutlineScrollView& list, int64_t section) override;
    std::optional<Ruvane::EdgeInsets> sectionContentInset(CustomOutlineScrollView&, int64_t section) override;
    CustomOutlineCellView* rowCellViewOf(CustomOutlineScrollView&, OutlineIndexPath path) override;
    std::optional<double> heightOfHeaderView(CustomOutlineScrollView&) override;
    QWidget* headerView(CustomOutlineScrollView&) override;

    // CustomOutlineScrollViewDelegate.
    std::optional<bool> isExpandOf(CustomOutlineScrollView&, int64_t section) override;
    std::optional<bool> isSelectedOf(CustomOutlineScrollView&, int64_t) override { return false; }
    std::optional<bool> shouldBeSelectedOf(CustomOutlineScrollView&, int64_t) override { return false; }
    std::optional<bool> isSelectedCellViewOf(CustomOutlineScrollView&, OutlineIndexPath) override { return false; }
    std::optional<bool> shouldBeSelectedCellViewOf(CustomOutlineScrollView&, OutlineIndexPath) override {
        return false;
    }
    void didSelectSectinViewOf(CustomOutlineScrollView&, int64_t section) override;
    void didSelectCellViewOf(CustomOutlineScrollView&, OutlineIndexPath path) override;

private:
    void bindViewModel();
    [[nodiscard]] std::shared_ptr<DeviceListCellModel> rowAt(OutlineIndexPath path) const;

    std::unique_ptr<DeviceListViewModel> viewModel_;
    CustomOutlineScrollView* tableView_ = nullptr;
};
