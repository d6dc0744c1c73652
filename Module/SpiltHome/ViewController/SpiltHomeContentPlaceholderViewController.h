#pragma once

#include "Module/SpiltHome/ViewController/SpiltHomeBaseViewController.h"
#include "Platform/NotificationToken.h"

#include <optional>

class QLabel;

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

private:
    SpiltHomePageType type_;
    QLabel* title_ = nullptr;
    std::optional<NotificationToken> deviceToken_;
};
