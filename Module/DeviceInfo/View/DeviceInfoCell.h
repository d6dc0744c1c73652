#pragma once

#include "Common/UI/BaseView.h"
#include "Module/DeviceInfo/DeviceInfoCellModel.h"

#include <QWidget>
#include <optional>

class CustomLabel;

// One row of the device info table: a detail's name on the left, its value on the right, a line below.
class DeviceInfoCell final : public BaseView {
public:
    explicit DeviceInfoCell(QWidget* parent = nullptr);

    std::optional<DeviceInfoCellModel> cellModel;
    void update(const DeviceInfoCellModel& model, DeviceInfoCellRowType rowType);
    // The height of a row whose value is `text` within `width`, measured in the row's font.
    [[nodiscard]] static double cellHeight(const std::string& text, double width);
    // The height of a value's lines within a width in the row's font; 0 for nothing.
    [[nodiscard]] static double measureText(const std::string& text, double width);

    [[nodiscard]] CustomLabel* infoTitle() const { return infoTitle_; }
    [[nodiscard]] CustomLabel* detailTitle() const { return detailTitle_; }
    [[nodiscard]] BaseView* bottomLine() const { return bottomLine_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    CustomLabel* infoTitle_ = nullptr;
    CustomLabel* detailTitle_ = nullptr;
    BaseView* bottomLine_ = nullptr;
};
