#pragma once

#include "Module/SwitchDevice/SwitchDeviceItemData.h"
#include "Platform/Error.h"
#include "Platform/NotificationToken.h"

#include <functional>
#include <optional>
#include <vector>

struct DevicesResponse;

// Turns the home's device list into the sidebar's sections and tells the sidebar page when a new list arrived.
// The three fixed items keep their identity for the model's lifetime.
class SwitchDeviceViewModel final {
public:
    static constexpr size_t kMaxDeviceRows = 1000;

    SwitchDeviceViewModel();

    // [my devices (first 1000 own devices, then all devices), assistance].
    [[nodiscard]] std::vector<SwitchDeviceItemPtr> buildCategoryModels();
    // The same from a given list, for callers that hold one.
    [[nodiscard]] std::vector<SwitchDeviceItemPtr> buildCategoryModels(const std::optional<DevicesResponse>& list);

    [[nodiscard]] const SwitchDeviceItemPtr& myDeviceSection() const { return myDeviceSection_; }
    [[nodiscard]] const SwitchDeviceItemPtr& allDeviceItem() const { return allDeviceItem_; }
    [[nodiscard]] const SwitchDeviceItemPtr& assistanceSection() const { return assistanceSection_; }

    std::function<void()> dataFinishHandler;
    // Never called: a failed fetch leaves the sidebar as it is.
    std::function<void(const Error&)> errorHandler;

private:
    SwitchDeviceItemPtr myDeviceSection_;
    SwitchDeviceItemPtr allDeviceItem_;
    SwitchDeviceItemPtr assistanceSection_;
    std::optional<NotificationToken> successToken_;
    std::optional<NotificationToken> failureToken_;
};
