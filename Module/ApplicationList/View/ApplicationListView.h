#pragma once

#include "Common/Storage/Network/Response/ApplicationItemModel.h"
#include "Common/Storage/Network/Response/ApplicationListOrderType.h"
#include "Common/UI/BaseView.h"
#include "Module/ApplicationList/View/ApplicationListProtocol.h"

#include <QPointer>
#include <memory>
#include <vector>

class ApplicationListMoreMenuView;
class ApplicationListViewModel;
class ApplicationListViewTable;
class ApplicationReplaceView;
class ApplictaionSearchOrderView;
class ApplictaionSearchTextField;
class CommonMenuHandler;
class CommonPopup;
class CommonPopupInput;
class CustomLabel;
class MyLabel;
class NoScrollerScrollView;
namespace Ruvane {
class ImageView;
class MacButton;
} // namespace Ruvane

// The panel of the application list page: a 380-point column at the left with the title bar, the search box, the
// status row (order name or result count) and the table of rows; a translucent mask covers the rest and closes the
// list when clicked. Turns clicks into model operations and analytics events and hosts the sort-order pop-up, the
// row menu, the take-over alert and the replace pop-up.
class ApplicationListView final : public BaseView, public ApplicationListProtocol {
public:
    static constexpr int kPanelWidth = 380;
    static constexpr double kNormalRowHeight = 52;
    static constexpr double kTipRowHeight = 168;
    static constexpr double kNoResultRowHeight = 302;

    explicit ApplicationListView(QWidget* parent = nullptr);
    ~ApplicationListView() override;

    std::weak_ptr<ApplicationListViewModel> viewModel;

    // The table asks for its rows again.
    void reloadData();
    void focusSearchField();
    void showReplaceView(const std::shared_ptr<ApplicationItemModel>& application,
                         const std::vector<std::shared_ptr<ApplicationItemModel>>& pinnedApplications);

    // Rows and menu.
    void clickMenuAction(ApplicationListMenuAction action) override;
    void goToDesktop() override;
    void clickApplication(const std::shared_ptr<ApplicationItemModel>& application) override;
    void clickSettings(const std::shared_ptr<ApplicationItemModel>& application, Ruvane::MacButton* sender) override;

    // The controls' actions.
    void clickBackButton();
    void clickDeleteButton();
    void clickOrderButton();
    void clickOrderTitle();
    void applySearchText(const QString& text);
    void updateSearchFocus(bool focused);
    void didSelectOrderType(ApplicationListOrderType type);
    void didFinishReplace(const std::shared_ptr<ApplicationItemModel>& application,
                          const std::shared_ptr<ApplicationItemModel>& replaced);
    void showTakeOverAlert(const std::shared_ptr<ApplicationItemModel>& application);
    void setOrderPopupShown(bool show);
    void refreshStatusTitle();

    // The table's data source: a row past the end is an empty view of height 0.
    [[nodiscard]] int numberOfRows() const;
    [[nodiscard]] double heightOfRow(int row) const;
    [[nodiscard]] QWidget* viewForRow(int row);

    [[nodiscard]] ApplictaionSearchTextField* searchEdit() const { return searchEdit_; }
    [[nodiscard]] Ruvane::MacButton* deleteButton() const { return deleteButton_; }
    [[nodiscard]] Ruvane::MacButton* orderButton() const { return orderButton_; }
    [[nodiscard]] Ruvane::MacButton* closeButton() const { return closeButton_; }
    [[nodiscard]] CustomLabel* orderTitle() const { return orderTitle_; }
    [[nodiscard]] BaseView* maskView() const { return maskView_; }
    [[nodiscard]] BaseView* searchCornerView() const { return searchCornerView_; }
    // Made on first use; a pop-up that goes takes its content with it, so they are made again when needed.
    [[nodiscard]] ApplictaionSearchOrderView* orderView();
    [[nodiscard]] ApplicationReplaceView* replaceView();
    [[nodiscard]] ApplicationListMoreMenuView* menuView() const { return menuView_; }
    [[nodiscard]] CommonMenuHandler* itemMenu() const { return itemMenu_; }
    [[nodiscard]] ApplicationListViewTable* tableView() const { return tableView_; }
    [[nodiscard]] NoScrollerScrollView* scrollContainerView() const { return scrollContainerView_; }
    [[nodiscard]] bool isShowOrderViewPopup() const { return isShowOrderViewPopup_; }
    [[nodiscard]] const std::shared_ptr<CommonPopup>& orderViewPopup() const { return orderViewPopup_; }
    [[nodiscard]] const std::shared_ptr<CommonPopup>& replacePopup() const { return replacePopup_; }

    void layoutSubviews() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void setupViews();
    void layoutStatusRow();
    void presentOrderPopup();
    void updateOrderButton(bool popupShown);
    void showItemMenu(Ruvane::MacButton* sender);
    void closePopup(std::shared_ptr<CommonPopup>& popup);
    [[nodiscard]] bool showPopup(std::shared_ptr<CommonPopup>& slot, const std::shared_ptr<CommonPopupInput>& input);
    [[nodiscard]] std::string orderName() const;
    // "searching" while a search text is set, else "default".
    [[nodiscard]] std::string searchState() const;

    QPointer<Ruvane::MacButton> lastMoreButton_;
    BaseView* maskView_ = nullptr;
    BaseView* backgroudView_ = nullptr;
    BaseView* topTitleView_ = nullptr;
    ApplicationListMoreMenuView* menuView_ = nullptr;
    CommonMenuHandler* itemMenu_ = nullptr;
    std::shared_ptr<CommonPopup> replacePopup_;
    Ruvane::MacButton* closeButton_ = nullptr;
    MyLabel* topTitle_ = nullptr;
    BaseView* searchView_ = nullptr;
    BaseView* searchCornerView_ = nullptr;
    Ruvane::ImageView* searchIcon_ = nullptr;
    ApplictaionSearchTextField* searchEdit_ = nullptr;
    BaseView* statusView_ = nullptr;
    CustomLabel* orderTitle_ = nullptr;
    QPointer<ApplictaionSearchOrderView> orderView_;
    std::shared_ptr<CommonPopup> orderViewPopup_;
    bool isShowOrderViewPopup_ = false;
    Ruvane::MacButton* orderButton_ = nullptr;
    Ruvane::MacButton* deleteButton_ = nullptr;
    QPointer<ApplicationReplaceView> replaceView_;
    NoScrollerScrollView* scrollContainerView_ = nullptr;
    ApplicationListViewTable* tableView_ = nullptr;
};
