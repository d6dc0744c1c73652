#pragma once

#include "Common/UI/BaseView.h"

#include <QImage>
#include <functional>
#include <memory>
#include <string>

class ChooseMainDeviceCellModel;

// A tile's picture: the device's wallpaper, or the default picture when it has none or it cannot be loaded.
class ChooseMainDeviceWallpaperView final : public BaseView {
public:
    explicit ChooseMainDeviceWallpaperView(QWidget* parent = nullptr);

    std::function<void()> clickWallpaper;
    std::function<void()> enterWallpaper;
    std::function<void()> exitWallpaper;

    // Loads the model's picture; a load that completes after the tile moved on to another address is dropped.
    void setWallpaper(const ChooseMainDeviceCellModel& model);
    [[nodiscard]] const QImage& picture() const { return picture_; }
    [[nodiscard]] bool showsDefault() const { return showsDefault_; }
    [[nodiscard]] const std::string& requestedAddress() const { return requested_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void show(const std::optional<QImage>& image);

    QImage picture_;
    bool showsDefault_ = true;
    std::string requested_;
};
