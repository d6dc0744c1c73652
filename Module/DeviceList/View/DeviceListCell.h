#pragma once

#include "Common/UI/CustomOutlineBaseCellView.h"
#include "Module/DeviceList/DeviceListCellModel.h"

#include <QWidget>
#include <functional>
#include <memory>

class BaseView;
class CustomLabel;
class MyLabel;
namespace Ruvane {
class ImageView;
class MacButton;
} // namespace Ruvane

// One device of the all-devices page: platform icon, name, the tag of this computer and its small buttons. Its
// states show on the rounded box, not on the cell.
class DeviceListCell final : public CustomOutlineCellView {
public:
    using Click = std::function<void(const std::shared_ptr<DeviceListCellModel>&)>;

    explicit DeviceListCell(QWidget* parent = nullptr);

    Click clickDetailButton;
    Click clickSettingButton;
    Click clickArrowButton;
    std::shared_ptr<DeviceListCellModel> cellModel;

    void configure(const std::shared_ptr<DeviceListCellModel>& model);

    // The 32-point icon of a platform, and whether its row offers the arrow.
    [[nodiscard]] static QString platformIcon(int64_t platform);
    [[nodiscard]] static bool showsArrow(int64_t platform);

    void applyHoverBackgroundColor() override;
    void applyNormalBackgroundColor() override;
    void applyPressedBackgroundColor() override;
    void applySelectBackgroundColor() override;

    [[nodiscard]] BaseView* contentBgView() const { return contentBgView_; }
    [[nodiscard]] CustomLabel* nameLabel() const { return nameLabel_; }
    [[nodiscard]] BaseView* tagBgView() const { return tagBgView_; }
    [[nodiscard]] MyLabel* tagLabel() const { return tagLabel_; }
    [[nodiscard]] Ruvane::MacButton* detailButton() const { return detailButton_; }
    [[nodiscard]] Ruvane::MacButton* arrowButton() const { return arrowButton_; }
    [[nodiscard]] Ruvane::MacButton* settingButton() const { return settingButton_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void paintBox(const char* color);
    void layoutRow();

    BaseView* contentBgView_ = nullptr;
    Ruvane::ImageView* iconImageView_ = nullptr;
    CustomLabel* nameLabel_ = nullptr;
    BaseView* tagBgView_ = nullptr;
    MyLabel* tagLabel_ = nullptr;
    Ruvane::MacButton* detailButton_ = nullptr;
    Ruvane::MacButton* arrowButton_ = nullptr;
    Ruvane::MacButton* settingButton_ = nullptr;
};
