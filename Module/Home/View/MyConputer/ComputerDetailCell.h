#pragma once

#include "Common/UI/BaseView.h"

#include <string>
#include <vector>

class CustomLabel;

// One row of the device details pop-up: the label, the value over as many lines as it needs, and a separator
// along its bottom edge except on the last row.
class ComputerDetailCell final : public BaseView {
public:
    explicit ComputerDetailCell(QWidget* parent = nullptr);

    // A row of fewer than two texts leaves the labels as they are.
    void configure(const std::vector<std::string>& row, bool isLast);
    // The height a value needs in font 13 within a width, no height limit.
    [[nodiscard]] static double measure(const std::string& text, double width);

    [[nodiscard]] CustomLabel* infoTitle() const { return infoTitle_; }
    [[nodiscard]] CustomLabel* detailTitle() const { return detailTitle_; }
    [[nodiscard]] BaseView* bottomLine() const { return bottomLine_; }

    void layoutSubviews() override;

private:
    CustomLabel* infoTitle_ = nullptr;
    CustomLabel* detailTitle_ = nullptr;
    BaseView* bottomLine_ = nullptr;
};
