#pragma once

#include "Common/UI/BaseView.h"

// The separator row between the assistance and the control sections of the controlling list.
class NowDeviceControllerFooterView final : public BaseView {
public:
    explicit NowDeviceControllerFooterView(QWidget* parent = nullptr);

    [[nodiscard]] Ruvane::View* lineView() const { return lineView_; }

    void layoutSubviews() override;

private:
    Ruvane::View* lineView_ = nullptr;
};
