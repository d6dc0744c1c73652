#pragma once

// Plain forms of the device page's controller bar and list and pinned applications, used by the page until their
// full views are composed in: each offers the interface the page drives and calls the page back through its
// delegate.

#include "Common/Storage/Network/Response/ApplicationItemModel.h"
#include "Common/Storage/Network/Response/DeviceModel.h"
#include "Common/UI/BaseView.h"
#include "Module/ControlDevice/Model/LaunchAppInfo.h"
#include "Module/NowDevice/View/NowDeviceCellDelegate.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace NowDeviceStandIn {

// The bar over the controllers: how many use the device, expand/collapse and disconnect-all.
class ControllingBar final : public BaseView {
public:
    explicit ControllingBar(QWidget* parent = nullptr);

    std::shared_ptr<DeviceModel> deviceModel;
    bool isExpand = false;
    std::function<void()> changeExpandStateCallBack;
    std::function<void()> clickDisconnectAllCallBack;

    void updateControlledInfo();
    [[nodiscard]] QLabel* descLabel() const { return desc_; }
    [[nodiscard]] QPushButton* expandButton() const { return expand_; }
    [[nodiscard]] QPushButton* disconnectAllButton() const { return disconnectAll_; }

private:
    QLabel* desc_;
    QPushButton* expand_;
    QPushButton* disconnectAll_;
};

// The controllers, one row each with its own disconnect button.
class ControllingList final : public BaseView {
public:
    static constexpr int kRowHeight = 48;
    explicit ControllingList(QWidget* parent = nullptr);

    std::weak_ptr<NowDeviceCellDelegate> delegate;
    void setDeviceModel(const std::shared_ptr<DeviceModel>& device);
    [[nodiscard]] int contentHeight() const;

private:
    std::shared_ptr<DeviceModel> device_;
    QVBoxLayout* rows_;
};

// The pinned applications with the add tile last, or an empty box, and the manage button.
class AppList final : public BaseView {
public:
    explicit AppList(QWidget* parent = nullptr);
    std::weak_ptr<NowDeviceCellDelegate> delegate;
    void setApps(const std::vector<std::shared_ptr<ApplicationItemModel>>& apps, bool offline);
    [[nodiscard]] const std::vector<std::shared_ptr<ApplicationItemModel>>& apps() const { return apps_; }

private:
    std::vector<std::shared_ptr<ApplicationItemModel>> apps_;
    QWidget* tiles_;
    QPushButton* manage_;
};

} // namespace NowDeviceStandIn
