#pragma once

#include "Common/Popup/CommonPopTopBar.h"
#include "Common/Storage/Network/Response/ApplicationItemModel.h"
#include "Common/UI/BaseView.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ApplicationReplaceCell;
class CustomLabel;
class QScrollArea;
namespace Ruvane {
class MacButton;
}

// The panel shown when a seventh application is to be pinned: the pinned applications as tiles, of which the user
// picks the one to give way. It reports its outcome and leaves closing to its owner.
class ApplicationReplaceView final : public BaseView, public CommonPopTopBarelegate {
public:
    static constexpr int kWidth = 524;
    static constexpr int kHeight = 340;
    static constexpr int kColumns = 3;
    static constexpr int kSpacing = 8;

    using Application = std::shared_ptr<ApplicationItemModel>;

    explicit ApplicationReplaceView(QWidget* parent = nullptr);

    // (application to pin, picked application); no pick on cancel, close or a confirm without a pick.
    std::function<void(const Application& application, const Application& replaced)> userAction;

    // Called each time before the panel is shown; clears the pick.
    using BaseView::update;
    void update(const Application& application, const std::vector<Application>& pinnedApplications);

    void clickCancelButton();
    void clickConfirmButton();
    void closeFromPopupTopBar();
    void popTopBarDidClickClose() override;
    // The collection's selection: a tile index inside the list becomes the pick.
    void selectItem(std::optional<std::size_t> index);

    [[nodiscard]] const std::optional<std::vector<Application>>& inputData() const { return inputData_; }
    [[nodiscard]] const Application& replaceData() const { return replaceData_; }
    [[nodiscard]] const Application& userSelect() const { return userSelect_; }
    [[nodiscard]] CommonPopTopBar* topBar() const { return topBar_; }
    [[nodiscard]] CustomLabel* subTitle() const { return subTitle_; }
    [[nodiscard]] CustomLabel* subTitleDes() const { return subTitleDes_; }
    [[nodiscard]] Ruvane::MacButton* cancelButton() const { return cancelButton_; }
    [[nodiscard]] Ruvane::MacButton* confirmButton() const { return confirmButton_; }
    // The tiles in use, one per application of inputData.
    [[nodiscard]] std::vector<ApplicationReplaceCell*> cells() const;

    void layoutSubviews() override;

private:
    void setupViews();
    void reloadData();
    void layoutTiles();

    std::optional<std::vector<Application>> inputData_;
    Application replaceData_;
    Application userSelect_;
    CommonPopTopBar* topBar_ = nullptr;
    CustomLabel* subTitle_ = nullptr;
    CustomLabel* subTitleDes_ = nullptr;
    Ruvane::MacButton* cancelButton_ = nullptr;
    Ruvane::MacButton* confirmButton_ = nullptr;
    QScrollArea* collectionContainer_ = nullptr;
    QWidget* collectionView_ = nullptr;
    // Made as needed and kept; those past the list are hidden.
    std::vector<ApplicationReplaceCell*> tiles_;
};
