#pragma once

#include "Common/Storage/Network/Response/ApplicationItemModel.h"
#include "Common/Storage/Network/Response/DeviceModel.h"
#include "Module/ManageApp/ViewModel/ManageAppViewModel.h"
#include "Module/SpiltHome/ViewController/SpiltHomeBaseViewController.h"

#include <QSize>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class AutoHideShadowLine;
class BaseView;
class CommonMainButton;
class ManageAppTableView;
class MyLabel;
class QScrollArea;

// The sheet in which the pinned applications of a device are reordered and removed. Finish is enabled while the
// edited list differs from the one the sheet opened with, and saves it; Cancel drops the edits.
class ManageAppViewController final : public SpiltHomeBaseViewController {
public:
    static constexpr QSize kSize{496, 600};
    // On a screen too low for kSize: the title, the buttons and three rows between them.
    static constexpr int kMinimumHeight = 300;

    // `send` is makeAPIRequest by default.
    ManageAppViewController(std::shared_ptr<DeviceModel> deviceModel,
                            std::vector<std::shared_ptr<ApplicationItemModel>> apps,
                            ManageAppViewModel::BatchPin send = {});

    void loadView() override;
    void viewDidLoad() override;
    [[nodiscard]] std::optional<std::string> pageTitle() const override;

    // Called after a successful save, before the sheet closes.
    std::function<void()> hadUpdateAppCallBack;

    [[nodiscard]] const std::shared_ptr<ManageAppViewModel>& manageAppModel() const { return manageAppModel_; }
    [[nodiscard]] CommonMainButton* finishButton() const { return finishButton_; }
    [[nodiscard]] CommonMainButton* cancelButton() const { return cancelButton_; }
    [[nodiscard]] ManageAppTableView* tableView() const { return tableView_; }
    [[nodiscard]] QScrollArea* scrollContainerView() const { return scrollContainerView_; }

    void clickFinishButton();
    void clickCancelButton();
    void updateFinishButton();
    // Closes the sheet through the home, which tells the page that opened it.
    void closePage();

private:
    void setupViews(BaseView* root);
    // The buttons at the foot of the sheet, the list taking the height between them and the title.
    void layoutViews();

    std::shared_ptr<ManageAppViewModel> manageAppModel_;
    BaseView* topView_ = nullptr;
    BaseView* topLineView_ = nullptr;
    MyLabel* topTitleLabel_ = nullptr;
    AutoHideShadowLine* topLine_ = nullptr;
    BaseView* bottomActionView_ = nullptr;
    CommonMainButton* finishButton_ = nullptr;
    CommonMainButton* cancelButton_ = nullptr;
    QScrollArea* scrollContainerView_ = nullptr;
    ManageAppTableView* tableView_ = nullptr;
};
