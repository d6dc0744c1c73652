#pragma once

#include "Common/UI/CustomOutlineBaseCellView.h"
#include "Module/SwitchDevice/SwitchDeviceItemData.h"

#include <QWidget>

class MyLabel;
class CustomLabel;
namespace Ruvane {
class ImageView;
class View;
} // namespace Ruvane

// One row of the device sidebar: a device with its platform icon, online dot and controller count, or the
// all-devices entry.
class SwitchDeviceItemTableCell final : public CustomOutlineCellView {
public:
    explicit SwitchDeviceItemTableCell(QWidget* parent = nullptr);

    SwitchDeviceItemPtr cellModel;
    void updateUI();

    // The icon of a device's platform; Windows for every value but 2 to 5.
    [[nodiscard]] static QString platformIcon(int64_t platform);

    [[nodiscard]] Ruvane::View* onlineIcon() const { return onlineIcon_; }
    [[nodiscard]] Ruvane::View* controllingCountView() const { return controllingCountView_; }
    [[nodiscard]] MyLabel* controllingCountLabel() const { return controllingCountLabel_; }
    [[nodiscard]] CustomLabel* titleLabel() const { return titleLabel_; }
    [[nodiscard]] Ruvane::ImageView* iconImageView() const { return iconImageView_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void setupViews();
    void layoutRow();

    Ruvane::View* onlineIcon_ = nullptr;
    Ruvane::ImageView* iconImageView_ = nullptr;
    CustomLabel* titleLabel_ = nullptr;
    Ruvane::View* controllingCountView_ = nullptr;
    Ruvane::ImageView* badgeImage_ = nullptr;
    MyLabel* controllingCountLabel_ = nullptr;
};
