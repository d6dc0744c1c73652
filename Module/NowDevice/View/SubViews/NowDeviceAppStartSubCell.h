#pragma once

#include "Common/Storage/Network/Response/ApplicationItemModel.h"
#include "Common/UI/BaseView.h"
#include "Common/UI/KitAccessibility.h"
#include "Module/ControlDevice/Model/LaunchAppInfo.h"
#include "Module/NowDevice/ViewModel/CustomViewState.h"

#include <functional>
#include <memory>

class CustomLabel;
class HoverTracking;
namespace Ruvane {
class Animation;
class ImageView;
} // namespace Ruvane

// One tile of the pinned application grid: the icon and the name. A click starts the application; the plus tile
// passes the same way and the page turns it into the add flow. Offline, the tile is dimmed and ignores the mouse.
class NowDeviceAppStartSubCell final : public BaseView, public AccessibleControl {
public:
    explicit NowDeviceAppStartSubCell(QWidget* parent = nullptr);

    // Gets the launch of the tile's application.
    std::function<void(const LaunchAppInfo&)> startApp;

    void configure(std::shared_ptr<ApplicationItemModel> item, bool isOffline);

    [[nodiscard]] const std::shared_ptr<ApplicationItemModel>& data() const { return data_; }
    [[nodiscard]] bool isOffline() const { return isOffline_; }
    [[nodiscard]] bool isControlEnabled() const override { return !isOffline_; }
    [[nodiscard]] CustomViewState currentState() const { return currentState_; }
    [[nodiscard]] Ruvane::ImageView* appIcon() const;
    // The icon's transparency (dimmed offline).
    [[nodiscard]] double iconAlpha() const;
    // The asset the icon shows, empty while it shows a loaded picture or nothing yet.
    [[nodiscard]] const QString& iconAssetName() const { return iconAssetName_; }
    [[nodiscard]] CustomLabel* appNameLabel() const { return appNameLabel_; }

    void layoutSubviews() override;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setState(CustomViewState state);
    void applyState();
    void showAsset(const QString& name);
    void launch();

    class IconView;
    IconView* appIcon_ = nullptr;
    CustomLabel* appNameLabel_ = nullptr;
    std::shared_ptr<ApplicationItemModel> data_;
    bool isOffline_ = false;
    CustomViewState currentState_ = CustomViewState::normal;
    QString iconAssetName_;
    std::shared_ptr<Ruvane::Animation> animation_;
    HoverTracking* hover_ = nullptr;
};
