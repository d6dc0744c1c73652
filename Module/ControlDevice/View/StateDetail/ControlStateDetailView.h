#pragma once

#include "Common/UI/BaseView.h"
#include "Module/ControlDevice/View/StateDetail/ControlStateInfoCellModel.h"

#include <vector>

class ConnectStateView;
class ControlStateInfoModel;
class CustomLabel;
class QVBoxLayout;

// The drop-down panel under the title bar's signal icon: the level, the delay and fourteen rows of figures. A
// passive view of the session's statistics, rebuilt by every bind. A press on it goes no further.
class ControlStateDetailView final : public BaseView {
public:
    explicit ControlStateDetailView(QWidget* parent = nullptr);

    void bind(const ControlStateInfoModel& model);

    [[nodiscard]] ConnectStateView* latencyView() const { return latencyView_; }
    [[nodiscard]] CustomLabel* latencyLabel() const { return latencyLabel_; }
    [[nodiscard]] const std::vector<ControlStateInfoCellModel>& cellModels() const { return cellModels_; }
    // The row views, top to bottom.
    [[nodiscard]] std::vector<QWidget*> rowViews() const;
    [[nodiscard]] QSize sizeHint() const override;
    void layoutSubviews() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    BaseView* latencyBack_;
    ConnectStateView* latencyView_;
    CustomLabel* latencyLabel_;
    BaseView* latencyLine_;
    QWidget* table_;
    QVBoxLayout* rows_;
    std::vector<ControlStateInfoCellModel> cellModels_;
};
