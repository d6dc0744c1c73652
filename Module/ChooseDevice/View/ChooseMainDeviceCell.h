#pragma once

#include "Common/UI/BaseView.h"

#include <memory>

class ChooseMainDeviceCellModel;
class ChooseMainDeviceWallpaperView;
class CustomLabel;
namespace Ruvane {
class ImageView;
}

// One tile of the chooser, 400 × 308: the group header on the first tile of a group, then the framed picture with
// the name, its shade, the status pill and, outside the online group, a dimming.
class ChooseMainDeviceCell final : public BaseView {
public:
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 308;

    explicit ChooseMainDeviceCell(QWidget* parent = nullptr);

    void configure(const std::shared_ptr<ChooseMainDeviceCellModel>& model);
    [[nodiscard]] std::shared_ptr<ChooseMainDeviceCellModel> cellModel() const { return cellModel_.lock(); }
    [[nodiscard]] ChooseMainDeviceWallpaperView* wallpaper() const { return wallpaper_; }
    // Whether a point of the cell lies on the uncovered picture, where a press chooses.
    [[nodiscard]] bool pictureTakesPress(QPoint point) const;
    [[nodiscard]] bool isHovered() const { return hovered_; }
    [[nodiscard]] CustomLabel* nameLabel() const { return nameLabel_; }
    [[nodiscard]] CustomLabel* statusLabel() const { return status_; }
    [[nodiscard]] CustomLabel* topCountLabel() const { return topCount_; }
    [[nodiscard]] BaseView* offlineMask() const { return offlineMask_; }

    void layoutSubviews() override;

private:
    void setHovered(bool hovered);

    std::weak_ptr<ChooseMainDeviceCellModel> cellModel_;
    bool hovered_ = false;
    CustomLabel* topCountDescribe_ = nullptr;
    BaseView* topCountGap_ = nullptr;
    Ruvane::ImageView* topCountImage_ = nullptr;
    CustomLabel* topCount_ = nullptr;
    BaseView* wallpaperViewEmpty_ = nullptr;
    BaseView* wallpaperView_ = nullptr;
    ChooseMainDeviceWallpaperView* wallpaper_ = nullptr;
    BaseView* offlineMask_ = nullptr;
    BaseView* nameLabelMask_ = nullptr;
    CustomLabel* nameLabel_ = nullptr;
    BaseView* statusBackground_ = nullptr;
    BaseView* statusPoint_ = nullptr;
    CustomLabel* status_ = nullptr;
};
