#pragma once

#include "Common/UI/BaseView.h"
#include "Module/ControlDevice/View/StateDetail/ControlStateInfoCellModel.h"

#include <optional>

class CustomLabel;

// One titled value of the state panel. It follows its row's value until it is given another row.
class ControlStateInfoTableViewCell final : public BaseView {
public:
    explicit ControlStateInfoTableViewCell(QWidget* parent = nullptr);

    void configure(const ControlStateInfoCellModel& model);
    [[nodiscard]] CustomLabel* title() const { return title_; }
    [[nodiscard]] CustomLabel* infoLabel() const { return infoLabel_; }
    [[nodiscard]] QSize sizeHint() const override;
    void layoutSubviews() override;

private:
    CustomLabel* title_;
    CustomLabel* infoLabel_;
    // Each configuration gets a new number; an observer of an earlier row finds a newer one and does nothing.
    std::shared_ptr<int> generation_ = std::make_shared<int>(0);
};

// The thin separator between the state panel's groups.
class ControlStateInfoTableViewLine final : public BaseView {
public:
    explicit ControlStateInfoTableViewLine(QWidget* parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override { return {296, 9}; }
    void layoutSubviews() override;

private:
    BaseView* line_;
};
