#pragma once

#include "Common/Popup/CommonPopTopBar.h"
#include "Common/UI/BaseView.h"

#include <memory>
#include <vector>

class ComputerDetailCell;
class ComputerDetailViewModel;
class NoScrollerScrollView;

// The device details pop-up's frame: a title bar whose close button closes the pop-up, over a table of rows.
class ComputerDetailView final : public BaseView, public CommonPopTopBarelegate {
public:
    explicit ComputerDetailView(QWidget* parent = nullptr);

    // The rows come from this model.
    void setDataSource(std::weak_ptr<ComputerDetailViewModel> model) { dataSource_ = std::move(model); }
    void reloadTable();

    [[nodiscard]] const std::vector<ComputerDetailCell*>& rows() const { return rows_; }
    [[nodiscard]] CommonPopTopBar* topBar() const { return topBar_; }
    void popTopBarDidClickClose() override;
    void layoutSubviews() override;

private:
    std::weak_ptr<ComputerDetailViewModel> dataSource_;
    CommonPopTopBar* topBar_ = nullptr;
    NoScrollerScrollView* scrollContainerView_ = nullptr;
    QWidget* tableView_ = nullptr;
    std::vector<ComputerDetailCell*> rows_;
};
