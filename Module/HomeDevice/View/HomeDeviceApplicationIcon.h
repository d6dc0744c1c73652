#pragma once

#include "Common/Storage/Network/Response/ApplicationItemModel.h"
#include "Common/UI/BaseView.h"

#include <cstdint>
#include <memory>

namespace Ruvane {
class ImageView;
}

// The picture of one shortcut: the application's cover across the whole shortcut, or its icon at 60 x 60 over a
// blurred, masked and haloed enlargement of itself, or the same with the default icon. A picture that arrives after
// the view was given another application is dropped.
class HomeDeviceApplicationIcon final : public BaseView {
public:
    static constexpr double kIconBlurSide = 300;
    static constexpr double kIconBlurRadius = 30;

    enum class Shows { nothing, cover, icon, defaultIcon };

    explicit HomeDeviceApplicationIcon(QWidget* parent = nullptr);

    void update(const std::shared_ptr<ApplicationItemModel>& appModel);
    void showDefaultIcon();
    // Shows a loaded icon at 60 x 60 over its blurred enlargement, which is made on a worker; a blur that finishes
    // after the view moved on is dropped.
    void showIconPicture(const QImage& picture);

    [[nodiscard]] const std::shared_ptr<ApplicationItemModel>& appModel() const { return appModel_; }
    [[nodiscard]] Shows shows() const;
    [[nodiscard]] const QPixmap& coverImage() const;
    [[nodiscard]] const QPixmap& iconImage() const;
    [[nodiscard]] const QPixmap& iconBlurImage() const;

    void layoutSubviews() override;

private:
    // The blurred enlargement of an icon; kept as it was when the blur gives none.
    void setIconBlur(const QImage& picture);

    Ruvane::ImageView* wallpaper_ = nullptr;
    Ruvane::View* iconView_ = nullptr;
    Ruvane::ImageView* iconBlur_ = nullptr;
    Ruvane::View* iconAlpha_ = nullptr;
    Ruvane::ImageView* iconHalo_ = nullptr;
    Ruvane::ImageView* icon_ = nullptr;
    std::shared_ptr<ApplicationItemModel> appModel_;
    bool isDefault_ = false;
    // Counts what the view was asked to show, so a blur for an older request is dropped.
    std::uint64_t generation_ = 0;
};
