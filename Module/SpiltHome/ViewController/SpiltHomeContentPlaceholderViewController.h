#pragma once

#include "Module/SpiltHome/ViewController/SpiltHomeBaseViewController.h"
#include "Platform/NotificationToken.h"

#include <functional>
#include <memory>
#include <optional>

class DeviceModel;
class QLabel;
class QPushButton;

// A content page until the device, all-devices and assistance pages arrive: it names the current device (or the
// page) and follows it on every reload.
class SpiltHomeContentPlaceholderViewController final : public SpiltHomeBaseViewController {
public:
    explicit SpiltHomeContentPlaceholderViewController(SpiltHomePageType type) : type_(type) {}

    void loadView() override;
    void viewDidLoad() override;
    [[nodiscard]] SpiltHomePageType pageType() const override { return type_; }
    void reloadData() override;
    [[nodiscard]] QString title() const;
    [[nodiscard]] QPushButton* connectButton() const { return connect_; }

    // Opens a control window to a device; the program installs it. The device page offers its connect button
    // only while one is installed.
    static std::function<void(const std::shared_ptr<DeviceModel>&)>& openControlWindow();

private:
    SpiltHomePageType type_;
    QLabel* title_ = nullptr;
    QPushButton* connect_ = nullptr;
    std::optional<NotificationToken> deviceToken_;
};
