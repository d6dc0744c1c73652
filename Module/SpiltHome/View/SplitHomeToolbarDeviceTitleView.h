#pragma once

#include "Common/UI/BaseView.h"
#include "Module/SpiltHome/ViewModel/SpiltHomeToolbarType.h"

class CustomLabel;
class DeviceModel;

// The toolbar's title: the shown device's name, greyed while it is offline, or the name of the page.
class SplitHomeToolbarTitleView final : public BaseView {
public:
    static constexpr int kMaxWidth = 255;

    explicit SplitHomeToolbarTitleView(QWidget* parent = nullptr);

    void show(const DeviceModel& device);
    void setTitle(const QString& text);
    [[nodiscard]] CustomLabel& titleLabel() const { return *titleLabel_; }
    [[nodiscard]] QSize sizeHint() const override;

    SpiltHomeToolbarType type = SpiltHomeToolbarType::spiltHomeTitle;

protected:
    void layoutSubviews() override;

private:
    CustomLabel* titleLabel_;
};
