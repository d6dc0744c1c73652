#pragma once

#include "Common/Storage/Network/Response/ApplicationItemModel.h"
#include "Common/UI/BaseView.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Ruvane {
class ImageView;
}

// The picture of a replace tile: the application's cover, or its icon over a blurred, veiled and haloed
// enlargement of itself. A cover that fails leaves the tile empty; an icon that fails shows the default icon.
class ApplicationReplaceCellIcon final : public BaseView {
public:
    static constexpr double kWidth = 156;
    static constexpr double kHeight = 72;
    static constexpr double kIconSide = 52;
    static constexpr double kBlurSide = 260;
    static constexpr double kBlurRadius = 30;

    enum class Shows { nothing, cover, icon, defaultIcon };

    explicit ApplicationReplaceCellIcon(QWidget* parent = nullptr);

    using BaseView::update;
    void update(const std::shared_ptr<ApplicationItemModel>& application);
    void showDefaultIcon();

    [[nodiscard]] const std::shared_ptr<ApplicationItemModel>& appModel() const { return appModel_; }
    [[nodiscard]] Shows shows() const;
    // The address the picture waits for or shows; empty without one.
    [[nodiscard]] const std::string& shownAddress() const { return shownAddress_; }
    [[nodiscard]] const QPixmap& wallpaperImage() const;
    [[nodiscard]] const QPixmap& iconImage() const;
    [[nodiscard]] const QPixmap& iconBlurImage() const;

    void layoutSubviews() override;

private:
    void setupViews();
    void showIconPicture(const QImage& picture);
    // Kept as it was when the blur gives none.
    void setIconBlur(const QImage& picture);

    Ruvane::ImageView* wallpaper_ = nullptr;
    BaseView* iconView_ = nullptr;
    Ruvane::ImageView* iconBlur_ = nullptr;
    BaseView* iconAlpha_ = nullptr;
    Ruvane::ImageView* iconHalo_ = nullptr;
    Ruvane::ImageView* icon_ = nullptr;
    std::shared_ptr<ApplicationItemModel> appModel_;
    std::string shownAddress_;
    bool isDefault_ = false;
    // Counts what the picture was asked to show, so a blur for an older request is dropped.
    std::uint64_t generation_ = 0;
};
