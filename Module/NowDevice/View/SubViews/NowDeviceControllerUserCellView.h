#pragma once

#include "Common/Storage/Network/Response/ParticipantsInfo.h"
#include "Common/UI/BaseView.h"

#include <functional>
#include <optional>
#include <string>

class CommonMainButton;
class CustomLabel;
namespace Ruvane {
class ImageView;
}

// One controller of the device: platform icon, name, how it joined, a tag when it is this computer, the time it
// has been connected (counting up every second) and a button that disconnects it.
class NowDeviceControllerUserCellView final : public BaseView {
public:
    explicit NowDeviceControllerUserCellView(QWidget* parent = nullptr);
    ~NowDeviceControllerUserCellView() override;

    std::optional<ParticipantsInfo> currentInfo;
    // This computer's device id, empty when not known.
    std::string thisDeviceId;
    // Gets `currentInfo` when the disconnect button is pressed.
    std::function<void(const std::optional<ParticipantsInfo>&)> clickDisconnectCallBack;

    // Fills the cell from `currentInfo` and takes over the controller's ticking counter; nothing without one.
    void refresh();
    // The disconnect button's action.
    void disconnect();

    [[nodiscard]] Ruvane::ImageView* imageView() const { return imageView_; }
    [[nodiscard]] const QString& iconName() const { return iconName_; }
    [[nodiscard]] CustomLabel* nameLabel() const { return nameLabel_; }
    [[nodiscard]] CustomLabel* connectTypeLabel() const { return connectTypeLabel_; }
    [[nodiscard]] BaseView* isCurrentDeviceView() const { return isCurrentDeviceView_; }
    [[nodiscard]] CustomLabel* connectTimerLabel() const { return connectTimerLabel_; }
    [[nodiscard]] CommonMainButton* disconnectButton() const { return disconnectButton_; }

    void layoutSubviews() override;

private:
    CommonMainButton* disconnectButton_ = nullptr;
    Ruvane::ImageView* imageView_ = nullptr;
    CustomLabel* nameLabel_ = nullptr;
    // Never shown: the whole name's size.
    CustomLabel* nameMeasure_ = nullptr;
    CustomLabel* connectTypeLabel_ = nullptr;
    BaseView* isCurrentDeviceView_ = nullptr;
    CustomLabel* isCurrentDeviceLabel_ = nullptr;
    BaseView* gapLine_ = nullptr;
    CustomLabel* connectTimerLabel_ = nullptr;
    QString iconName_;
    // The whole name; the label shows as much as fits.
    QString name_;
};
