#pragma once

#include "Common/UI/BaseView.h"

class CustomLabel;

// A dark rounded strip with one line of white text, under the wake button; the card writes the text.
class NowDeviceWakeOnLanTipsLabel final : public BaseView {
public:
    explicit NowDeviceWakeOnLanTipsLabel(QWidget* parent = nullptr);

    [[nodiscard]] CustomLabel* label() const { return label_; }
    // Writes the line and names the strip after it, so a screen reader reads the notice, not a nameless panel.
    void setText(const QString& text);
    void layoutSubviews() override;

private:
    CustomLabel* label_ = nullptr;
};
