#pragma once

#include "Common/UI/BaseView.h"

namespace Ruvane {
class TextField;
}

// A dark rounded strip with one line of white text, under the wake button; the card writes the text.
class NowDeviceWakeOnLanTipsLabel final : public BaseView {
public:
    explicit NowDeviceWakeOnLanTipsLabel(QWidget* parent = nullptr);

    [[nodiscard]] Ruvane::TextField* label() const { return label_; }
    void layoutSubviews() override;

private:
    Ruvane::TextField* label_ = nullptr;
};
