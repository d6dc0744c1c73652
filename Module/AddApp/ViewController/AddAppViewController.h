#pragma once

#include "Common/Storage/Network/Response/DeviceModel.h"
#include "Module/AddApp/ViewModel/AddAppViewModel.h"
#include "Module/SpiltHome/ViewController/SpiltHomeBaseViewController.h"

#include <QPointer>
#include <QSize>
#include <functional>
#include <memory>
#include <vector>

class AutoHideShadowLine;
class BaseView;
class CommonMainButton;
class CommonSearchTextFiled;
class MyLabel;
class QScrollArea;
class AddAppTableViewCell;

// The sheet on which the user picks more applications of a device to pin: every application as a checkbox row
// (the pinned ones ticked and greyed), a search over the names, and one request for the whole new pinned list.
class AddAppViewController final : public SpiltHomeBaseViewController {
public:
    static constexpr QSize kSize{496, 600};
    // On a screen too low for kSize: the title, the buttons and three rows between them.
    static constexpr int kMinimumHeight = 300;

    explicit AddAppViewController(std::shared_ptr<DeviceModel> deviceModel,
                                  AddAppServices services = AddAppViewModel::programServices());

    void loadView() override;
    void viewDidLoad() override;
    [[nodiscard]] std::optional<std::string> pageTitle() const override;

    [[nodiscard]] const std::shared_ptr<DeviceModel>& deviceModel() const { return deviceModel_; }
    [[nodiscard]] AddAppViewModel& addAppModel() const { return *addAppModel_; }
    // Called after a successful add, before the sheet closes.
    std::function<void()> hadUpdateAppCallBack;

    void clickAppendButton();
    void clickCancelButton();
    // The field's search: it starts with the first text and ends when the text is cleared.
    void searchFieldDidStartSearching();
    void searchFieldDidEndSearching();
    void controlTextDidChange();

    [[nodiscard]] CommonSearchTextFiled* searchTextFiled() const { return searchTextFiled_; }
    [[nodiscard]] CommonMainButton* appendButton() const { return appendButton_; }
    [[nodiscard]] CommonMainButton* cancelButton() const { return cancelButton_; }
    [[nodiscard]] MyLabel* topTitleLabel() const { return topTitleLabel_; }
    [[nodiscard]] QScrollArea* scrollContainerView() const { return scrollContainerView_; }
    [[nodiscard]] BaseView* tableView() const { return tableView_; }
    // The widget of a table row (row 0 is the header); none past the end.
    [[nodiscard]] QWidget* rowView(int row) const;

private:
    void setupViews();
    // The buttons at the foot of the sheet, the list taking the height between them and the title.
    void layoutViews();
    void bindViewModel();
    void filter();
    void reloadTable();
    void reloadRow(int row);
    void layoutRows();
    void pressRow(const AddAppTableViewCell& cell);
    void closePage();

    std::shared_ptr<DeviceModel> deviceModel_;
    std::shared_ptr<AddAppViewModel> addAppModel_;
    BaseView* topView_ = nullptr;
    MyLabel* topTitleLabel_ = nullptr;
    CommonSearchTextFiled* searchTextFiled_ = nullptr;
    AutoHideShadowLine* topLine_ = nullptr;
    BaseView* bottomActionView_ = nullptr;
    CommonMainButton* appendButton_ = nullptr;
    CommonMainButton* cancelButton_ = nullptr;
    QScrollArea* scrollContainerView_ = nullptr;
    BaseView* tableView_ = nullptr;
    std::vector<QPointer<QWidget>> rows_;
    // The table's selection carries no meaning; it only tells when pressed marks are cleared.
    int selectedRow_ = -1;
};
