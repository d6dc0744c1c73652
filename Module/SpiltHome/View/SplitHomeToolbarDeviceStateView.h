#pragma once

#include "Common/UI/BaseView.h"
#include "Module/SpiltHome/ViewModel/SpiltHomeToolbarType.h"

class CustomLabel;
class DeviceModel;

// The online or offline pill of the shown device.
class SplitHomeToolbarDeviceStateView final : public BaseView {
public:
    explicit SplitHomeToolbarDeviceStateView(QWidget* parent = nullptr);

    void show(const DeviceModel& device);
    [[nodiscard]] CustomLabel& titleLabel() const { return *titleLabel_; }
    [[nodiscard]] bool showsOnline() const { return online_; }

    SpiltHomeToolbarType type = SpiltHomeToolbarType::spiltHomeDeviceState;

protected:
    void layoutSubviews() override;

private:
    Ruvane::View* backgroud_;
    Ruvane::View* point_;
    CustomLabel* titleLabel_;
    bool online_ = false;
};
