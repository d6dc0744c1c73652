#pragma once

#include "Common/UI/BaseView.h"

class CustomLabel;

// A dark rounded strip with one line of white text, under the wake button; the card writes the text.
class NowDeviceWakeOnLanTipsLabel final : public BaseView {
public:
    explicit NowDeviceWakeOnLanTipsLabel(QWidget* parent = nullptr);

    [[nodiscard]] CustomLabel* label() const { return label_; }
    void layoutSubviews() override;

private:
    CustomLabel* label_ = nullptr;
};
